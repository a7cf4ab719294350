/*
 * Checks 4x4 matrices in two ways. The first tests push points and directions through poses,
 * projections and products and compare the results within a tolerance. The later ones rebuild
 * poses and products with simple reference functions and demand identical bits, using awkward
 * inputs such as negative zero, NaN and infinity. The poses made from those inputs are then
 * multiplied with each other, so odd values also reach the product.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/testing/MathExpectations.h"

using namespace engine;

namespace {

using engine::testing::ExpectNear;

void ExpectIdentity(const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(r == c ? 1.0f : 0.0f, m(r, c), 1e-4f) << r << "," << c;
}

}  // namespace

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved to (12,
    // 0, 0). MultiplyVector leaves out the move and so gives (2, 0, 0).
    Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    ExpectNear({12, 0, 0}, m.MultiplyPoint(Vector3::forward()));
    ExpectNear({12, 0, 0}, m.MultiplyPoint3x4(Vector3::forward()));
    ExpectNear({2, 0, 0}, m.MultiplyVector(Vector3::forward()));
    ExpectNear({10, 0, 0}, m.GetPosition());
    ExpectNear({2, 2, 2}, m.lossyScale());
    EXPECT_NEAR(0, Quaternion::Angle(Quaternion::Euler(0, 90, 0), m.rotation()), 0.01f);
}

TEST(Matrix4x4, InverseOfTRSUndoesIt) {
    struct Case { Vector3 t; Vector3 euler; Vector3 s; };
    const Case cases[] = {
        {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
        {{-5, 0, 7}, {0, 200, 45}, {2, 0.5f, 3}},
        {{0, 0, 0}, {90, 0, 0}, {-1, 1, 1}},  // a mirror
    };
    for (const auto& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.t, Quaternion::Euler(c.euler), c.s);
        // Both orders are checked, because matrix multiplication does not commute.
        ExpectIdentity(m * m.inverse());
        ExpectIdentity(m.inverse() * m);
        Vector3 p{3, -1, 4};
        ExpectNear(p, m.inverse().MultiplyPoint(m.MultiplyPoint(p)));
        // Rotation and translation leave the determinant alone, so it equals the product of the
        // scales: 2 * 0.5 * 3 = 3 for the second case and -1 for the mirror.
        EXPECT_NEAR(c.s.x * c.s.y * c.s.z, m.determinant(), 1e-3f);
    }
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    // A zero scale on y loses the height for good, so no inverse exists; callers get the zero
    // matrix and must be ready for it.
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_FLOAT_EQ(0, flat.determinant());
    EXPECT_EQ(Matrix4x4::zero(), flat.inverse());
}

TEST(Matrix4x4, ProjectionsMapTheirVolumeToClipSpace) {
    // The view looks down negative z. With a 90 degree vertical angle the half height at distance
    // 1 is tan(45) = 1, and the aspect of 2 makes the half width 2, hence the corner (2, 1, -1).
    // MultiplyPoint has to divide by w for these results.
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
    ExpectNear({0, 0, -1}, p.MultiplyPoint({0, 0, -1}));   // near plane
    ExpectNear({0, 0, 1}, p.MultiplyPoint({0, 0, -100}));  // far plane
    ExpectNear({1, 1, -1}, p.MultiplyPoint({2, 1, -1}));   // corner of the near plane
    ExpectIdentity(p * p.inverse());
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 10);
    ExpectNear({1, 1, -1}, o.MultiplyPoint({4, 2, -0.1f}));
    ExpectNear({-1, -1, 1}, o.MultiplyPoint({-4, -2, -10}));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingItsTarget) {
    Matrix4x4 m = Matrix4x4::LookAt({0, 0, -10}, {0, 0, 0}, Vector3::up());
    // The matrix is the pose of an object and not a view matrix: one unit forward from z = -10 is
    // z = -9.
    ExpectNear({0, 0, -9}, m.MultiplyPoint(Vector3::forward()));
    Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::up());
    ExpectNear(Vector3::right(), side.MultiplyVector(Vector3::forward()));
}

TEST(Matrix4x4, StoresColumnsInOrder) {
    Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(Vector4(1, 2, 3, 1), m.GetColumn(3));
    EXPECT_EQ(Vector4(0, 0, 0, 1), m.GetRow(3));
    // Storage runs column by column, so index 13 is 3 * 4 + 1: column 3, row 1, the y of the
    // translation. Named members put the row first, so m10 is row 1 of column 0.
    EXPECT_FLOAT_EQ(2, m[13]);
    m.SetColumn(0, {5, 6, 7, 8});
    EXPECT_FLOAT_EQ(6, m.m10);
    EXPECT_FLOAT_EQ(8, m(3, 0));
    Matrix4x4 t = m.transpose();
    EXPECT_FLOAT_EQ(m.m10, t.m01);
    EXPECT_EQ(Vector4(1, 2, 3, 1), Matrix4x4::Translate({1, 2, 3}) * Vector4(0, 0, 0, 1));
}

TEST(Matrix4x4, ProductAppliesTheRightFactorFirst) {
    Matrix4x4 move = Matrix4x4::Translate({1, 0, 0});
    Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // The turn takes right (1, 0, 0) to (0, 0, -1) and the move then adds 1 to x. In the other
    // order the point is first moved to (2, 0, 0) and then turned to (0, 0, -2).
    ExpectNear({1, 0, -1}, (move * turn).MultiplyPoint(Vector3::right()));
    ExpectNear({0, 0, -2}, (turn * move).MultiplyPoint(Vector3::right()));
}

TEST(Matrix4x4, TextShowsRowsWithFiveDecimals) {
    EXPECT_EQ("1.00000\t0.00000\t0.00000\t2.00000\n"
              "0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n"
              "0.00000\t0.00000\t0.00000\t1.00000\n",
              Matrix4x4::Translate({2, 0, 0}).ToString());
}

namespace {
// Bit for bit, signs of zero included: world poses feed physics and navigation, so a faster
// product or TRS must not move a single rounding. (A NaN only has to stay a NaN: which operand's
// NaN an addition passes on is the compiler's choice.)
void ExpectSameBits(const Matrix4x4& expected, const Matrix4x4& actual, const char* what) {
    for (int i = 0; i < 16; ++i) {
        const float e = expected[i], a = actual[i];
        if (std::isnan(e)) {
            EXPECT_TRUE(std::isnan(a)) << what << " element " << i << ": " << a;
            // Two NaNs may differ in their bits, so the byte comparison below has to be skipped.
            continue;
        }
        // An == test would accept -0 for 0; comparing bytes does not.
        EXPECT_EQ(0, std::memcmp(&e, &a, sizeof(float))) << what << " element " << i << ": " << e << " vs " << a;
    }
}

// The plain forms: the rotation matrix with each column scaled as a whole, and the product as
// the sum over k of a(r, k) * b(k, c), left to right.
Matrix4x4 PlainTRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 m = Matrix4x4::Rotate(q);
    // The scale multiplies the whole column, including its last-row zero. A scale of -1 turns that
    // zero into -0, and an infinite or NaN scale turns it into NaN; an optimised TRS has to
    // reproduce both.
    m.SetColumn(0, m.GetColumn(0) * s.x);
    m.SetColumn(1, m.GetColumn(1) * s.y);
    m.SetColumn(2, m.GetColumn(2) * s.z);
    // Position is written in after the scaling, so it is not scaled itself, and m(3, 3) keeps the
    // value from Rotate.
    m(0, 3) = t.x;
    m(1, 3) = t.y;
    m(2, 3) = t.z;
    return m;
}

Matrix4x4 PlainProduct(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The sum starts with the first product and not with 0, because 0 + -0 is +0 and would
            // lose the sign of a sum made only of negative zeros.
            float sum = a(r, 0) * b(0, c);
            for (int k = 1; k < 4; ++k) sum = sum + a(r, k) * b(k, c);
            m(r, c) = sum;
        }
    }
    return m;
}
}  // namespace

TEST(Matrix4x4, TRSAndProductsRoundExactlyAsThePlainForms) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vector3 t;
        Quaternion q;
        Vector3 s;
    };
    // Each row aims at a place where a shortcut could round or sign differently: zero scales,
    // signed zeros, a quaternion that is not unit length, and large mixed with tiny magnitudes.
    const Case cases[] = {
        {"identity", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
        {"turned and scaled unevenly", {1.5f, -2.25f, 3.1f}, Quaternion::Euler(10, 20, 30), {2, 0.5f, 3}},
        {"mirrored: -0 in the last row", {-5, 0, 7}, Quaternion::Euler(0, 200, 45), {-1, 1, -2}},
        {"flattened", {0.1f, 0.2f, 0.3f}, Quaternion::Euler(90, 0, 0), {1, 0, 1}},
        {"negative zero position and scale", {-0.0f, -0.0f, 0}, Quaternion(-0.0f, 0, -0.0f, 1), {-0.0f, 1, 1}},
        {"unnormalised rotation", {3, 4, 5}, Quaternion(0.3f, -0.7f, 0.2f, 0.9f), {1.1f, 1.1f, 1.1f}},
        {"far away", {12345.678f, -0.001f, 98765.43f}, Quaternion::Euler(33, 277, 181), {0.01f, 100, 7}},
        {"not a number", {nan, 0, 0}, Quaternion::Euler(5, 6, 7), {1, nan, 1}},
        {"infinite", {inf, -inf, 0}, Quaternion::identity(), {inf, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameBits(PlainTRS(c.t, c.q, c.s), Matrix4x4::TRS(c.t, c.q, c.s), "TRS");
    }
    // Every pair as parent and child, plus a projection (a last row that is not 0 0 0 1).
    std::vector<Matrix4x4> matrices;
    for (const Case& c : cases) matrices.push_back(Matrix4x4::TRS(c.t, c.q, c.s));
    matrices.push_back(Matrix4x4::Perspective(60, 1.5f, 0.3f, 500));
    // Nine poses and one projection give 100 ordered pairs, each matrix with itself included. The
    // trace shows the two indices, with 9 being the projection.
    for (std::size_t i = 0; i < matrices.size(); ++i) {
        for (std::size_t j = 0; j < matrices.size(); ++j) {
            SCOPED_TRACE(std::to_string(i) + " * " + std::to_string(j));
            ExpectSameBits(PlainProduct(matrices[i], matrices[j]), matrices[i] * matrices[j], "product");
        }
    }
}
