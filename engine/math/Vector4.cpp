/*
 * Implements four-component vector arithmetic, interpolation, projection and text output. All four
 * components are treated alike: w counts in lengths and dot products and is never used as a
 * divisor for the others. Methods that need a direction check for a near-zero length before
 * dividing. No state is kept between calls.
 */
#include "engine/math/Vector4.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    float length = magnitude();
    // A vector no longer than kEpsilon becomes zero, which also rules out a division by zero.
    return length > kEpsilon ? *this / length : zero();
}

void Vector4::Normalize() { *this = normalized(); }

void Vector4::Scale(const Vector4& scale) { x *= scale.x; y *= scale.y; z *= scale.z; w *= scale.w; }

float& Vector4::operator[](int index) {
    assert(index >= 0 && index < 4 && "Vector4 index out of range");
    switch (index) {
        case 1: return y;
        case 2: return z;
        case 3: return w;
        // Serves index 0, and also catches bad indices when asserts are compiled out.
        default: return x;
    }
}

// The cast only lets this overload reuse the switch and its assert; the component is returned by
// value, so the const object is not modified.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

float Vector4::Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    // Clamping t keeps the result between a and b: t = 1.5 gives b, where LerpUnclamped would go
    // half the distance beyond it.
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 delta = target - current;
    float sqrDistance = delta.sqrMagnitude();
    // Equal points return early because the division below needs a nonzero distance. A negative
    // step is kept out of the squared comparison and moves away from the target.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
    float sqrLength = b.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return zero();
    // Dividing by the squared length allows a b of any usable length: (2, 0, 0, 2) onto (0, 0, 0,
    // 4) scales it by 8 / 16, giving (0, 0, 0, 2).
    return b * (Dot(a, b) / sqrLength);
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

std::string Vector4::ToString() const { return ToString("F1"); }

std::string Vector4::ToString(std::string_view format) const {
    return "(" + math_text::Format(x, format) + ", " + math_text::Format(y, format) + ", " +
           math_text::Format(z, format) + ", " + math_text::Format(w, format) + ")";
}

// The tolerance is Vector3's, so changing it there also changes Vector4 equality. It applies to
// the whole 4D distance, not to each component.
bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < Vector3::kEpsilonEqualSqr;
}

}  // namespace engine
