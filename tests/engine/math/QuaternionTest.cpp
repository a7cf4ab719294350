/*
 * Checks rotations mainly by what they do: a quaternion is built from angles, an axis or
 * directions, then applied to a vector or compared with another by the angle between them. That
 * keeps most tests independent of how a rotation is stored. The last test is the exception and
 * compares raw bytes, since the direct Euler conversion has to match three composed axis turns
 * exactly.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/testing/MathExpectations.h"

using namespace engine;

namespace {

using engine::testing::ExpectNear;

// Compares by angle, in degrees, because q and -q have different components yet describe the same
// rotation.
bool SameRotation(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b) < 0.01f; }

}  // namespace

TEST(Quaternion, EulerTurnsAboutEachAxisInDegrees) {
    struct Case { Vector3 euler; Vector3 input; Vector3 expected; };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
    };
    for (const auto& c : cases) ExpectNear(c.expected, Quaternion::Euler(c.euler) * c.input);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Vector3 euler{30, 40, 50};
    // The rightmost factor acts first, so a vector meets the 50 degree z turn, then the 30 degree
    // x turn, then the 40 degree y turn.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(30, Vector3::right()) *
                          Quaternion::AngleAxis(50, Vector3::forward());
    EXPECT_TRUE(SameRotation(composed, Quaternion::Euler(euler)));
}

TEST(Quaternion, EulerAnglesRoundTripInto0To360) {
    struct Case { Vector3 in; Vector3 out; };
    // Angles come back between 0 and 360, so -10 returns as 350 and 370 as 10. The pitches all
    // stay within 90 degrees of level, because a steeper one can read back as a different triple
    // for the same rotation.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 300, 200}, {45, 300, 200}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) ExpectNear(c.out, Quaternion::Euler(c.in).eulerAngles(), 1e-2f);
}

TEST(Quaternion, EulerAnglesSurviveGimbalLock) {
    // At a pitch of 90 degrees only yaw and roll together are known; the rotation must survive.
    Quaternion q = Quaternion::Euler(90, 30, 20);
    Vector3 euler = q.eulerAngles();
    EXPECT_NEAR(90, euler.x, 0.1f);
    // The triple itself may differ from (90, 30, 20), so the rotations are compared instead.
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(euler)));
}

TEST(Quaternion, LookRotationFacesTheDirectionWithUpKept) {
    // The directions are deliberately not all unit length; LookRotation has to cope with that.
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
    for (const auto& d : directions) {
        Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(d.normalized(), q * Vector3::forward());
        EXPECT_NEAR(0, (q * Vector3::right()).y, 1e-4f);  // no roll
        // A level right vector alone would also fit an upside-down result, so up must point
        // upwards as well.
        EXPECT_GT((q * Vector3::up()).y, 0);
    }
    ExpectNear({0, 90, 0}, Quaternion::LookRotation(Vector3::right()).eulerAngles(), 1e-2f);
}

TEST(Quaternion, LookRotationHandlesDegenerateInput) {
    // A zero direction gives nothing to face, and the result falls back to identity.
    EXPECT_EQ(Quaternion::identity(), Quaternion::LookRotation(Vector3::zero()));
    // Looking straight up with the default up vector still faces up.
    ExpectNear(Vector3::up(), Quaternion::LookRotation(Vector3::up()) * Vector3::forward());
}

TEST(Quaternion, FromToRotationTurnsOneDirectionOntoAnother) {
    struct Case { Vector3 from, to; };
    const Case cases[] = {
        {Vector3::right(), Vector3::up()},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {Vector3::forward(), Vector3::back()},  // opposite: any perpendicular axis will do
        {Vector3::up(), Vector3::up()},
    };
    // A rotation keeps lengths, so both sides are normalised before they are compared.
    for (const auto& c : cases)
        ExpectNear(c.to.normalized(), Quaternion::FromToRotation(c.from, c.to) * c.from.normalized());
}

TEST(Quaternion, AngleAxisAndBack) {
    // The axis has length 2 and must be normalised, or the quaternion would not be of unit length.
    Quaternion q = Quaternion::AngleAxis(120, {0, 2, 0});
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(120, angle, 1e-3f);
    ExpectNear(Vector3::up(), axis);
    // No turn means no real axis, so right is reported by convention. Both variables still hold
    // the earlier answer, which shows that they are overwritten.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_NEAR(0, angle, 1e-3f);
    ExpectNear(Vector3::right(), axis);
    EXPECT_EQ(Quaternion::identity(), Quaternion::AngleAxis(45, Vector3::zero()));
}

TEST(Quaternion, InverseUndoesARotation) {
    Quaternion q = Quaternion::Euler(15, 70, -40);
    Vector3 p{1, 2, 3};
    ExpectNear(p, Quaternion::Inverse(q) * (q * p));
    EXPECT_TRUE(SameRotation(Quaternion::identity(), q * Quaternion::Inverse(q)));
}

TEST(Quaternion, InterpolationTakesTheShortWayAndClamps) {
    // These two yaws are 20 degrees apart through 0, so halfway is 0; the long way round would
    // give 180.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    EXPECT_TRUE(SameRotation(Quaternion::identity(), Quaternion::Slerp(a, b, 0.5f)));
    EXPECT_TRUE(SameRotation(Quaternion::identity(), Quaternion::Lerp(a, b, 0.5f)));
    // Slerp holds t = 3 to 1 and stops at b. The unclamped form below carries on past the end: 1.5
    // * 90 = 135.
    EXPECT_TRUE(SameRotation(b, Quaternion::Slerp(a, b, 3)));
    Quaternion c = Quaternion::Euler(0, 0, 0), d = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 30, 0), Quaternion::Slerp(c, d, 1.0f / 3.0f)));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 135, 0), Quaternion::SlerpUnclamped(c, d, 1.5f)));
}

TEST(Quaternion, RotateTowardsIsLimitedByDegrees) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    // A limit of 30 covers a third of the 90 degree gap; a limit of 200 exceeds the gap and must
    // stop at the target.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 30, 0), Quaternion::RotateTowards(from, to, 30)));
    EXPECT_TRUE(SameRotation(to, Quaternion::RotateTowards(from, to, 200)));
    EXPECT_NEAR(90, Quaternion::Angle(from, to), 1e-2f);
}

TEST(Quaternion, EqualityAndTextForms) {
    EXPECT_TRUE(Quaternion::Euler(0, 0, 0) == Quaternion::identity());
    // One degree of yaw leaves w at about 0.99996, so equality has to be tight enough to tell that
    // from 1.
    EXPECT_FALSE(Quaternion::Euler(0, 1, 0) == Quaternion::identity());
    EXPECT_EQ("(0.0, 0.0, 0.0, 1.0)", Quaternion::identity().ToString());
    EXPECT_EQ("(0.000, 0.707, 0.000, 0.707)", Quaternion::Euler(0, 90, 0).ToString("F3"));
    // A zero quaternion has no length to divide by, so identity is returned.
    EXPECT_EQ(Quaternion::identity(), Quaternion::Normalize({0, 0, 0, 0}));
}

TEST(Quaternion, EulerIsExactlyTheThreeAxisTurnsComposed) {
    // Animation channels turn Euler angles into rotations for every posed part each frame; the
    // quick form must round exactly as the three AngleAxis turns do.
    const float angles[] = {0.0f, -0.0f, 1.0f, -8.0f, 10.0f, 45.0f, 90.0f, -90.0f, 179.99f, 180.0f, 270.5f, 360.0f, -725.25f, 1e-7f, 12345.6f};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                const Quaternion expected = Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
                                            Quaternion::AngleAxis(z, Vector3::forward());
                const Quaternion actual = Quaternion::Euler(x, y, z);
                // ASSERT stops at the first mismatch, which avoids a flood of failures when one
                // rounding step changes.
                ASSERT_EQ(0, std::memcmp(&expected, &actual, sizeof(Quaternion))) << x << ", " << y << ", " << z;
            }
        }
    }
}
