/*
 * Builds, combines, interpolates and takes apart rotations held as quaternions. The turn builders
 * work from half angles or from basis vectors, and the product chains turns with the right-hand
 * one applied first. Interpolation first puts both inputs on the same half of the sphere, because
 * q and -q are the same rotation, and then renormalises the blend. Normalize underlies much of
 * this and falls back to identity for near-zero input, so results built through it do not divide
 * by a vanishing length.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

Quaternion Scaled(const Quaternion& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

Quaternion Added(const Quaternion& a, const Quaternion& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

// Wraps into [0, 360). A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added,
// so the last test turns that into 0.
float NormalizeAngle(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Shepperd's method on the rotation whose columns are the basis vectors right, up, forward.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times the component it takes from the diagonal, and the tests
    // choose one that is well away from zero. The trace is 4w * w - 1, so a positive one means |w|
    // > 0.5. Identity has trace 3, s = 4 and w = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has the diagonal 1, -1, -1 and w = 0, so the first branch could not
        // divide by its s; here s = 4 and x = 1.
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

// A turn of `angle` degrees about a unit axis: what AngleAxis gives once it has normalised
// the axis. Euler turns about the unit axes, which need no normalising.
Quaternion TurnAbout(float angle, const Vector3& unit) {
    // A quaternion holds half the angle, since rotating a vector applies it twice. 90 degrees
    // about y gives (0, 0.7071, 0, 0.7071).
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // The rightmost factor acts first, which gives the order z, x, y; eulerAngles relies on this
    // same order.
    return TurnAbout(y, Vector3::up()) * TurnAbout(x, Vector3::right()) * TurnAbout(z, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // m12 is -sin(x). Rounding can push it just past 1, where asin would return NaN. asin covers
    // only -90..90, so a pitch of -30 is reported as 330.
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey, ez;
    // The four entries below all carry a factor cos(x), which cancels inside atan2 but fades into
    // rounding noise near 90 degrees. This limit is reached at about 89.7 degrees.
    if (std::fabs(sinX) < 0.99999f) {
        float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y + z (or y - z) is known, so z is taken as 0.
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        // With z taken as 0 the first column is (cos y, 0, -sin y), so y absorbs the whole
        // remaining turn.
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {NormalizeAngle(ex * Mathf::Rad2Deg), NormalizeAngle(ey * Mathf::Rad2Deg),
            NormalizeAngle(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 unit = axis.normalized();
    if (unit.sqrMagnitude() == 0.0f) return identity();
    return TurnAbout(angle, unit);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // The half angle spans 0..180 degrees, so a negative w reports the long way round: w = -0.5
    // gives 240 degrees.
    float halfAngle = std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f));
    angle = 2.0f * halfAngle * Mathf::Rad2Deg;
    float s = std::sin(halfAngle);
    // Near 0 or 360 degrees the vector part is too small to give a direction, so a fixed axis
    // stands in.
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s).normalized() : Vector3::right();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 z = forward.normalized();
    if (z.sqrMagnitude() == 0.0f) return identity();
    // The operand order matters: up (0, 1, 0) crossed with forward (0, 0, 1) gives right (1, 0,
    // 0), while the reverse would mirror the basis.
    Vector3 x = Vector3::Cross(upwards, z).normalized();
    // An up along the view direction leaves the roll undefined; take the shortest turn.
    if (x.sqrMagnitude() == 0.0f) return FromToRotation(Vector3::forward(), z);
    // z and x are already unit length and perpendicular, so this needs no normalising.
    Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - kEpsilon) return identity();
    // Opposite directions have no unique turning axis and their cross product vanishes. Any
    // perpendicular axis will do: right crossed with a, or up crossed with a when a lies along x.
    if (d <= -1.0f + kEpsilon) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion scaled by 2cos(angle / 2). Perpendicular inputs give length 1 and w = 1,
    // normalising to 0.7071 each: 90 degrees.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    float sqrLength = Dot(rotation, rotation);
    if (sqrLength < Mathf::Epsilon) return identity();
    // The conjugate over the squared length also inverts a quaternion that is not unit length; one
    // of length 2 gets an inverse of length 0.5.
    return Scaled({-rotation.x, -rotation.y, -rotation.z, rotation.w}, 1.0f / sqrLength);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    // A negative dot product means b lies on the far half of the sphere; negating it keeps the
    // rotation and takes the shorter arc.
    if (cosine < 0.0f) {
        end = Scaled(b, -1.0f);
        cosine = -cosine;
    }
    // Close inputs would make sinTheta nearly 0 as a divisor, and over so short an arc the linear
    // blend is almost identical.
    if (cosine > 0.9995f) return LerpUnclamped(a, end, t);
    float theta = std::acos(std::min(cosine, 1.0f));
    float sinTheta = std::sin(theta);
    // The weights keep the turning speed even. With theta at 60 degrees and t = 0.5 both are 0.5 /
    // 0.866 = 0.577. A t outside 0..1 carries on past the ends.
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return Normalize(Added(Scaled(a, wa), Scaled(end, wb)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = Dot(a, b) < 0.0f ? Scaled(b, -1.0f) : b;
    // The straight blend cuts inside the unit sphere, so it must be brought back to length 1; the
    // turning speed therefore varies slightly with t.
    return Normalize(Added(Scaled(a, 1.0f - t), Scaled(end, t)));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees between them and a step of 30, t is 1/3. Only the upper end is limited, so a
    // negative step turns away from the target. The test above keeps the division off zero.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q zero degrees apart. The dot product is the cosine of half
    // the rotation angle, hence the doubling below: 0.7071 gives 90 degrees.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float length = std::sqrt(Dot(q, q));
    if (length < Mathf::Epsilon) return identity();
    return Scaled(q, 1.0f / length);
}

std::string Quaternion::ToString() const { return ToString("F1"); }

std::string Quaternion::ToString(std::string_view format) const {
    return "(" + math_text::Format(x, format) + ", " + math_text::Format(y, format) + ", " +
           math_text::Format(z, format) + ", " + math_text::Format(w, format) + ")";
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    // The order of operands matters, because the cross-product terms change sign when a and b are
    // swapped.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    Vector3 u{q.x, q.y, q.z};
    // This shortcut for q * v * inverse(q) holds for unit q. For 90 degrees about y and v = (0, 0,
    // 1), t is (1.4142, 0, 0), w * t adds (1, 0, 0) and the last term adds (0, 0, -1), giving (1,
    // 0, 0).
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
    // The sign of the dot product is kept, so q and -q differ here although Angle puts them 0
    // degrees apart.
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace engine
