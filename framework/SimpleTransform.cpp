/*
 * Copies a world position and rotation out of an engine transform into plain values, so later
 * moves of that transform don't change them, and prints the three axes and the position as text.
 */
#include "framework/SimpleTransform.h"

#include "engine/core/Transform.h"

SimpleTransform::SimpleTransform(const engine::Vector3& position, const engine::Quaternion& rotation)
    : _position(position), _rotation(rotation) {}

SimpleTransform::SimpleTransform(const engine::Transform& transform)
    : SimpleTransform(transform.position(), transform.rotation()) {}

void SimpleTransform::SetIdentity() {
    _position = engine::Vector3::zero();
    _rotation.SetIdentity();
}

std::string SimpleTransform::ToString() const {
    return "[" + right().ToString() + "," + up().ToString() + "," + forward().ToString() + "," + _position.ToString() + "]";
}
