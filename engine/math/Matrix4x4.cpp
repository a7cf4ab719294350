/*
 * Builds, takes apart and applies 4x4 transforms for column vectors, with the row as the first
 * index and the translation in the last column. Several builders write only some entries and rely
 * on a default-constructed matrix being zero elsewhere. The multiply functions differ in how much
 * of the matrix they use, so the choice depends on whether the input is a point, a direction or a
 * full Vector4.
 */
#include "engine/math/Matrix4x4.h"

#include <cassert>
#include <cmath>

#include "engine/math/MathText.h"
#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 m;
    m.m00 = m.m11 = m.m22 = m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 m = identity();
    m.m03 = offset.x;
    m.m13 = offset.y;
    m.m23 = offset.z;
    return m;
}

// Expects a unit quaternion, since nothing is normalised here. A quarter turn about z has z = w =
// 0.7071, so zz and wz are both 1; then m00 = 0, m10 = 1 and the x axis lands on y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    m.m00 = 1.0f - (yy + zz); m.m01 = xy - wz;          m.m02 = xz + wy;
    m.m10 = xy + wz;          m.m11 = 1.0f - (xx + zz); m.m12 = yz - wx;
    m.m20 = xz - wy;          m.m21 = yz + wx;          m.m22 = 1.0f - (xx + yy);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 m;
    m.m00 = scale.x;
    m.m11 = scale.y;
    m.m22 = scale.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    // The field of view is the full vertical angle in degrees, so half of it is used; aspect is
    // width over height and narrows only x.
    float cotangent = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    // Maps the near plane to -1 and the far plane to 1 after the divide, for a view along negative
    // z. With near 1 and far 3, m22 = -2 and m23 = -3: z = -1 gives -1 / 1, and z = -3 gives 3 /
    // 3.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Puts -z into w, so the later divide by w shrinks distant points.
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// Places an object at `from` facing `to`; this is not the inverse that a camera's view matrix
// needs.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    return t;
}

// The third and second columns are where the z and y axes end up. The x column is not read, so
// mirroring along x does not show in the result.
Quaternion Matrix4x4::rotation() const {
    Vector3 forward{m02, m12, m22};
    Vector3 up{m01, m11, m21};
    return Quaternion::LookRotation(forward, up);
}

// Takes the lengths of the first three columns, so the sign is lost: a scale of -2 reads back as
// 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(),
            Vector3(m02, m12, m22).magnitude()};
}

// The divide by w is what makes projection matrices work. With a bottom row of 0, 0, 0, 1 it
// changes nothing, and MultiplyPoint3x4 gives the same point for less work.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector3 result = MultiplyPoint3x4(p);
    float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    return result / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the last column, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z,
            m20 * v.x + m21 * v.y + m22 * v.z};
}

Vector4 Matrix4x4::GetColumn(int index) const {
    return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    for (int r = 0; r < 4; ++r) (*this)(r, index) = column[r];
}

Vector4 Matrix4x4::GetRow(int index) const {
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    for (int c = 0; c < 4; ++c) (*this)(index, c) = row[c];
}

std::string Matrix4x4::ToString() const {
    std::string text;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            text += math_text::Format((*this)(r, c), "F5");
            // Each row ends in a newline, the last one included.
            text += c < 3 ? "\t" : "\n";
        }
    }
    return text;
}

// The vector's w decides how much translation applies: 1 moves it fully, 0 not at all.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
    return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
            m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
            m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
            m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

// Compares whole columns with Vector4's approximate comparison, so tiny rounding differences still
// count as equal.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

}  // namespace engine
