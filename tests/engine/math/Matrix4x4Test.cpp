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
        ExpectIdentity(m * m.inverse());
        ExpectIdentity(m.inverse() * m);
        Vector3 p{3, -1, 4};
        ExpectNear(p, m.inverse().MultiplyPoint(m.MultiplyPoint(p)));
        EXPECT_NEAR(c.s.x * c.s.y * c.s.z, m.determinant(), 1e-3f);
    }
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_FLOAT_EQ(0, flat.determinant());
    EXPECT_EQ(Matrix4x4::zero(), flat.inverse());
}

TEST(Matrix4x4, ProjectionsMapTheirVolumeToClipSpace) {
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
    ExpectNear({0, 0, -9}, m.MultiplyPoint(Vector3::forward()));
    Matrix4x4 side = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::up());
    ExpectNear(Vector3::right(), side.MultiplyVector(Vector3::forward()));
}

TEST(Matrix4x4, StoresColumnsInOrder) {
    Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(Vector4(1, 2, 3, 1), m.GetColumn(3));
    EXPECT_EQ(Vector4(0, 0, 0, 1), m.GetRow(3));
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
