#pragma once
// A rotation kept both as a quaternion and as its three axis vectors (the columns of its
// rotation matrix), so code that needs the axes every frame doesn't rebuild them.

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace TavikEngine {

struct Rotation3d {
    static constexpr const char* LOG_TAG = "[Rotation3d] ";

    /// All zero, axes included, until a constructor or SetIdentity sets it.
    Rotation3d() = default;
    /// From `quat`, axes computed from it (not normalised first).
    explicit Rotation3d(const engine::Quaternion& quat);
    /// From the transform's world rotation.
    explicit Rotation3d(const engine::Transform& transform);

    /// No rotation.
    void SetIdentity();

    engine::Quaternion _pQuaternion() const { return _quat; }
    void _pQuaternion(const engine::Quaternion& value);
    /// First column of the rotation matrix; setting it keeps the plane of right and up.
    engine::Vector3 _pRight() const { return _right; }
    void _pRight(const engine::Vector3& value);
    /// Second column; setting it keeps right as near as it can.
    engine::Vector3 _pUp() const { return _up; }
    void _pUp(const engine::Vector3& value);
    /// Third column; setting it keeps up as near as it can.
    engine::Vector3 _pForward() const { return _forward; }
    void _pForward(const engine::Vector3& value);

    /// Axis i: 0 right, 1 up, 2 forward; the zero vector for any other i.
    engine::Vector3 operator[](int i) const;
    /// Component j (0 x, 1 y, 2 z) of axis i; j outside 0..2 throws std::out_of_range.
    float operator()(int i, int j) const;

    /// `v` rotated: right * v.x + up * v.y + forward * v.z.
    engine::Vector3 RotateVector(const engine::Vector3& v) const;
    /// `v` rotated back: (right . v, up . v, forward . v).
    engine::Vector3 InverseRotateVector(const engine::Vector3& v) const;

    /// "[(1.0, 0.0, 0.0),(0.0, 1.0, 0.0),(0.0, 0.0, 1.0)]": right, up, forward.
    std::string ToString() const;

    engine::Vector3 _right;
    engine::Vector3 _up;
    engine::Vector3 _forward;
    engine::Quaternion _quat{0.0f, 0.0f, 0.0f, 0.0f};

private:
    engine::Vector3 _pTransposedRight() const { return {_right.x, _up.x, _forward.x}; }
    engine::Vector3 _pTransposedUp() const { return {_right.y, _up.y, _forward.y}; }
    engine::Vector3 _pTransposedForward() const { return {_right.z, _up.z, _forward.z}; }
    void UpdateAxes();
};

}  // namespace TavikEngine
