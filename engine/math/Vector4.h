#pragma once
// A 4D vector: homogeneous points, matrix columns, packed parameters.

#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    /// Vectors shorter than this normalise to zero.
    static constexpr float kEpsilon = 0.00001f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// w = 0.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
    /// From a 3D vector with w = 0.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    /// From a 2D vector with z = w = 0.
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    /// Drops w.
    constexpr operator Vector3() const { return {x, y, z}; }
    /// Drops z and w.
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    /// This vector with length 1, or zero when its length is below kEpsilon.
    Vector4 normalized() const;
    void Normalize();
    void Set(float newX, float newY, float newZ, float newW) { x = newX; y = newY; z = newZ; w = newW; }
    void Scale(const Vector4& scale);

    /// Component by index: 0 x, 1 y, 2 z, 3 w. Other indices are a programming error.
    float& operator[](int index);
    float operator[](int index) const;

    static float Dot(const Vector4& a, const Vector4& b);
    static float Distance(const Vector4& a, const Vector4& b);
    /// a + (b - a) * t with t clamped to [0, 1].
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Scale(const Vector4& a, const Vector4& b);
    /// `a` projected onto the line along `b`; zero if b is zero.
    static Vector4 Project(const Vector4& a, const Vector4& b);
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);

    /// "(1.0, 0.0, 0.0, 0.0)": one decimal, invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;

    Vector4& operator+=(const Vector4& v) { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
    Vector4& operator-=(const Vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
    Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator*(float d, const Vector4& a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
/// Approximate: true when the squared distance is below 1e-10.
bool operator==(const Vector4& a, const Vector4& b);
inline bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
