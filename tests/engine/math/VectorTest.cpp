/*
 * Pins the numeric rules of the vector types: the cut-offs for normalising and equality, angles in
 * degrees with a left-handed sign, clamping, text formats and conversions between two, three and
 * four components. Vector3 results mostly go through ExpectNear, which checks axis by axis, while
 * the Vector2, Vector4 and conversion tests use EXPECT_EQ and so depend on those types' own
 * operator==. Larger tests walk a table of cases. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/testing/MathExpectations.h"

using namespace engine;

namespace {

// Checks each axis by itself instead of using operator==, so a failure shows which component is
// off and the caller chooses the tolerance. The tolerance bounds each axis, not the length of the
// difference.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace

TEST(Vector3, NormalisingBelowTheThresholdGivesZero) {
    struct Case { Vector3 v; Vector3 expected; };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0.000009f, 0, 0}, {0, 0, 0}},   // just under 1e-5: treated as no direction
        {{0.00002f, 0, 0}, {1, 0, 0}},    // just over: a real direction
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Both forms must agree on each row. {3, 0, 4} has length 5, so it becomes {0.6, 0, 0.8}.
        ExpectNear(c.expected, c.v.normalized(), 1e-5f);
        // Normalize() changes its object in place and c is const, so it works on a copy.
        Vector3 v = c.v;
        v.Normalize();
        ExpectNear(c.expected, v, 1e-5f);
    }
}

TEST(Vector3, EqualityIsApproximate) {
    // A difference of about 1e-6 counts as equal and one of about 1e-4 does not, so the cut-off
    // lies between the two.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000001f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.0001f, 2, 3));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.0001f, 2, 3));
}

TEST(Vector3, AnglesAreInDegrees) {
    struct Case { Vector3 from, to; float angle; };
    // The inputs need not be unit length. For right and {1, 1, 0} the dot product is 1 and the
    // lengths are 1 and 1.414, so the cosine is 0.707 and the angle 45.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), 90},
        {Vector3::right(), Vector3::left(), 180},
        {Vector3::forward(), Vector3::forward() * 5, 0},
        {Vector3::right(), {1, 1, 0}, 45},
        {Vector3::zero(), Vector3::up(), 0},  // no direction: 0, not NaN
    };
    for (const auto& c : cases) EXPECT_NEAR(c.angle, Vector3::Angle(c.from, c.to), 1e-3f);
    // Forward to right turns clockwise seen from above (left-handed): positive about up.
    EXPECT_NEAR(90, Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 1e-3f);
    // Turning the other way flips the sign, and so does turning the same way about the opposite
    // axis.
    EXPECT_NEAR(-90, Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), 1e-3f);
    EXPECT_NEAR(-90, Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), 1e-3f);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    // The order of the arguments matters: swapping them negates the result.
    ExpectNear(Vector3::forward(), Vector3::Cross(Vector3::right(), Vector3::up()));
    ExpectNear(Vector3::right(), Vector3::Cross(Vector3::up(), Vector3::forward()));
    EXPECT_FLOAT_EQ(32, Vector3::Dot({1, 2, 3}, {4, 5, 6}));
}

TEST(Vector3, LerpClampsAndLerpUnclampedDoesNot) {
    Vector3 a{0, 0, 0}, b{10, 20, 30};
    ExpectNear({5, 10, 15}, Vector3::Lerp(a, b, 0.5f));
    // Lerp limits the fraction to 0..1, so 2 gives b and -1 gives a. LerpUnclamped goes on past b:
    // twice {10, 20, 30}.
    ExpectNear(b, Vector3::Lerp(a, b, 2.0f));
    ExpectNear(a, Vector3::Lerp(a, b, -1.0f));
    ExpectNear({20, 40, 60}, Vector3::LerpUnclamped(a, b, 2.0f));
}

TEST(Vector3, MoveTowardsStopsAtTheTarget) {
    ExpectNear({1, 0, 0}, Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 1));
    // Only 0.5 is left to go, less than the step of 1, so the result is the target itself and not
    // 10.5.
    ExpectNear({10, 0, 0}, Vector3::MoveTowards({9.5f, 0, 0}, {10, 0, 0}, 1));
    ExpectNear({-1, 0, 0}, Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, -1));  // negative moves away
}

TEST(Vector3, ProjectionsAndReflection) {
    // The length of the second vector drops out: the dot product 10 over the squared length 25 is
    // 0.4, and 0.4 times 5 is 2.
    ExpectNear({2, 0, 0}, Vector3::Project({2, 3, 0}, {5, 0, 0}));
    // A zero vector to project on gives zero instead of a division by zero.
    ExpectNear({0, 0, 0}, Vector3::Project({2, 3, 0}, Vector3::zero()));
    ExpectNear({2, 0, 4}, Vector3::ProjectOnPlane({2, 3, 4}, Vector3::up()));
    // v - 2(v.n)n: the dot product is -1, so y goes from -1 to -1 + 2 = 1.
    ExpectNear({1, 1, 0}, Vector3::Reflect({1, -1, 0}, Vector3::up()));
    ExpectNear({0, 3, 0}, Vector3::ClampMagnitude({0, 5, 0}, 3));
    ExpectNear({0, 2, 0}, Vector3::ClampMagnitude({0, 2, 0}, 3));
    ExpectNear({4, 10, 18}, Vector3::Scale({1, 2, 3}, {4, 5, 6}));
    ExpectNear({1, 2, 1}, Vector3::Min({1, 5, 1}, {3, 2, 3}));
    ExpectNear({3, 5, 3}, Vector3::Max({1, 5, 1}, {3, 2, 3}));
}

TEST(Vector3, SmoothDampApproachesWithoutOvershoot) {
    // SmoothDamp updates velocity through the reference, so the same variable must be passed on
    // each step; a fresh one would lose the motion built up so far.
    Vector3 position{0, 0, 0}, velocity;
    Vector3 target{10, 0, 0};
    float previous = 0;
    for (int i = 0; i < 200; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(position.x, 10.0f);
        // Together with the check above, this allows only a steady approach: never past 10 and
        // never backwards. The 200 steps of 0.02 make 4 seconds, many times the smoothing time of
        // 0.3.
        ASSERT_GE(position.x, previous);
        previous = position.x;
    }
    EXPECT_NEAR(10, position.x, 0.01f);
    // The speed limit holds.
    Vector3 fast, fastVelocity;
    // Covering 100 units in roughly 0.1 s would need a speed far above 2, so here the limit
    // decides the result.
    fast = Vector3::SmoothDamp(fast, {100, 0, 0}, fastVelocity, 0.1f, 2.0f, 0.1f);
    EXPECT_LE(fastVelocity.magnitude(), 2.0f + 1e-4f);
}

TEST(Vector3, IndexesComponents) {
    Vector3 v{1, 2, 3};
    // The index operator returns a reference, so this write must show up in z below.
    v[2] = 7;
    EXPECT_FLOAT_EQ(1, v[0]);
    EXPECT_FLOAT_EQ(2, v[1]);
    EXPECT_FLOAT_EQ(7, v.z);
}

TEST(VectorText, UsesOneDecimalByDefaultAndTheGivenFormat) {
    struct Case { std::string actual, expected; };
    // F2 fixes two decimals, N0 rounds to whole numbers and groups thousands, and G leaves out
    // trailing zeros.
    const Case cases[] = {
        {Vector3(1, 0, 0).ToString(), "(1.0, 0.0, 0.0)"},
        {Vector3(-1.25f, 2.5f, 0.04f).ToString(), "(-1.3, 2.5, 0.0)"},  // exact ties away from zero
        {Vector3(-0.04f, 0, 0).ToString(), "(0.0, 0.0, 0.0)"},           // no "-0.0"
        {Vector3(1.2345f, 0, 1000).ToString("F2"), "(1.23, 0.00, 1000.00)"},
        {Vector3(1234.5f, 0, 0).ToString("N0"), "(1,235, 0, 0)"},
        {Vector2(0.5f, 3).ToString(), "(0.5, 3.0)"},
        {Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)"},
        {Vector3(0.1f, 2, 0).ToString("G"), "(0.1, 2, 0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(Vector2, SharesTheVectorRules) {
    EXPECT_EQ(Vector2::zero(), Vector2(0.000005f, 0).normalized());
    EXPECT_NEAR(90, Vector2::Angle(Vector2::right(), Vector2::up()), 1e-3f);
    // In two dimensions there is no axis argument: counter-clockwise, from right to up, is
    // positive.
    EXPECT_NEAR(90, Vector2::SignedAngle(Vector2::right(), Vector2::up()), 1e-3f);
    EXPECT_NEAR(-90, Vector2::SignedAngle(Vector2::up(), Vector2::right()), 1e-3f);
    EXPECT_EQ(Vector2(1, 1), Vector2::Lerp({0, 0}, {1, 1}, 3));
    EXPECT_EQ(Vector2(0.5f, 0), Vector2::MoveTowards({0, 0}, {1, 0}, 0.5f));
    // Vector times vector multiplies per component, 1 * 3 and 2 * 4; it is not a dot product.
    EXPECT_EQ(Vector2(3, 8), Vector2(1, 2) * Vector2(3, 4));
}

TEST(VectorConversions, DropOrZeroTheExtraComponents) {
    // The form with = compiles only while the conversions are implicit. Widening fills with 0, w
    // included, and narrowing drops the last components.
    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(Vector3(1, 2, 0), fromTwo);
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(Vector2(1, 2), fromThree);
    Vector4 fromVector3 = Vector3(1, 2, 3);
    EXPECT_EQ(Vector4(1, 2, 3, 0), fromVector3);
    Vector3 fromFour = Vector4(1, 2, 3, 4);
    EXPECT_EQ(Vector3(1, 2, 3), fromFour);
    Vector2 twoFromFour = Vector4(1, 2, 3, 4);
    EXPECT_EQ(Vector2(1, 2), twoFromFour);
}

TEST(Vector4, NormalisesAndProjects) {
    EXPECT_EQ(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 5).normalized());
    // A length of 1e-6 is too short to count as a direction, as with the smaller vectors.
    EXPECT_EQ(Vector4::zero(), Vector4(0, 0, 0, 0.000001f).normalized());
    EXPECT_EQ(Vector4(2, 0, 0, 0), Vector4::Project({2, 3, 0, 1}, {1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(30, Vector4::Dot({1, 2, 3, 4}, {1, 2, 3, 4}));
}
