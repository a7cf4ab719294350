/*
 * Implements 2D vector arithmetic, interpolation, angles and spring smoothing on plain float
 * pairs. Lengths are compared in squared form where possible, and square roots are taken only when
 * a real length is needed. Near-zero vectors are handled before dividing, so they give zero or the
 * target instead of NaN. The only state carried between calls is the velocity that SmoothDamp's
 * caller keeps.
 */
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    float length = magnitude();
    return length > kEpsilon ? *this / length : zero();
}

void Vector2::Normalize() { *this = normalized(); }

void Vector2::Scale(const Vector2& scale) { x *= scale.x; y *= scale.y; }

float& Vector2::operator[](int index) {
    assert(index >= 0 && index < 2 && "Vector2 index out of range");
    return index == 1 ? y : x;
}

float Vector2::operator[](int index) const {
    assert(index >= 0 && index < 2 && "Vector2 index out of range");
    return index == 1 ? y : x;
}

float Vector2::Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // hides the sign: a negative step must not snap to the target but move away from it.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    // One square root of the product gives the product of both lengths.
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2D cross product supplies the sign: from (1, 0) to (0, 1) it is 1, giving +90 degrees.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    if (v.sqrMagnitude() <= maxLength * maxLength) return v;
    return v.normalized() * maxLength;
}

Vector2 Vector2::Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& inNormal) {
    // The normal must be unit length. Direction (1, -1) against normal (0, 1) has dot product -1
    // and becomes (1, 1).
    return direction - 2.0f * Dot(inNormal, direction) * inNormal;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A cheap approximation of exp(-x): at x = 1 it gives about 0.3683, against 0.3679.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the remaining distance limits the speed; goal is then the nearer point that the
    // spring really aims at.
    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector2 goal = current - change;
    Vector2 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector2 output = goal + (change + temp) * decay;
    // A positive dot product means the output lies beyond the real target, so it stops there, and
    // the velocity is cleared to keep the next call from carrying on past it.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = zero();
    }
    return output;
}

std::string Vector2::ToString() const { return ToString("F1"); }

std::string Vector2::ToString(std::string_view format) const {
    return "(" + math_text::Format(x, format) + ", " + math_text::Format(y, format) + ")";
}

// The tolerance makes equality non-transitive: a == b and b == c do not guarantee a == c.
bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < Vector2::kEpsilonEqualSqr;
}

}  // namespace engine
