#pragma once
// A rigid transform (position and rotation with cached axes) computed without touching the
// engine's scene objects.

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/Rotation3d.h"

namespace engine {
class Transform;
}

struct SimpleTransform {
    /// All zero: maps every point to the position and every direction to zero until set.
    SimpleTransform() = default;
    SimpleTransform(const engine::Vector3& position, const engine::Quaternion& rotation);
    /// The transform's world position and rotation (also an implicit conversion).
    SimpleTransform(const engine::Transform& transform);  // NOLINT: converts like the engine's

    /// Position (0, 0, 0), no rotation.
    void SetIdentity();

    engine::Vector3 position() const { return _position; }
    void position(const engine::Vector3& value) { _position = value; }
    engine::Quaternion rotation() const { return _rotation._pQuaternion(); }
    void rotation(const engine::Quaternion& value) { _rotation._pQuaternion(value); }
    engine::Vector3 right() const { return _rotation._pRight(); }
    engine::Vector3 up() const { return _rotation._pUp(); }
    engine::Vector3 forward() const { return _rotation._pForward(); }

    /// Axis i (0 right, 1 up, 2 forward; zero otherwise) and its component j, as Rotation3d.
    engine::Vector3 operator[](int i) const { return _rotation[i]; }
    float operator()(int i, int j) const { return _rotation(i, j); }

    engine::Vector3 TransformPoint(const engine::Vector3& p) const { return _position + _rotation.RotateVector(p); }
    engine::Vector3 TransformDirection(const engine::Vector3& d) const { return _rotation.RotateVector(d); }
    engine::Vector3 InverseTransformPoint(const engine::Vector3& p) const { return _rotation.InverseRotateVector(p - _position); }
    engine::Vector3 InverseTransformDirection(const engine::Vector3& d) const { return _rotation.InverseRotateVector(d); }

    /// "[right,up,forward,position]" in the engine's vector text form.
    std::string ToString() const;

    engine::Vector3 _position;
    TavikEngine::Rotation3d _rotation;
};
