#pragma once
// A 3D vector or point. Axes: x right, y up, z forward (left-handed).

#include <string>
#include <string_view>

namespace engine {

struct Vector2;

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    /// Vectors shorter than this normalise to zero.
    static constexpr float kEpsilon = 0.00001f;
    /// Two vectors are equal when their squared distance is below this.
    static constexpr float kEpsilonEqualSqr = kEpsilon * kEpsilon;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// z = 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    /// From a 2D vector with z = 0.
    Vector3(const Vector2& v);
    /// Drops z.
    operator Vector2() const;

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    /// Length.
    float magnitude() const;
    /// Squared length (cheaper; for comparisons).
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    /// This vector with length 1, or zero when its length is below kEpsilon.
    Vector3 normalized() const;
    /// Makes this vector length 1 (or zero, as normalized()).
    void Normalize();
    void Set(float newX, float newY, float newZ) { x = newX; y = newY; z = newZ; }
    /// Multiplies component by component.
    void Scale(const Vector3& scale);

    /// Component by index: 0 x, 1 y, 2 z. Other indices are a programming error.
    float& operator[](int index);
    float operator[](int index) const;

    static float Dot(const Vector3& a, const Vector3& b);
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Distance(const Vector3& a, const Vector3& b);
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    /// `current` moved towards `target` by at most `maxDistanceDelta`, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    /// Unsigned angle between the two directions in degrees [0, 180]; 0 if either is zero.
    static float Angle(const Vector3& from, const Vector3& to);
    /// Angle in degrees, negative when from->to turns clockwise looking along `axis`.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    /// `v` shortened to at most `maxLength`.
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    /// Component-by-component product.
    static Vector3 Scale(const Vector3& a, const Vector3& b);
    /// `v` projected onto the line along `onNormal`; zero if onNormal is zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    /// `v` projected onto the plane through the origin with normal `planeNormal`.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    /// `direction` mirrored off the plane with the unit normal `inNormal`.
    static Vector3 Reflect(const Vector3& direction, const Vector3& inNormal);
    static Vector3 Min(const Vector3& a, const Vector3& b);
    static Vector3 Max(const Vector3& a, const Vector3& b);
    /// Critically damped spring towards `target`; updates `currentVelocity` (units per second).
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    /// "(1.0, 0.0, 0.0)": one decimal, invariant culture.
    std::string ToString() const;
    /// Each component in `format` ("F2", "N0", "G").
    std::string ToString(std::string_view format) const;

    Vector3& operator+=(const Vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3& operator-=(const Vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
/// Approximate: true when the squared distance is below 1e-10.
bool operator==(const Vector3& a, const Vector3& b);
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

}  // namespace engine
