/*
 * Implements stateless float and vector helpers whose results depend on their arguments, except
 * for the overloads without dt, which take the engine's frame time, and RandomOnUnitCircle, which
 * draws a random number. Vector forms mostly repeat the scalar formula or call the scalar form per
 * component. Smoothing has two routes: LambdaApproach blends by the exact half-life curve in
 * LambdaDecay, while EaseTowards uses a straight-line approximation whose slope is a shared
 * static. Most helpers expect the caller to supply unit axes, unit normals and non-zero divisors.
 */
#include "framework/MathHelper.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Not const, so a change here alters every EaseTowards call.
float MathHelper::_halfToPowerGradient = -0.68520063f;

// The size of this table also sets the highest decimalPlaces the float RoundToPrecision accepts,
// so the two stay in step.
const std::array<MathHelper::ExponentInfo, 10> MathHelper::_exponents = {{
    {1.0f, 1.0f}, {10.0f, 0.1f}, {100.0f, 0.01f}, {1000.0f, 0.001f}, {10000.0f, 0.0001f},
    {100000.0f, 0.00001f}, {1000000.0f, 0.000001f}, {10000000.0f, 0.0000001f},
    {100000000.0f, 0.00000001f}, {1000000000.0f, 0.000000001f},
}};

// ---- Rounding and comparison ------------------------------------------------------------------

float MathHelper::RoundToPrecision(float n, int decimalPlaces) {
    // Tested while still signed; a negative count cast to size_t would index far outside the
    // table.
    if (decimalPlaces < 0 || decimalPlaces >= static_cast<int>(_exponents.size()))
        throw std::out_of_range("MathHelper::RoundToPrecision: decimalPlaces must be 0 to 9");
    const ExponentInfo& info = _exponents[static_cast<std::size_t>(decimalPlaces)];
    // The half is pushed away from zero because trunc cuts towards it: with 0 places, -2.5 becomes
    // -3.0 and stays -3, and 2.5 becomes 3.
    float sign = n >= 0.0f ? 1.0f : -1.0f;
    // Truncating in floating point keeps large values and many places from overflowing an int.
    return info._rec * std::trunc(info._exp * n + sign * 0.5f);
}

double MathHelper::RoundToPrecision(double n, int decimalPlaces) {
    // A bad count throws a different type from the float form; std::logic_error is a base of both.
    if (decimalPlaces < 0 || decimalPlaces > 15)
        throw std::invalid_argument("MathHelper::RoundToPrecision: decimalPlaces must be 0 to 15");
    // Doubles of 1e16 and up have no fractional part left to round, and NaN or infinity passes
    // through unchanged.
    if (!std::isfinite(n) || std::fabs(n) >= 1e16) return n;
    double scale = std::pow(10.0, decimalPlaces);
    double scaled = n * scale;
    double rounded = std::floor(scaled + 0.5);
    // floor(x + 0.5) sends ties upwards, so an odd result steps back to the even neighbour: 2.5
    // gives 3, then 2; 3.5 gives 4 and stays; -3.5 gives -3, then -4.
    if (rounded - scaled == 0.5 && std::fmod(rounded, 2.0) != 0.0) rounded -= 1.0;
    return rounded / scale;
}

Vector3 MathHelper::RoundVector3ToPrecision(const Vector3& v, int decimalPlaces) {
    return {RoundToPrecision(v.x, decimalPlaces), RoundToPrecision(v.y, decimalPlaces),
            RoundToPrecision(v.z, decimalPlaces)};
}

// A NaN on either side compares false, as do two equal infinities, whose difference is NaN.
bool MathHelper::ApproxEquals(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// Compares the distance, not each component: a difference of (3, 4) has length 5 and fails a
// tolerance of 4.5.
bool MathHelper::ApproxEquals(const Vector2& a, const Vector2& b, float tolerance) {
    return (a - b).magnitude() <= tolerance;
}

bool MathHelper::ApproxEquals(const Vector3& a, const Vector3& b, float tolerance) {
    return (a - b).magnitude() <= tolerance;
}

void MathHelper::CheckNan(float num, std::string_view message) {
    if (std::isfinite(num)) return;
    engine::Log::Error("NaN: " + std::string(message));
}

// The prefixed strings are built before the test, so even finite vectors pay for them; a bad y
// logs "NaN: vec.y: " and then the message.
void MathHelper::CheckNan(const Vector2& vec, std::string_view message) {
    CheckNan(vec.x, "vec.x: " + std::string(message));
    CheckNan(vec.y, "vec.y: " + std::string(message));
}

void MathHelper::CheckNan(const Vector3& vec, std::string_view message) {
    CheckNan(vec.x, "vec.x: " + std::string(message));
    CheckNan(vec.y, "vec.y: " + std::string(message));
    CheckNan(vec.z, "vec.z: " + std::string(message));
}

// ---- Wrapping -----------------------------------------------------------------------------------

float MathHelper::Wrap(float val, float closedMin, float openMax) {
    float range = openMax - closedMin;
    // fmod keeps the sign of its first argument, so values below closedMin land one range too low
    // and are lifted afterwards: -30 in [0, 360) stays -30, then becomes 330.
    float v = std::fmod(val - closedMin, range) + closedMin;
    return v < closedMin ? v + range : v;
}

int MathHelper::Wrap(int val, int closedMin, int openMax) {
    // Wide arithmetic: an int remainder by zero, or of INT_MIN by -1, would crash.
    std::int64_t range = static_cast<std::int64_t>(openMax) - closedMin;
    // An empty range has one sensible answer, and returning it here avoids a remainder by zero.
    if (range == 0) return closedMin;
    std::int64_t v = (static_cast<std::int64_t>(val) - closedMin) % range + closedMin;
    if (v < closedMin) v += range;
    return static_cast<int>(v);
}

Vector3 MathHelper::WrapAngles(const Vector3& angles) {
    // Shifting by 180 makes the fold happen at the half turn: 190 becomes 370, then 10, then -170.
    // Input below -180 needs the extra turn: -190 stays -190, then becomes 170.
    auto wrap = [](float degrees) {
        float a = std::fmod(degrees + 180.0f, 360.0f) - 180.0f;
        return a < -180.0f ? a + 360.0f : a;
    };
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}

// ---- Linear maps --------------------------------------------------------------------------------

float MathHelper::Lerp(float x1, float y1, float x2, float y2, float x) { return (y2 - y1) / (x2 - x1) * (x - x1) + y1; }

// Points outside x1..x2 extrapolate: the line through (0, 10) and (2, 20) gives 25 at x = 3.
double MathHelper::Lerp(double x1, double y1, double x2, double y2, double x) {
    return (y2 - y1) / (x2 - x1) * (x - x1) + y1;
}

Vector2 MathHelper::LerpVector2(float x1, const Vector2& y1, float x2, const Vector2& y2, float x) {
    return y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
}

Vector3 MathHelper::LerpVector3(float x1, const Vector3& y1, float x2, const Vector3& y2, float x) {
    return y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
}

// ---- Smoothing ----------------------------------------------------------------------------------

float MathHelper::LambdaDecay(float lambda, float dt) {
    // A zero half-life means arriving at once; the early return also avoids dividing by zero.
    if (lambda <= 0.0f) return 1.0f;
    // The fractions left over multiply, so splitting a frame does not change the outcome: with
    // lambda 0.5, one step of 1.0 covers 0.75, as do two steps of 0.5.
    return 1.0f - std::pow(2.0f, -dt / lambda);
}

// Returns the part that has decayed, not what remains: 8 with lambda 1 and dt 2 gives 6, leaving
// 2.
float MathHelper::LambdaDecay(float value, float lambda, float dt) { return value * LambdaDecay(lambda, dt); }

// With dt >= 0 the fraction stays within 0..1, so a long frame settles on the target without
// passing it.
float MathHelper::LambdaApproach(float value, float target, float lambda, float dt) {
    return engine::Mathf::Lerp(value, target, LambdaDecay(lambda, dt));
}

Vector2 MathHelper::LambdaApproach(const Vector2& value, const Vector2& target, float lambda, float dt) {
    return Vector2::Lerp(value, target, LambdaDecay(lambda, dt));
}

Vector3 MathHelper::LambdaApproach(const Vector3& value, const Vector3& target, float lambda, float dt) {
    return Vector3::Lerp(value, target, LambdaDecay(lambda, dt));
}

Quaternion MathHelper::LambdaApproach(const Quaternion& value, const Quaternion& target, float lambda, float dt) {
    return Quaternion::Lerp(value, target, LambdaDecay(lambda, dt));
}

// Meant for one call per frame; each further call in the same frame advances by the whole frame
// time again.
float MathHelper::LambdaApproach(float value, float target, float lambda) {
    return LambdaApproach(value, target, lambda, engine::Time::deltaTime());
}

Vector2 MathHelper::LambdaApproach(const Vector2& value, const Vector2& target, float lambda) {
    return LambdaApproach(value, target, lambda, engine::Time::deltaTime());
}

Vector3 MathHelper::LambdaApproach(const Vector3& value, const Vector3& target, float lambda) {
    return LambdaApproach(value, target, lambda, engine::Time::deltaTime());
}

Quaternion MathHelper::LambdaApproach(const Quaternion& value, const Quaternion& target, float lambda) {
    return LambdaApproach(value, target, lambda, engine::Time::deltaTime());
}

// From 0 to 10 with lambda 1, dt 0.1 moves about 0.685, against 0.670 on the exact curve; dt 2
// gives about 13.7, past the target.
float MathHelper::EaseTowards(float value, float to, float lambda, float dt) {
    return value + (to - value) * (1.0f - HalfToPowerApprox(dt / lambda));
}

float MathHelper::EaseTowards(float value, float to, float lambda) {
    return EaseTowards(value, to, lambda, engine::Time::deltaTime());
}

void MathHelper::EaseTowardsRef(float& value, float to, float lambda, float dt) { value = EaseTowards(value, to, lambda, dt); }

void MathHelper::EaseTowardsRef(float& value, float to, float lambda) { value = EaseTowards(value, to, lambda); }

// Exactly 1 at p = 0, so a zero time step moves nothing; it turns negative for large p, which is
// what makes EaseTowards overshoot.
float MathHelper::HalfToPowerApprox(float p) { return 1.0f + _halfToPowerGradient * p; }

float MathHelper::StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass, float dt) {
    // Captures by reference, so the second call measures the updated pos and vel.
    auto energy = [&] { return 0.5f * (spring * pos * pos + mass * vel * vel); };
    float before = energy();
    // The spring's rest position is 0, and mass must not be zero.
    float acceleration = (extForce - pos * spring - vel * damping) / mass;
    // Must come before the velocity update, since it uses the velocity from the start of the step.
    // With pos 1, vel 0, spring 4, mass 1, no damping or force and dt 0.1, pos becomes 0.98, vel
    // -0.4, and the energy change is +0.0008.
    pos = pos + vel * dt + 0.5f * acceleration * dt * dt;
    vel = vel + acceleration * dt;
    return energy() - before;
}

// ---- Angles and rotations -----------------------------------------------------------------------

float MathHelper::GetAngle(const Vector3& v1, const Vector3& v2, const Vector3& normal) {
    // The lengths of v1 and v2 cancel in atan2, so they need not be unit, but `normal` must be,
    // and perpendicular to both, for a true angle. From (1, 0, 0) to (0, 1, 0) about (0, 0, 1)
    // gives +90.
    return std::atan2(Vector3::Dot(normal, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * 57.29578f;
}

float MathHelper::GetAxisAndAngle(const Vector3& fromVecA, const Vector3& toVecB, Vector3& axis) {
    float lengths = fromVecA.sqrMagnitude() * toVecB.sqrMagnitude();
    // A zero vector has no direction; without this the axis would come out NaN.
    if (lengths == 0.0f) {
        axis = Vector3::right();
        return 0.0f;
    }
    // One root normalises both vectors together: (2, 0, 0) and (0, 3, 0) give k = 1/6, a cross
    // product of (0, 0, 1) and an angle of pi/2.
    float k = 1.0f / std::sqrt(lengths);
    Vector3 c = Vector3::Cross(fromVecA, toVecB) * k;
    float sine = c.magnitude();
    if (sine == 0.0f) {
        axis = Vector3::right();
        return 0.0f;
    }
    axis = c / sine;
    return std::atan2(sine, Vector3::Dot(fromVecA, toVecB) * k);
}

void MathHelper::QuaternionToAxisAngleRad(Quaternion q, Vector3& axis, float& angle) {
    // acos of a value beyond 1 is NaN, and rounding can push w there; q is a copy, so the caller's
    // quaternion is untouched.
    if (std::fabs(q.w) > 1.0f) q = Quaternion::Normalize(q);
    angle = 2.0f * std::acos(q.w);
    // This is the sine of the half angle; near zero the division would magnify rounding noise, so
    // a fixed axis is used while `angle` keeps its computed value.
    float s = std::sqrt(1.0f - q.w * q.w);
    axis = s > 0.0001f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

// Chosen so that from * result gives `to`.
Quaternion MathHelper::GetRelativeQuaternion(const Quaternion& from, const Quaternion& to) {
    return Quaternion::Inverse(from) * to;
}

void MathHelper::GetAxesFromQuaternion(const Quaternion& q, Vector3& rightOut, Vector3& upOut, Vector3& forwardOut) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    rightOut = {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w};
    upOut = {2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w};
    forwardOut = {2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y};
}

Vector3 MathHelper::RotateVector3(const Vector3& v, const Vector3& axis, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' formula; subtracting v x axis equals adding axis x v. Turning (1, 0, 0) by pi/2
    // about (0, 0, 1) gives (0, 1, 0).
    return v * c + axis * (Vector3::Dot(v, axis) * (1.0f - c)) - s * Vector3::Cross(v, axis);
}

Vector2 MathHelper::RotateVector2(const Vector2& v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

Vector2 MathHelper::RotateExtents2(const Vector2& e, float angle) {
    // Absolute values make each half-size add to the reach whatever the quadrant: (2, 1) turned by
    // pi/2 gives (1, 2).
    float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    return {e.x * c + e.y * s, e.y * c + e.x * s};
}

void MathHelper::CombineTransforms(const Vector3& posA, const Quaternion& rotA, const Vector3& posB,
                                   const Quaternion& rotB, Vector3& posR, Quaternion& rotR) {
    // Written before rotR, so a caller may pass the same object as rotA and rotR.
    posR = posA + rotA * posB;
    rotR = rotA * rotB;
}

void MathHelper::InvertTransform(const Vector3& pos, const Quaternion& rot, Vector3& invPos, Quaternion& invRot) {
    invRot = Quaternion::Inverse(rot);
    // Undoes p -> pos + rot * p, so the offset must be turned by the inverse rotation computed
    // just above.
    invPos = invRot * -pos;
}

// ---- Vectors ------------------------------------------------------------------------------------

Vector3 MathHelper::ProjectVector3(const Vector3& v, const Vector3& axis) { return axis * Vector3::Dot(v, axis); }

Vector2 MathHelper::ProjectVector2(const Vector2& v, const Vector2& axis) { return axis * Vector2::Dot(v, axis); }

// Adding ProjectVector3 back restores v. A non-unit axis scales the removed part by its squared
// length.
Vector3 MathHelper::ClipVector3(const Vector3& v, const Vector3& axis) { return v - ProjectVector3(v, axis); }

Vector2 MathHelper::ClipVector2(const Vector2& v, const Vector2& axis) { return v - ProjectVector2(v, axis); }

// Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
float MathHelper::Vector2Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

Vector2 MathHelper::Vector2Perp(const Vector2& a) { return {-a.y, a.x}; }

Vector3 MathHelper::GeneratePerpVector3(const Vector3& a) {
    float ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    Vector3 reference;
    // The reference is never the axis of a's largest component, so the cross product cannot vanish
    // for a non-zero a: (0, 0, 5) takes up and yields (1, 0, 0).
    if (ax > ay) reference = ax > az ? Vector3::forward() : Vector3::up();
    else reference = ay > az ? Vector3::right() : Vector3::up();
    return Vector3::Cross(reference, a).normalized();
}

Vector3 MathHelper::TripleProduct(const Vector3& a, const Vector3& b, const Vector3& c) {
    return b * Vector3::Dot(a, c) - c * Vector3::Dot(a, b);
}

Vector3 MathHelper::GetUphillVector(const Vector3& groundNormal) {
    // Removes from up its part along the normal, which must be unit: (0.6, 0.8, 0) leaves (-0.48,
    // 0.36, 0), normalised to (-0.8, 0.6, 0).
    return (Vector3::up() - groundNormal * groundNormal.y).normalized();
}

Vector3 MathHelper::RandomOnUnitCircle() {
    float turn = 360.0f * engine::Random::value();
    return {std::sin(turn), std::cos(turn), 0.0f};
}

// A length only for a unit direction: extents (2, 1) along (0.6, -0.8) reach 1.2 + 0.8 = 2.
float MathHelper::ExtentInDirection(const Vector2& extents, const Vector2& direction) {
    return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y);
}

float MathHelper::ExtentInDirection(const Vector3& extents, const Vector3& direction) {
    return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y) + std::fabs(extents.z * direction.z);
}

Vector3 MathHelper::GetBoxMaxCorner(const Quaternion& boxRot, const Vector3& direction) {
    // Zero counts as positive, so the result always names a corner: (1, -1, 0) on an unrotated box
    // gives (1, -1, 1).
    auto sign = [](float value) { return value >= 0.0f ? 1.0f : -1.0f; };
    return {sign(Vector3::Dot(direction, boxRot * Vector3::right())), sign(Vector3::Dot(direction, boxRot * Vector3::up())),
            sign(Vector3::Dot(direction, boxRot * Vector3::forward()))};
}
