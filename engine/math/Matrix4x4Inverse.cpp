// Matrix4x4 inverse and determinant by cofactor expansion over 2x2 sub-determinants.

#include "engine/math/Matrix4x4.h"

namespace engine {

namespace {

// Each s or c number stands for a column pair, in the order 01, 02, 03, 12, 13, 23. The pairs at i
// and 5 - i are complementary: s0 covers columns 0 and 1, c5 covers 2 and 3.
struct Minors {
    float s0, s1, s2, s3, s4, s5;  // 2x2 determinants of the top two rows
    float c0, c1, c2, c3, c4, c5;  // 2x2 determinants of the bottom two rows
};

Minors ComputeMinors(const Matrix4x4& m) {
    Minors n;
    n.s0 = m.m00 * m.m11 - m.m10 * m.m01;
    n.s1 = m.m00 * m.m12 - m.m10 * m.m02;
    n.s2 = m.m00 * m.m13 - m.m10 * m.m03;
    n.s3 = m.m01 * m.m12 - m.m11 * m.m02;
    n.s4 = m.m01 * m.m13 - m.m11 * m.m03;
    n.s5 = m.m02 * m.m13 - m.m12 * m.m03;
    n.c5 = m.m22 * m.m33 - m.m32 * m.m23;
    n.c4 = m.m21 * m.m33 - m.m31 * m.m23;
    n.c3 = m.m21 * m.m32 - m.m31 * m.m22;
    n.c2 = m.m20 * m.m33 - m.m30 * m.m23;
    n.c1 = m.m20 * m.m32 - m.m30 * m.m22;
    n.c0 = m.m20 * m.m31 - m.m30 * m.m21;
    return n;
}

float DeterminantOf(const Minors& n) {
    // Laplace expansion along the top two rows: each top minor times the bottom minor of the other
    // two columns, with alternating signs from the column order. A diagonal of 2, 3, 4, 1 has s0 =
    // 6 and c5 = 4, giving 24.
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

}  // namespace

float Matrix4x4::determinant() const { return DeterminantOf(ComputeMinors(*this)); }

Matrix4x4 Matrix4x4::inverse() const {
    Minors n = ComputeMinors(*this);
    float det = DeterminantOf(n);
    // Only an exact zero counts as singular; a tiny determinant still goes through the division.
    if (det == 0.0f) return zero();
    float k = 1.0f / det;
    Matrix4x4 r;
    // Transposed cofactors over the determinant. Result columns 0 and 1 use the bottom-row minors,
    // columns 2 and 3 the top-row ones. For the diagonal 2, 3, 4, 1, m00 is 3 * 4 / 24 = 0.5.
    r.m00 = (m11 * n.c5 - m12 * n.c4 + m13 * n.c3) * k;
    r.m01 = (-m01 * n.c5 + m02 * n.c4 - m03 * n.c3) * k;
    r.m02 = (m31 * n.s5 - m32 * n.s4 + m33 * n.s3) * k;
    r.m03 = (-m21 * n.s5 + m22 * n.s4 - m23 * n.s3) * k;
    r.m10 = (-m10 * n.c5 + m12 * n.c2 - m13 * n.c1) * k;
    r.m11 = (m00 * n.c5 - m02 * n.c2 + m03 * n.c1) * k;
    r.m12 = (-m30 * n.s5 + m32 * n.s2 - m33 * n.s1) * k;
    r.m13 = (m20 * n.s5 - m22 * n.s2 + m23 * n.s1) * k;
    r.m20 = (m10 * n.c4 - m11 * n.c2 + m13 * n.c0) * k;
    r.m21 = (-m00 * n.c4 + m01 * n.c2 - m03 * n.c0) * k;
    r.m22 = (m30 * n.s4 - m31 * n.s2 + m33 * n.s0) * k;
    r.m23 = (-m20 * n.s4 + m21 * n.s2 - m23 * n.s0) * k;
    r.m30 = (-m10 * n.c3 + m11 * n.c1 - m12 * n.c0) * k;
    r.m31 = (m00 * n.c3 - m01 * n.c1 + m02 * n.c0) * k;
    r.m32 = (-m30 * n.s3 + m31 * n.s1 - m32 * n.s0) * k;
    r.m33 = (m20 * n.s3 - m21 * n.s1 + m22 * n.s0) * k;
    return r;
}

}  // namespace engine
