/*
 * Keeps a quaternion and its three derived axes in step: the constructors and setters here store a
 * quaternion, then UpdateAxes rebuilds the axes from it. Indexing, rotating and printing read the
 * axes alone, so a direct write to _quat does not reach them.
 */
#include "framework/Rotation3d.h"

#include <stdexcept>

#include "engine/core/Transform.h"

using engine::Quaternion;
using engine::Vector3;

namespace TavikEngine {

Rotation3d::Rotation3d(const Quaternion& quat) : _quat(quat) { UpdateAxes(); }

Rotation3d::Rotation3d(const engine::Transform& transform) : Rotation3d(transform.rotation()) {}

void Rotation3d::SetIdentity() {
    _quat = Quaternion::identity();
    UpdateAxes();
}

void Rotation3d::_pQuaternion(const Quaternion& value) {
    _quat = value;
    UpdateAxes();
}

void Rotation3d::_pRight(const Vector3& value) {
    // The old up only fixes the plane; the second cross product makes an up perpendicular to the
    // new right. With up (0,1,0), right (1,0,0) gives forward (0,0,1); a value parallel to up
    // gives a zero forward.
    Vector3 forward = Vector3::Cross(value, _up);
    _quat = Quaternion::LookRotation(forward, Vector3::Cross(forward, value));
    UpdateAxes();
}

void Rotation3d::_pUp(const Vector3& value) {
    _quat = Quaternion::LookRotation(Vector3::Cross(_right, value), value);
    UpdateAxes();
}

void Rotation3d::_pForward(const Vector3& value) {
    _quat = Quaternion::LookRotation(value, _up);
    UpdateAxes();
}

Vector3 Rotation3d::operator[](int i) const {
    switch (i) {
        case 0: return _right;
        case 1: return _up;
        case 2: return _forward;
        default: return Vector3::zero();
    }
}

float Rotation3d::operator()(int i, int j) const {
    if (j < 0 || j > 2) throw std::out_of_range("Rotation3d: component index must be 0 to 2");
    return (*this)[i][j];
}

Vector3 Rotation3d::RotateVector(const Vector3& v) const { return _right * v.x + _up * v.y + _forward * v.z; }

Vector3 Rotation3d::InverseRotateVector(const Vector3& v) const {
    // Multiplies by the transposed matrix, which undoes RotateVector only while the axes are
    // perpendicular and of unit length, as a unit quaternion makes them.
    return {Vector3::Dot(_right, v), Vector3::Dot(_up, v), Vector3::Dot(_forward, v)};
}

std::string Rotation3d::ToString() const {
    return "[" + _right.ToString() + "," + _up.ToString() + "," + _forward.ToString() + "]";
}

void Rotation3d::UpdateAxes() {
    float x = _quat.x, y = _quat.y, z = _quat.z, w = _quat.w;
    // A quarter turn about z has z = w = 0.7071, so right becomes (0,1,0) and up (-1,0,0).
    _right = {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w};
    _up = {2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w};
    _forward = {2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y};
}

}  // namespace TavikEngine
