/*
 * Checks the numeric and rotational part of MathHelper: rounding, comparing, wrapping,
 * interpolation, smoothing over time, axis and angle conversion, combining poses, and small vector
 * helpers. Expected values are worked out by hand or taken from the engine's own Quaternion and
 * Vector3, so the helpers must follow the engine's axes and signs. Ties, empty ranges and zero
 * vectors are tested beside ordinary input. Tests that read the log or draw random numbers build a
 * TestRuntime first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/math/Mathf.h"
#include "engine/testing/MathExpectations.h"
#include "framework/MathHelper.h"
#include "engine/testing/TestRuntime.h"

using engine::LogType;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

using engine::testing::ExpectNear;

TEST(MathHelper, RoundsFloatsAwayFromZeroAndDoublesToEven) {
    struct Case { float in; int places; float out; };
    const Case cases[] = {
        {2.5f, 0, 3}, {-2.5f, 0, -3}, {1.23456f, 2, 1.23f}, {1.235f, 1, 1.2f}, {-0.04f, 1, 0},
        {3e9f, 0, 3e9f},            // past the 32-bit integer range
        {123456.789f, 9, 123456.789f},  // 10^9 times the value overflows an int too
        {1e30f, 3, 1e30f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.out, MathHelper::RoundToPrecision(c.in, c.places)) << c.in << " to " << c.places;
    // The double overload sends ties to the even neighbour: 2.5 gives 2, where the float overload
    // gives 3. Changing an argument's type can therefore change the result.
    EXPECT_DOUBLE_EQ(2.0, MathHelper::RoundToPrecision(2.5, 0));
    EXPECT_DOUBLE_EQ(4.0, MathHelper::RoundToPrecision(3.5, 0));
    EXPECT_DOUBLE_EQ(1.24, MathHelper::RoundToPrecision(1.2351, 2));
    EXPECT_DOUBLE_EQ(-2.0, MathHelper::RoundToPrecision(-2.5, 0));
    ExpectNear({1.2f, -3.5f, 0}, MathHelper::RoundVector3ToPrecision({1.24f, -3.45f, 0.04f}, 1), 1e-6f);
}

TEST(MathHelper, RoundingRejectsPlacesOutOfRange) {
    // Nine places still pass for a float in the test above, so ten is the first count refused.
    EXPECT_THROW(MathHelper::RoundToPrecision(1.0f, 10), std::out_of_range);
    EXPECT_THROW(MathHelper::RoundToPrecision(1.0f, -1), std::out_of_range);
    // The double overload throws a different type, and neither of the two derives from the other,
    // so a handler for one misses the other.
    EXPECT_THROW(MathHelper::RoundToPrecision(1.0, 16), std::invalid_argument);
}

TEST(MathHelper, ComparisonsAndRanges) {
    // 1.1f - 1.0f comes out slightly above 0.1f, hence the small extra tolerance.
    EXPECT_TRUE(MathHelper::ApproxEquals(1.0f, 1.1f, 0.1f + 1e-6f));
    EXPECT_FALSE(MathHelper::ApproxEquals(1.0f, 1.2f, 0.1f));
    EXPECT_TRUE(MathHelper::ApproxEquals(Vector3(0, 0, 0), Vector3(0.3f, 0.4f, 0), 0.5f));
    // Each component differs by less than 0.49, yet the result is false, because the length of the
    // difference, 0.5, is what counts.
    EXPECT_FALSE(MathHelper::ApproxEquals(Vector2(0, 0), Vector2(0.3f, 0.4f), 0.49f));
    EXPECT_FALSE(MathHelper::IsBetween01(0));
    EXPECT_FALSE(MathHelper::IsBetween01(1));
    EXPECT_TRUE(MathHelper::IsBetween01(0.5f));
    EXPECT_TRUE(MathHelper::IsInClosedRange(2, 1, 2));
    EXPECT_FALSE(MathHelper::IsInOpenRange(2, 1, 2));
    // Zero lies on neither side, so this test and the opposite-sides test are both false for it,
    // and one cannot stand in for the negation of the other.
    EXPECT_FALSE(MathHelper::SameSideOfZero(0, 1));
    EXPECT_TRUE(MathHelper::SameSideOfZero(-1, -3));
    EXPECT_FALSE(MathHelper::OppositeSidesOfZero(0, -1));
    EXPECT_TRUE(MathHelper::OppositeSidesOfZero(2, -1));
    EXPECT_FLOAT_EQ(9, MathHelper::Square(-3));
}

TEST(MathHelper, WrapsValuesAndAngles) {
    struct Case { float val, min, max, out; };
    // The lower end belongs to the range and the upper end does not, so 720 gives 0. For 5 in 2 to
    // 4, the offset 3 leaves 1 after one width of 2, and 2 + 1 = 3.
    const Case cases[] = {{-1, 0, 360, 359}, {370, 0, 360, 10}, {720, 0, 360, 0}, {5, 2, 4, 3}, {-0.25f, 0, 1, 0.75f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.out, MathHelper::Wrap(c.val, c.min, c.max)) << c.val;
    // Integer arguments follow the same rule. A plain remainder would leave -1 here, so negative
    // offsets need a further width added.
    EXPECT_EQ(2, MathHelper::Wrap(-1, 0, 3));
    EXPECT_EQ(1, MathHelper::Wrap(7, 0, 3));
    EXPECT_EQ(-2, MathHelper::Wrap(3, -2, 3));
    EXPECT_EQ(5, MathHelper::Wrap(9, 5, 5));  // empty range: no division by zero
    EXPECT_FLOAT_EQ(0.25f, MathHelper::Wrap01(3.25f));
    // Angles end up from -180 up to, but not including, 180: 180 itself becomes -180, -190 + 360
    // is 170, and 540 comes down to 180 and then to -180.
    Vector3 wrapped = MathHelper::WrapAngles({180, -190, 540});
    EXPECT_FLOAT_EQ(-180, wrapped.x);
    EXPECT_FLOAT_EQ(170, wrapped.y);
    EXPECT_FLOAT_EQ(-180, wrapped.z);
    EXPECT_FLOAT_EQ(-90, MathHelper::WrapAngles({270, 0, 0}).x);
}

TEST(MathHelper, LinearMapsDoNotClamp) {
    // The arguments are two pairs of input and output, then the input to map. 0 maps to 10 and 1
    // to 20, so 2 carries on to 30.
    EXPECT_FLOAT_EQ(30, MathHelper::Lerp(0.0f, 10.0f, 1.0f, 20.0f, 2.0f));
    EXPECT_DOUBLE_EQ(-10, MathHelper::Lerp(0.0, 10.0, 1.0, 20.0, -2.0));
    EXPECT_FLOAT_EQ(20, MathHelper::Lerp(0.0f, 0.0f, 1000.0f, 20.0f, 1000.0f));  // the profiler's font size
    ExpectNear({4, 8, 0}, MathHelper::LerpVector3(0, {0, 0, 0}, 1, {2, 4, 0}, 2));
    EXPECT_EQ(Vector2(-1, 1), MathHelper::LerpVector2(1, {0, 0}, 3, {2, -2}, 0));
}

TEST(MathHelper, HalfLifeSmoothing) {
    EXPECT_FLOAT_EQ(10, MathHelper::LambdaApproach(0.0f, 10.0f, 0.0f, 0.016f));  // lambda 0 jumps
    // The third argument is a half-life and the fourth the time passed. One half-life closes half
    // of the gap, and two close three quarters, hence 7.5 below.
    EXPECT_FLOAT_EQ(5, MathHelper::LambdaApproach(0.0f, 10.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(7.5f, MathHelper::LambdaApproach(0.0f, 10.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(0.5f, MathHelper::LambdaDecay(1, 1));
    // This form returns the part that is lost, not the part that is left: after two half-lives 4
    // has lost 3 and 1 remains.
    EXPECT_FLOAT_EQ(3, MathHelper::LambdaDecay(4.0f, 2.0f, 4.0f));
    // Two half steps equal one whole step: frame-rate independent.
    float halves = MathHelper::LambdaApproach(MathHelper::LambdaApproach(0.0f, 10.0f, 0.3f, 0.05f), 10.0f, 0.3f, 0.05f);
    EXPECT_NEAR(MathHelper::LambdaApproach(0.0f, 10.0f, 0.3f, 0.1f), halves, 1e-5f);
    ExpectNear({5, -5, 0}, MathHelper::LambdaApproach(Vector3(0, 0, 0), Vector3(10, -10, 0), 1, 1));
    EXPECT_EQ(Vector2(5, 5), MathHelper::LambdaApproach(Vector2(0, 0), Vector2(10, 10), 1, 1));
    Quaternion turned = MathHelper::LambdaApproach(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 1, 1000);
    EXPECT_LT(Quaternion::Angle(turned, Quaternion::Euler(0, 90, 0)), 0.01f);
    // One half-life closes about 0.685 of the gap here, against 0.5 in LambdaApproach, so the two
    // cannot be swapped freely.
    EXPECT_NEAR(6.852f, MathHelper::EaseTowards(0, 10, 1, 1), 1e-3f);
    float value = 0;
    MathHelper::EaseTowardsRef(value, 10, 1, 2);
    EXPECT_GT(value, 10);  // the cheap form overshoots past ~1.46 half-lives
}

TEST(MathHelper, SpringStepReportsItsEnergyChange) {
    float pos = 1, vel = 0;
    float change = MathHelper::StepSpring(pos, vel, 4, 0, 0, 1, 0.1f);
    // a = -4; pos = 1 - 0.02; vel = -0.4.
    EXPECT_FLOAT_EQ(0.98f, pos);
    EXPECT_FLOAT_EQ(-0.4f, vel);
    // The energy is half of 4 * pos * pos + vel * vel. It is 2.0 before the step and about 2.0008
    // after it, so the reported change is a small gain.
    EXPECT_NEAR(0.5f * (4 * 0.98f * 0.98f + 0.16f) - 2.0f, change, 1e-6f);
}

TEST(MathHelper, CheckNanLogsEachBadComponent) {
    engine::testing::TestRuntime runtime;
    MathHelper::CheckNan(1.0f, "fine");
    EXPECT_TRUE(engine::Log::Captured().empty());
    MathHelper::CheckNan(std::nanf(""), "speed");
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "NaN: speed"));
    MathHelper::CheckNan(Vector3(0, engine::Mathf::Infinity, std::nanf("")), "pos");
    // Infinity is reported under the same "NaN" text, and each bad component gets a message of its
    // own.
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "NaN: vec.y: pos"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "NaN: vec.z: pos"));
    MathHelper::CheckNan(Vector2(std::nanf(""), 0));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "NaN: vec.x: "));
    // One message for speed, two for pos and one for the unlabelled vector. Finite values add
    // none.
    EXPECT_EQ(4u, engine::Log::Captured().size());
}

TEST(MathHelper, AnglesAxesAndRotations) {
    // The angle is in degrees and signed about the third argument, so left and right of forward
    // differ in sign. GetAxisAndAngle below works in radians.
    EXPECT_NEAR(90, MathHelper::GetAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 1e-3f);
    EXPECT_NEAR(-90, MathHelper::GetAngle(Vector3::forward(), Vector3::left(), Vector3::up()), 1e-3f);
    Vector3 axis;
    EXPECT_NEAR(engine::Mathf::PI / 2, MathHelper::GetAxisAndAngle({2, 0, 0}, {0, 3, 0}, axis), 1e-5f);
    ExpectNear(Vector3::forward(), axis);
    // Parallel vectors have no single rotation axis, so the angle is 0 and the axis falls back to
    // right. A zero vector and the identity rotation get the same answer below.
    EXPECT_EQ(0, MathHelper::GetAxisAndAngle({1, 0, 0}, {2, 0, 0}, axis));
    ExpectNear(Vector3::right(), axis);
    EXPECT_EQ(0, MathHelper::GetAxisAndAngle(Vector3::zero(), {2, 0, 0}, axis));  // no NaN axis
    ExpectNear(Vector3::right(), axis);
    float angle = 1;
    MathHelper::QuaternionToAxisAngleRad(Quaternion::identity(), axis, angle);
    EXPECT_FLOAT_EQ(0, angle);
    ExpectNear(Vector3::right(), axis);
    MathHelper::QuaternionToAxisAngleRad(Quaternion::AngleAxis(90, Vector3::up()), axis, angle);
    EXPECT_NEAR(engine::Mathf::PI / 2, angle, 1e-5f);
    ExpectNear(Vector3::up(), axis);
}

TEST(MathHelper, QuaternionAxesMatchTheEngineRotation) {
    Quaternion q = Quaternion::Euler(20, 70, -30);
    Vector3 right, up, forward;
    MathHelper::GetAxesFromQuaternion(q, right, up, forward);
    ExpectNear(q * Vector3::right(), right);
    ExpectNear(q * Vector3::up(), up);
    ExpectNear(q * Vector3::forward(), forward);
    // Each component is the sign of the direction measured along one box axis, which picks the
    // corner lying furthest that way.
    ExpectNear({1, -1, -1}, MathHelper::GetBoxMaxCorner(Quaternion::identity(), {1, -1, -1}));
    // Turned right by 90 degrees the box's right axis points back; zero counts as positive.
    ExpectNear({-1, 1, 1}, MathHelper::GetBoxMaxCorner(Quaternion::Euler(0, 90, 0), {0, 0, 1}));
    Quaternion relative = MathHelper::GetRelativeQuaternion(Quaternion::Euler(0, 30, 0), Quaternion::Euler(0, 100, 0));
    // A quaternion and its negative describe the same rotation, so the angle between the two is
    // checked, not their components.
    EXPECT_LT(Quaternion::Angle(relative, Quaternion::Euler(0, 70, 0)), 0.01f);
}

TEST(MathHelper, RotatesVectorsAndCombinesTransforms) {
    float quarter = engine::Mathf::PI / 2;
    // Positive angles turn clockwise seen from the axis tip, as the engine's rotations do.
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(),
               MathHelper::RotateVector3(Vector3::forward(), Vector3::up(), quarter));
    // In 2D a positive angle turns x towards y.
    EXPECT_EQ(Vector2(0, 1), MathHelper::RotateVector2({1, 0}, quarter));
    // A quarter turn swaps the extents, and they stay positive.
    EXPECT_EQ(Vector2(2, 1), MathHelper::RotateExtents2({1, 2}, quarter));
    Vector3 pos;
    Quaternion rot;
    MathHelper::CombineTransforms({1, 0, 0}, Quaternion::Euler(0, 90, 0), {0, 0, 2}, Quaternion::Euler(0, 90, 0), pos, rot);
    // The child offset {0, 0, 2} is turned by the parent's yaw into {2, 0, 0} before the parent's
    // position is added, and the two yaws add up to 180.
    ExpectNear({3, 0, 0}, pos);
    EXPECT_LT(Quaternion::Angle(rot, Quaternion::Euler(0, 180, 0)), 0.01f);
    Vector3 invPos;
    Quaternion invRot;
    MathHelper::InvertTransform(pos, rot, invPos, invRot);
    Vector3 back;
    Quaternion none;
    MathHelper::CombineTransforms(pos, rot, invPos, invRot, back, none);
    // A pose combined with its inverse must lead back to the origin. Inverting only the signs of
    // the position would not do, since the inverse offset also has to be turned.
    ExpectNear(Vector3::zero(), back);
}

TEST(MathHelper, VectorHelpers) {
    // Projecting keeps the part along the normal and clipping keeps the rest, so the two results
    // add up to {2, 3, 4}.
    ExpectNear({0, 3, 0}, MathHelper::ProjectVector3({2, 3, 4}, Vector3::up()));
    ExpectNear({2, 0, 4}, MathHelper::ClipVector3({2, 3, 4}, Vector3::up()));
    EXPECT_EQ(Vector2(2, 0), MathHelper::ProjectVector2({2, 3}, {1, 0}));
    EXPECT_EQ(Vector2(0, 3), MathHelper::ClipVector2({2, 3}, {1, 0}));
    EXPECT_FLOAT_EQ(1, MathHelper::Vector2Cross({1, 0}, {0, 1}));
    EXPECT_EQ(Vector2(-2, 1), MathHelper::Vector2Perp({1, 2}));
    ExpectNear(Vector3::Cross({1, 2, 3}, Vector3::Cross({4, 5, 6}, {7, 8, 9})),
               MathHelper::TripleProduct({1, 2, 3}, {4, 5, 6}, {7, 8, 9}), 1e-3f);
    // The three axes are in the list because a helper that crossed its input with one fixed axis
    // would get zero for an input parallel to it.
    const Vector3 inputs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -2, 5}, {-1, 4, 0.5f}};
    for (const Vector3& a : inputs) {
        Vector3 perpendicular = MathHelper::GeneratePerpVector3(a);
        EXPECT_NEAR(1, perpendicular.magnitude(), 1e-5f);
        EXPECT_NEAR(0, Vector3::Dot(perpendicular, a), 1e-5f);
    }
    // Nothing is perpendicular to a zero vector in a useful way, so zero comes back; callers that
    // need a unit vector must check for it.
    EXPECT_EQ(Vector3::zero(), MathHelper::GeneratePerpVector3(Vector3::zero()));
    EXPECT_EQ(Vector3::zero(), MathHelper::GetUphillVector(Vector3::up()));
    Vector3 slope = Vector3(1, 1, 0).normalized();
    // The normal leans towards +x, so the ground rises towards -x. Level ground, tested above, has
    // no uphill direction and gives zero.
    Vector3 uphill = MathHelper::GetUphillVector(slope);
    EXPECT_NEAR(0, Vector3::Dot(uphill, slope), 1e-5f);
    EXPECT_GT(uphill.y, 0);
    EXPECT_LT(uphill.x, 0);
    // Each product counts by its absolute value: 1 * 1 + 2 * 0 + 3 * 2 = 7.
    EXPECT_FLOAT_EQ(7, MathHelper::ExtentInDirection(Vector3(1, 2, 3), Vector3(-1, 0, 2)));
    EXPECT_FLOAT_EQ(5, MathHelper::ExtentInDirection(Vector2(1, 2), Vector2(1, -2)));
}

TEST(MathHelper, RandomOnUnitCircleFollowsTheSharedStream) {
    engine::testing::TestRuntime runtime;
    Vector3 first = MathHelper::RandomOnUnitCircle();
    EXPECT_NEAR(1, first.magnitude(), 1e-5f);
    EXPECT_EQ(0, first.z);
    // The reset takes the shared random stream back to its start, so the next draw repeats the
    // first one. A further draw between the reset and the check would break the match.
    engine::Statics::ResetAll();
    EXPECT_EQ(first, MathHelper::RandomOnUnitCircle());
}
