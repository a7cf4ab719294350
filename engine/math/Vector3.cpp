/*
 * Implements 3D vector arithmetic, projection, angles and spring smoothing, plus the conversions
 * to and from Vector2. The methods build on each other: signed angles combine the plain angle with
 * a cross product, and plane projection subtracts a line projection. Degenerate input such as a
 * zero vector is caught before any division. Nothing is remembered between calls except the
 * velocity that SmoothDamp's caller passes back in.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Both conversions are defined here because the header only forward-declares Vector2, whose full
// definition they need.
Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

Vector3::operator Vector2() const { return {x, y}; }

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    float length = magnitude();
    // The threshold avoids dividing by zero and blowing up the rounding noise of a tiny vector
    // into a direction.
    return length > kEpsilon ? *this / length : zero();
}

void Vector3::Normalize() { *this = normalized(); }

void Vector3::Scale(const Vector3& scale) { x *= scale.x; y *= scale.y; z *= scale.z; }

float& Vector3::operator[](int index) {
    assert(index >= 0 && index < 3 && "Vector3 index out of range");
    // With asserts compiled out, an index other than 1 or 2 selects x.
    return index == 1 ? y : index == 2 ? z : x;
}

float Vector3::operator[](int index) const {
    assert(index >= 0 && index < 3 && "Vector3 index out of range");
    return index == 1 ? y : index == 2 ? z : x;
}

float Vector3::Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Order matters, as swapping the arguments negates the result. Right (1, 0, 0) crossed with up (0,
// 1, 0) gives forward (0, 0, 1).
Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    // Arrival returns the target itself, so no rounding error remains. From the origin to (10, 0,
    // 0), a step of 3 gives (3, 0, 0), while -3 skips this branch and gives (-3, 0, 0).
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Only the side on which the axis lies matters, not its length: right to up about forward is
    // +90, and about back it is -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    // Comparing squares spares short vectors the square root and returns them unchanged.
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector3 Vector3::Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) scales it by 6 / 4 and gives (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // A zero normal projects to zero, so v comes back unchanged.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& inNormal) {
    return direction - 2.0f * Dot(inNormal, direction) * inNormal;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The scalar spring on the whole vector, so the speed limit applies to its length.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // With maxSpeed 10 and smoothTime 0.3, the spring never sees more than 3 units of remaining
    // distance.
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 goal = current - change;
    // Uses the incoming velocity, so it must be computed before the next line overwrites it.
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = goal + (change + temp) * decay;
    // Tests against the real target rather than goal, which may have been pulled closer by the
    // speed limit.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = zero();
    }
    return output;
}

std::string Vector3::ToString() const { return ToString("F1"); }

std::string Vector3::ToString(std::string_view format) const {
    return "(" + math_text::Format(x, format) + ", " + math_text::Format(y, format) + ", " +
           math_text::Format(z, format) + ")";
}

// A NaN component makes the comparison false, so such a vector does not even equal itself.
bool operator==(const Vector3& a, const Vector3& b) {
    return (a - b).sqrMagnitude() < Vector3::kEpsilonEqualSqr;
}

}  // namespace engine
