/*
 * Each axis is read by turning a world axis by the current rotation and set by building a whole
 * new rotation, so everything passes through the two _pQuaternion overloads, which check the
 * handle.
 */
#include "framework/EngineTransformRotationWrapper.h"

using engine::Quaternion;
using engine::Vector3;

namespace TavikEngine {

Quaternion EngineTransformRotationWrapper::_pQuaternion() const {
    engine::Transform* transform = _transform.get();
    return transform != nullptr ? transform->rotation() : Quaternion::identity();
}

void EngineTransformRotationWrapper::_pQuaternion(const Quaternion& value) {
    if (engine::Transform* transform = _transform.get()) transform->rotation(value);
}

Vector3 EngineTransformRotationWrapper::_pRight() const { return _pQuaternion() * Vector3::right(); }

Vector3 EngineTransformRotationWrapper::_pUp() const { return _pQuaternion() * Vector3::up(); }

Vector3 EngineTransformRotationWrapper::_pForward() const { return _pQuaternion() * Vector3::forward(); }

void EngineTransformRotationWrapper::_pRight(const Vector3& value) {
    Vector3 forward = Vector3::Cross(value, _pUp());
    // Up is recomputed perpendicular to both, so the new right lands exactly along `value`.
    _pQuaternion(Quaternion::LookRotation(forward, Vector3::Cross(forward, value)));
}

void EngineTransformRotationWrapper::_pUp(const Vector3& value) {
    // LookRotation favours its forward argument, so forward is made perpendicular to `value` to
    // keep up exact. From identity, up (0, 0, 1) gives forward (0, -1, 0) and right stays (1, 0,
    // 0).
    _pQuaternion(Quaternion::LookRotation(Vector3::Cross(_pRight(), value), value));
}

void EngineTransformRotationWrapper::_pForward(const Vector3& value) {
    _pQuaternion(Quaternion::LookRotation(value, _pUp()));
}

}  // namespace TavikEngine
