#pragma once
// A 4x4 transformation matrix stored column by column; mRC is row R, column C. Points are
// column vectors: M * p, so (A * B) * p applies B first.

#include <cassert>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
    float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
    float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
    float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

    /// All zero.
    constexpr Matrix4x4() = default;
    /// From four columns.
    Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    /// Translation * rotation * scale: the local-to-parent matrix of a transform (the rotation
    /// matrix with its columns scaled, the position in the last column).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Projection with a vertical field of view in degrees, clip depth -1..1.
    static Matrix4x4 Perspective(float fieldOfView, float aspect, float zNear, float zFar);
    /// Orthographic projection of the given box, clip depth -1..1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Object-to-world matrix of an object at `from` facing `to` with `up` as near up as it can be.
    /// Its inverse is the matching view matrix.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }
    static float Determinant(const Matrix4x4& m) { return m.determinant(); }

    /// The inverse; the zero matrix when this matrix cannot be inverted.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    /// The rotation part of a TRS matrix.
    Quaternion rotation() const;
    /// The scale of a TRS matrix (signs are lost where the matrix has skew or a mirror).
    Vector3 lossyScale() const;
    /// The translation column.
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    /// Transforms a point with the projective divide.
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Transforms a point by the affine part (faster; for non-projective matrices).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// Transforms a direction: no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    /// Column or row 0..3; other indices are a programming error.
    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);

    /// Element at row, column (0..3 each).
    float& operator()(int row, int column) {
        assert(row >= 0 && row < 4 && column >= 0 && column < 4 && "Matrix4x4 index out of range");
        return (*this)[row + column * 4];
    }
    float operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }
    /// Element at column-major index 0..15. Inline: matrix products and bounds run it per element.
    float& operator[](int index) {
        assert(index >= 0 && index < 16 && "Matrix4x4 index out of range");
        static constexpr float Matrix4x4::*kElements[16] = {
            &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
            &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
            &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};
        return this->*kElements[index & 15];
    }
    float operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

    /// Rows as tab-separated numbers with five decimals, one row per line.
    std::string ToString() const;
};

// Inline: every moved transform builds its local matrix each frame. Filled in directly, with
// the same products Rotate and a scaling of its columns would make (the zeros of row 3 are
// scaled too, so a negative scale leaves -0 there as it always did).
inline Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = (1.0f - (yy + zz)) * scale.x;
    m.m10 = (xy + wz) * scale.x;
    m.m20 = (xz - wy) * scale.x;
    m.m30 = 0.0f * scale.x;
    m.m01 = (xy - wz) * scale.y;
    m.m11 = (1.0f - (xx + zz)) * scale.y;
    m.m21 = (yz + wx) * scale.y;
    m.m31 = 0.0f * scale.y;
    m.m02 = (xz + wy) * scale.z;
    m.m12 = (yz - wx) * scale.z;
    m.m22 = (1.0f - (xx + yy)) * scale.z;
    m.m32 = 0.0f * scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    m.m33 = 1.0f;
    return m;
}

/// `b` first, then `a`. Inline and written out element by element: every moved transform's world
/// matrix is its parent's times its own each frame. Each element sums its four products left to
/// right, row 3 included, so the result is exactly the textbook one.
inline Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20 + a.m03 * b.m30;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20 + a.m13 * b.m30;
    r.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20 + a.m23 * b.m30;
    r.m30 = a.m30 * b.m00 + a.m31 * b.m10 + a.m32 * b.m20 + a.m33 * b.m30;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21 + a.m03 * b.m31;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
    r.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
    r.m31 = a.m30 * b.m01 + a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
    r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22 + a.m03 * b.m32;
    r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
    r.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
    r.m32 = a.m30 * b.m02 + a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
    r.m03 = a.m00 * b.m03 + a.m01 * b.m13 + a.m02 * b.m23 + a.m03 * b.m33;
    r.m13 = a.m10 * b.m03 + a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
    r.m23 = a.m20 * b.m03 + a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
    r.m33 = a.m30 * b.m03 + a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
    return r;
}
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
/// Approximate, column by column.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace engine
