/*
 * Checks the geometric part of MathHelper: boxes and planes carried through matrices, poses and
 * engine transforms, closest points on lines and segments, quadratics and linear systems, and the
 * circle and speed of a turn. Many tests map a value forward and back again, or compare it with a
 * result worked out by hand. Degenerate input such as parallel lines, zero-length segments and
 * singular systems has fixed results, which are pinned as well. Tests that need a scene object
 * build a TestRuntime before creating it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "framework/MathHelper.h"
#include "framework/SimpleTransform.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::Plane;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

using engine::testing::ExpectNear;

void ExpectSamePlane(const Plane& expected, const Plane& actual) {
    // Normal and distance are compared separately, so a plane with both negated fails: it holds
    // the same points but faces the other way.
    ExpectNear(expected.normal(), actual.normal());
    EXPECT_NEAR(expected.distance(), actual.distance(), 1e-4f);
}

}  // namespace

TEST(MathHelperBounds, ExtentsFollowTheRotationAndScale) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    // Extents are half sizes and stay positive. A quarter turn about y swaps x and z, so {1, 2, 3}
    // becomes {3, 2, 1}; the position used in the next lines has no effect on them.
    ExpectNear({3, 2, 1}, MathHelper::TransformExtents(Matrix4x4::Rotate(yaw), {1, 2, 3}));
    ExpectNear({3, 2, 1}, MathHelper::TransformExtents(SimpleTransform({5, 0, 0}, yaw), {1, 2, 3}));
    ExpectNear({1, 2, 3}, MathHelper::InverseTransformExtents(SimpleTransform({5, 0, 0}, yaw), {3, 2, 1}));
    // 45 degrees: the unit box's shadow grows by sqrt 2 on x and z.
    Vector3 diagonal = MathHelper::TransformExtents(Matrix4x4::Rotate(Quaternion::Euler(0, 45, 0)), {1, 1, 1});
    ExpectNear({std::sqrt(2.0f), 1, std::sqrt(2.0f)}, diagonal);
    ExpectNear({2, 6, 1}, MathHelper::TransformExtents(Matrix4x4::Scale({2, 3, 1}), {1, 2, 1}));
    // Bounds takes a centre and a full size, so {2, 4, 6} means extents {1, 2, 3}. The yaw turns
    // the centre {0, 0, 1} into {1, 0, 0}, and adding {1, 2, 3} gives {2, 2, 3}.
    Bounds moved = MathHelper::TransformBounds(Matrix4x4::TRS({1, 2, 3}, yaw, Vector3::one()), Bounds({0, 0, 1}, {2, 4, 6}));
    ExpectNear({2, 2, 3}, moved.center());
    ExpectNear({3, 2, 1}, moved.extents());
    SimpleTransform simple({1, 2, 3}, yaw);
    Bounds there = MathHelper::TransformBounds(simple, Bounds({0, 0, 1}, {2, 4, 6}));
    ExpectNear({2, 2, 3}, there.center());
    // The round trip is exact only because a quarter turn keeps the box aligned with the axes. At
    // 45 degrees the forward step alone already enlarges it, as shown above.
    Bounds back = MathHelper::InverseTransformBounds(simple, there);
    ExpectNear({0, 0, 1}, back.center());
    ExpectNear({1, 2, 3}, back.extents());
}

TEST(MathHelperBounds, EngineTransformFormsMatchTheMatrixForms) {
    engine::testing::TestRuntime runtime;
    engine::Transform& tm = engine::SceneObject::Create("box")->transform();
    tm.position({4, 0, -1});
    tm.rotation(Quaternion::Euler(0, 90, 0));
    Bounds local({0, 0, 1}, {2, 4, 6});
    Bounds world = MathHelper::TransformBounds(tm, local);
    // The local centre {0, 0, 1} turns into {1, 0, 0}, and the position {4, 0, -1} is added.
    ExpectNear({5, 0, -1}, world.center());
    ExpectNear({3, 2, 1}, world.extents());
    ExpectNear({3, 2, 1}, MathHelper::TransformExtents(tm, {1, 2, 3}));
    Bounds back = MathHelper::InverseTransformBounds(tm, world);
    ExpectNear(local.center(), back.center());
    ExpectNear(local.extents(), back.extents());
}

TEST(MathHelperPlanes, IdentityLeavesEveryPlaneUnchanged) {
    const Plane planes[] = {Plane(Vector3::up(), 2.0f), Plane(Vector3(1, 2, -3), Vector3(4, -1, 7)),
                            Plane(Vector3::back(), -5.0f), Plane(Vector3::right(), 0.0f)};
    for (const Plane& plane : planes) {
        ExpectSamePlane(plane, MathHelper::TransformPlane(Matrix4x4::identity(), plane));
        // A null transform stands for the identity, in this direction and in the inverse one.
        ExpectSamePlane(plane, MathHelper::TransformPlane(nullptr, plane));
        ExpectSamePlane(plane, MathHelper::InverseTransformPlane(nullptr, plane));
    }
}

TEST(MathHelperPlanes, MappedPlanesKeepTheirMappedPoints) {
    // A plane through p with normal n, mapped by M, must contain M p and stay perpendicular to
    // every mapped in-plane direction, scale included.
    struct Case { Vector3 position; Vector3 euler; Vector3 scale; };
    const Case cases[] = {
        {{0, 3, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, -2, 5}, {30, 60, 10}, {1, 1, 1}},
        {{1, -2, 5}, {0, 45, 0}, {2, 1, 0.5f}},
    };
    Vector3 normal = Vector3(1, 2, 0.5f).normalized();
    Vector3 point{2, 1, -1};
    Plane plane(normal, point);
    // A cross product with the normal is perpendicular to it and so lies in the plane. It is not
    // zero here, because the normal is not parallel to up.
    Vector3 inPlane = Vector3::Cross(normal, Vector3::up()).normalized();
    for (const Case& c : cases) {
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        Plane mapped = MathHelper::TransformPlane(m, plane);
        // Scaling changes a normal's length, so the result must be brought back to length 1, or
        // the distances measured below would be scaled too.
        EXPECT_NEAR(1, mapped.normal().magnitude(), 1e-5f);
        EXPECT_NEAR(0, mapped.GetDistanceToPoint(m.MultiplyPoint3x4(point)), 1e-4f);
        // The first point alone would accept a plane that passes through it at the wrong tilt.
        // This second point catches that, above all with the uneven scale {2, 1, 0.5}, where a
        // normal cannot be mapped like an ordinary direction.
        EXPECT_NEAR(0, mapped.GetDistanceToPoint(m.MultiplyPoint3x4(point + inPlane * 3)), 1e-4f);
        Plane back = MathHelper::TransformPlane(m.inverse(), mapped);
        ExpectSamePlane(plane, back);
    }
    // Moving a floor up by 3 puts it at y = 3.
    Plane floor(Vector3::up(), 0.0f);
    // Points on a plane satisfy dot(normal, p) + distance = 0, so a floor at y = 3 has distance
    // -3, not 3.
    ExpectSamePlane(Plane(Vector3::up(), -3.0f), MathHelper::TransformPlane(Matrix4x4::Translate({0, 3, 0}), floor));
}

TEST(MathHelperPlanes, EngineTransformFormsMapBothWays) {
    engine::testing::TestRuntime runtime;
    engine::Transform& tm = engine::SceneObject::Create("mirror")->transform();
    tm.position({0, 2, 0});
    tm.rotation(Quaternion::Euler(90, 0, 0));
    Plane local(Vector3::forward(), 0.0f);  // local z = 0
    Plane world = MathHelper::TransformPlane(&tm, local);
    ExpectNear(Vector3::down(), world.normal());
    // Pitching by 90 degrees turns the wall z = 0 into a level plane through the object's position
    // at y = 2, and this point also has y = 2.
    EXPECT_NEAR(0, world.GetDistanceToPoint({7, 2, -3}), 1e-4f);
    ExpectSamePlane(local, MathHelper::InverseTransformPlane(&tm, world));
}

TEST(MathHelperLines, ClosestPointOnASegment) {
    Vector3 s{0, 0, 0}, e{10, 0, 0};
    struct Case { Vector3 point; Vector3 closest; };
    const Case cases[] = {
        {{-5, 3, 0}, s},        // behind the start
        {{15, -1, 0}, e},       // beyond the end
        {{4, 7, 2}, {4, 0, 0}},
    };
    for (const Case& c : cases) ExpectNear(c.closest, MathHelper::ClosestPointOnLineSegment(c.point, s, e));
    // With both ends equal there is no direction to project on, so the shared end comes back.
    ExpectNear(s, MathHelper::ClosestPointOnLineSegment({3, 3, 3}, s, s));  // zero length
    EXPECT_EQ(Vector2(2, 0), MathHelper::ClosestPointOnLineSegment2D({2, 5}, {0, 0}, {4, 0}));
    EXPECT_EQ(Vector2(4, 0), MathHelper::ClosestPointOnLineSegment2D({9, 5}, {0, 0}, {4, 0}));
}

TEST(MathHelperLines, ClosestPointsOnLinesAndOnALine) {
    // Starting from 9 shows that the outputs are written even when the call returns false, since
    // they are then expected to be 0.
    float a = 9, b = 9;
    EXPECT_TRUE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}, a, b));
    EXPECT_NEAR(0, a, 1e-6f);
    EXPECT_NEAR(-1, b, 1e-6f);
    // The results count direction vectors, not units of length. From {3, 5, -2} one step of {0, 0,
    // 2} reaches z = 0, so b is 1 although the distance covered is 2.
    EXPECT_TRUE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {3, 5, -2}, {0, 0, 2}, a, b));
    EXPECT_NEAR(3, a, 1e-5f);
    EXPECT_NEAR(1, b, 1e-5f);
    EXPECT_FALSE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, a, b));  // parallel
    EXPECT_EQ(0, a);
    EXPECT_EQ(0, b);
    EXPECT_FALSE(MathHelper::ClosestPointOnLines({0, 0, 0}, Vector3::zero(), {0, 1, 0}, {1, 0, 0}, a, b));
    float coeff = 9;
    // The offset {4, 5, 0} dotted with {2, 0, 0} is 8, and dividing by the squared length 4 gives
    // 2.
    EXPECT_TRUE(MathHelper::ClosestPointOnLine({5, 5, 0}, {1, 0, 0}, {2, 0, 0}, coeff));
    EXPECT_FLOAT_EQ(2, coeff);
    EXPECT_FALSE(MathHelper::ClosestPointOnLine({5, 5, 0}, {1, 0, 0}, Vector3::zero(), coeff));
    EXPECT_EQ(0, coeff);
}

TEST(MathHelperEquations, SolvesQuadratics) {
    struct Case { float a, b, c; bool solved; float r1, r2; };
    // The root with the minus sign before the square root comes first. For -1, 0, 4 that is (0 -
    // 4) / -2 = 2, so callers cannot take r1 as the smaller root unless a is positive. Unsolved
    // cases set both roots to 0.
    const Case cases[] = {
        {1, -3, 2, true, 1, 2},
        {2, 0, -8, true, -2, 2},
        {1, 2, 1, true, -1, -1},   // one double root
        {1, 0, 1, false, 0, 0},    // no real root
        {0, 1, 1, false, 0, 0},    // not quadratic, and not solved as a line
        {-1, 0, 4, true, 2, -2},   // a < 0 swaps the order
    };
    for (const Case& c : cases) {
        float r1 = 9, r2 = 9;
        EXPECT_EQ(c.solved, MathHelper::SolveQuadratic(c.a, c.b, c.c, r1, r2));
        EXPECT_FLOAT_EQ(c.r1, r1);
        EXPECT_FLOAT_EQ(c.r2, r2);
    }
}

TEST(MathHelperEquations, SolverHandlesPivotingAndSingularSystems) {
    MathHelper::SimEqSolver solver;
    // Each row holds the coefficients and then the right-hand side: 2x + y = 5 and x + 3y = 10.
    const std::vector<float>* two = solver.Solve({{2, 1, 5}, {1, 3, 10}});
    ASSERT_NE(nullptr, two);
    EXPECT_NEAR(1, (*two)[0], 1e-5f);
    EXPECT_NEAR(3, (*two)[1], 1e-5f);
    // A zero on the diagonal needs row and column swaps: x = 1, y = 2, z = 3.
    const std::vector<float>* three = solver.Solve({{0, 2, 1, 7}, {1, 0, 0, 1}, {3, 1, 0, 5}});
    ASSERT_NE(nullptr, three);
    // Column swaps must be undone in the answer, which comes back in the order of the unknowns:
    // the first row checks as 2 * 2 + 3 = 7.
    EXPECT_NEAR(1, (*three)[0], 1e-5f);
    EXPECT_NEAR(2, (*three)[1], 1e-5f);
    EXPECT_NEAR(3, (*three)[2], 1e-5f);
    // The second row is twice the first, so there is no single solution, and null says so.
    EXPECT_EQ(nullptr, solver.Solve({{1, 2, 3}, {2, 4, 6}}));
    // The solution is the solver's own array, reused by the next call.
    const std::vector<float>* again = solver.Solve({{1, 0, 4}, {0, 1, 5}});
    // The pointer called two now sees the newest values, so a caller must copy a result before
    // solving again.
    EXPECT_EQ(two, again);
    EXPECT_FLOAT_EQ(4, (*again)[0]);
    // Two unknowns need three entries per row. A wrong shape throws, unlike a singular system,
    // which returns null.
    EXPECT_THROW(solver.Solve({{1, 2}, {3, 4}}), std::invalid_argument);
}

TEST(MathHelperCornering, ArcThroughTheDestination) {
    // Heading forward from the origin. For each destination the arc tangent to the heading
    // passes through it: the centre is r from both ends, on the destination's side.
    struct Case { Vector3 destination; float radius; Vector3 centre; float arc; };
    const float pi = engine::Mathf::PI;
    // With the destination x to the side and z ahead, a centre equally far from both ends needs
    // radius (x * x + z * z) / (2 * |x|). For {3, 0, 4} that is 25 / 6, and for {1, 0, 1} it is 2
    // / 2 = 1.
    const Case cases[] = {
        {{2, 0, 0}, 1, {1, 0, 0}, pi},                   // straight right: half a circle
        {{1, 0, 1}, 1, {1, 0, 0}, pi / 2},               // a quarter turn right
        {{-1, 0, 1}, 1, {-1, 0, 0}, pi / 2},             // a quarter turn left
        {{1, 0, -1}, 1, {1, 0, 0}, 3 * pi / 2},          // behind: three quarters round
        {{3, 0, 4}, 25.0f / 6, {25.0f / 6, 0, 0}, 0},    // arc checked below
    };
    for (const Case& c : cases) {
        Quaternion heading = Quaternion::identity();
        float radius = MathHelper::GetCircleRadius(Vector3::zero(), heading, c.destination);
        Vector3 centre = MathHelper::GetCircleCenter(Vector3::zero(), heading, c.destination);
        EXPECT_NEAR(c.radius, radius, 1e-4f) << c.destination.ToString();
        ExpectNear(c.centre, centre);
        EXPECT_NEAR(radius, Vector3::Distance(centre, c.destination), 1e-4f);
        // An arc of 0 marks a row whose length is not compared; it is not an expected value.
        if (c.arc > 0) {
            EXPECT_NEAR(c.arc, MathHelper::GetArcDistance(Vector3::zero(), heading, c.destination), 1e-4f);
        }
    }
    // The same turn from another pose.
    Quaternion west = Quaternion::Euler(0, -90, 0);
    Vector3 start{10, 0, 10};
    Vector3 destination = start + west * Vector3(1, 0, 1);
    // Facing west, right is +z and ahead is -x. The destination is therefore {9, 0, 11} and the
    // centre {10, 0, 11}, one unit from both ends.
    ExpectNear(start + west * Vector3(1, 0, 0), MathHelper::GetCircleCenter(start, west, destination));
    EXPECT_NEAR(pi / 2, MathHelper::GetArcDistance(start, west, destination), 1e-4f);
}

TEST(MathHelperCornering, SpeedThroughTheTurn) {
    // These two calls undo each other: speed 10 with friction 1 and gravity 10 needs radius 100 /
    // 10 = 10, and radius 10 allows speed sqrt(10 * 1 * 10) = 10.
    EXPECT_FLOAT_EQ(10, MathHelper::GetCircleRadius(10.0f, 1.0f, 10.0f));
    EXPECT_FLOAT_EQ(10, MathHelper::GetMaxSpeed(10.0f, 1.0f, 10.0f));
    // An infinite radius is cut to 10000, which keeps the speed finite.
    EXPECT_FLOAT_EQ(std::sqrt(10000.0f * 0.5f * 9.8f), MathHelper::GetMaxSpeed(engine::Mathf::Infinity, 0.5f, 9.8f));
    // Straight ahead: no turn, so an infinite radius and arc, and the 10000 radius cap.
    Vector3 ahead{0, 0, 20};
    EXPECT_TRUE(std::isinf(MathHelper::GetCircleRadius(Vector3::zero(), Quaternion::identity(), ahead)));
    EXPECT_EQ(std::numeric_limits<float>::infinity(), MathHelper::GetArcDistance(Vector3::zero(), Quaternion::identity(), ahead));
    EXPECT_FLOAT_EQ(std::sqrt(10000.0f * 9.8f),
                    MathHelper::GetMaxSpeed(Vector3::zero(), Quaternion::identity(), ahead, 3, 1, 2, 9.8f));
    // A tight right turn of radius 1: limited by grip.
    Vector3 right{2, 0, 0};
    // Grip allows sqrt(1 * 1 * 9.8), about 3.13, while the braking limit of pi * 5 + 10 is about
    // 25.7. The smaller one wins.
    EXPECT_FLOAT_EQ(std::sqrt(9.8f), MathHelper::GetMaxSpeed(Vector3::zero(), Quaternion::identity(), right, 10, 1, 5, 9.8f));
    // Braking over the arc (radius 10, length 10 pi) limits it instead, but never below 1.
    float braking = MathHelper::GetMaxSpeed(Vector3::zero(), Quaternion::identity(), {20, 0, 0}, 0.2f, 10, 0.1f, 9.8f);
    // Grip would allow sqrt(10 * 10 * 9.8), about 31.3, but braking gives 31.4 * 0.1 + 0.2, about
    // 3.34.
    EXPECT_NEAR(10 * engine::Mathf::PI * 0.1f + 0.2f, braking, 1e-4f);
    // The braking limit is 0 here, so the lower bound of 1 is what comes back.
    EXPECT_FLOAT_EQ(1, MathHelper::GetMaxSpeed(Vector3::zero(), Quaternion::identity(), right, 0, 1, 0, 9.8f));
}
