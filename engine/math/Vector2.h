#pragma once
// A 2D vector or point: screen and UI positions, planar directions. Converts to and from
// Vector3 (z dropped or 0) through Vector3's conversions.

#include <string>
#include <string_view>

namespace engine {

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    /// Vectors shorter than this normalise to zero.
    static constexpr float kEpsilon = 0.00001f;
    /// Two vectors are equal when their squared distance is below this.
    static constexpr float kEpsilonEqualSqr = kEpsilon * kEpsilon;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    /// Length.
    float magnitude() const;
    /// Squared length.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    /// This vector with length 1, or zero when its length is below kEpsilon.
    Vector2 normalized() const;
    void Normalize();
    void Set(float newX, float newY) { x = newX; y = newY; }
    /// Multiplies component by component.
    void Scale(const Vector2& scale);

    /// Component by index: 0 x, 1 y. Other indices are a programming error.
    float& operator[](int index);
    float operator[](int index) const;

    static float Dot(const Vector2& a, const Vector2& b);
    static float Distance(const Vector2& a, const Vector2& b);
    static float SqrMagnitude(const Vector2& v) { return v.sqrMagnitude(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    /// `current` moved towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    /// Unsigned angle in degrees [0, 180]; 0 if either is zero.
    static float Angle(const Vector2& from, const Vector2& to);
    /// Angle in degrees, positive counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    /// `v` shortened to at most `maxLength`.
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 Scale(const Vector2& a, const Vector2& b);
    /// `direction` mirrored off the line with the unit normal `inNormal`.
    static Vector2 Reflect(const Vector2& direction, const Vector2& inNormal);
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    /// Critically damped spring towards `target`; updates `currentVelocity` (units per second).
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    /// "(1.0, 0.0)": one decimal, invariant culture.
    std::string ToString() const;
    /// Each component in `format` ("F2", "N0", "G").
    std::string ToString(std::string_view format) const;

    Vector2& operator+=(const Vector2& v) { x += v.x; y += v.y; return *this; }
    Vector2& operator-=(const Vector2& v) { x -= v.x; y -= v.y; return *this; }
    Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    Vector2& operator/=(float d) { x /= d; y /= d; return *this; }
};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
/// Component-by-component product and quotient.
constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
constexpr Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
/// Approximate: true when the squared distance is below 1e-10.
bool operator==(const Vector2& a, const Vector2& b);
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

}  // namespace engine
