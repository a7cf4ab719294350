#pragma once
// A rotation as a unit quaternion. Euler angles are degrees, applied z, then x, then y.

#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    /// Rotations whose dot product exceeds 1 - kEpsilon count as equal.
    static constexpr float kEpsilon = 0.000001f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    /// No rotation.
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    /// Rotation by z degrees about z, then x about x, then y about y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    /// The Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    /// Sets this rotation from Euler angles in degrees.
    void eulerAngles(const Vector3& euler) { *this = Euler(euler); }

    /// Rotation by `angle` degrees about `axis` (any length; zero gives identity).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    /// This rotation as an angle in degrees [0, 360] and a unit axis ((1, 0, 0) for identity).
    void ToAngleAxis(float& angle, Vector3& axis) const;
    /// Rotation whose forward is `forward` and whose up is as close to `upwards` as it can be.
    /// A zero forward gives identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    /// The shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    /// The opposite rotation.
    static Quaternion Inverse(const Quaternion& rotation);
    /// Spherical interpolation, shortest way, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised linear interpolation, shortest way, t clamped to [0, 1]. Cheaper than Slerp.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// `from` turned towards `to` by at most `maxDegreesDelta`, never past it.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    /// Angle in degrees between two rotations [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b);
    /// `q` with length 1; identity if q is (almost) zero.
    static Quaternion Normalize(const Quaternion& q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }

    /// "(0.0, 0.0, 0.0, 1.0)": one decimal, invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

/// `b` then `a`: (a * b) * v == a * (b * v).
Quaternion operator*(const Quaternion& a, const Quaternion& b);
/// `point` rotated.
Vector3 operator*(const Quaternion& rotation, const Vector3& point);
/// Approximate: the same rotation within a millionth (q and -q are not equal).
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
