/*
 * Checks rectangles, boxes, planes and rays against results worked out by hand. Several tests
 * change one object step by step, so later expectations depend on the earlier calls and the order
 * of lines matters. Ray queries return a hit flag and write a signed distance through a reference,
 * and the tables check both, for misses as well.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/testing/MathExpectations.h"

using namespace engine;

using engine::testing::ExpectNear;

TEST(Rect, EdgesAndCentre) {
    Rect r{10, 20, 30, 40};
    EXPECT_FLOAT_EQ(40, r.xMax());
    EXPECT_FLOAT_EQ(60, r.yMax());
    EXPECT_EQ(Vector2(25, 40), r.center());
    // The left edge moves from 10 to 0 and the width grows from 30 to 40 to make up for it.
    // Setting the centre instead moves the rectangle and keeps its size: half of 40 gives -20.
    r.xMin(0);  // keeps the right edge
    EXPECT_FLOAT_EQ(40, r.width);
    EXPECT_FLOAT_EQ(40, r.xMax());
    r.center({0, 0});
    EXPECT_EQ(Vector2(-20, -20), r.position());
    EXPECT_EQ(Rect(1, 2, 3, 4), Rect::MinMaxRect(1, 2, 4, 6));
}

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    Rect r{0, 0, 10, 10};
    struct Case { Vector2 p; bool inside; };
    const Case cases[] = {{{0, 0}, true}, {{5, 5}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.1f, 5}, false}};
    for (const auto& c : cases) EXPECT_EQ(c.inside, r.Contains(c.p)) << c.p.ToString();
    // A negative size spans 0 to 10 from the far corner, but it contains points only when the
    // second argument allows inverted rectangles.
    Rect inverted{10, 10, -10, -10};
    EXPECT_FALSE(inverted.Contains(Vector3(5, 5, 0)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 5, 0), true));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // touching edges only
    // This rectangle runs from 12 back to 8, so it shares the area from 8 to 10 once inversion is
    // allowed.
    EXPECT_FALSE(a.Overlaps({12, 12, -4, -4}));
    EXPECT_TRUE(a.Overlaps({12, 12, -4, -4}, true));
    EXPECT_EQ("(x:0.00, y:0.00, width:10.00, height:10.00)", a.ToString());
}

TEST(Bounds, MinMaxAndEncapsulate) {
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    ExpectNear({-1, -1, -1}, b.min());
    ExpectNear({1, 1, 1}, b.max());
    // Only the max x grows, from 1 to 3, so x now spans -1 to 3: centre 1, size 4.
    b.Encapsulate(Vector3(3, 0, 0));
    ExpectNear({1, 0, 0}, b.center());
    ExpectNear({4, 2, 2}, b.size());
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    ExpectNear({3, 5.5f, 1}, b.max());
    // The amount is added to the full size, one unit on each side: y goes from 6.5 to 8.5.
    b.Expand(2);
    ExpectNear({6, 8.5f, 4}, b.size());
    b.SetMinMax({0, 0, 0}, {1, 2, 3});
    ExpectNear({0.5f, 1, 1.5f}, b.center());
    // The text shows extents, which are half the size.
    EXPECT_EQ("Center: (0.5, 1.0, 1.5), Extents: (0.5, 1.0, 1.5)", b.ToString());
}

TEST(Bounds, ContainmentDistanceAndIntersection) {
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    EXPECT_TRUE(b.Contains({1, 1, 1}));  // the surface counts
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    ExpectNear({1, 0.5f, -1}, b.ClosestPoint({5, 0.5f, -3}));
    ExpectNear({0.2f, 0.2f, 0.2f}, b.ClosestPoint({0.2f, 0.2f, 0.2f}));
    // The nearest point of the box is (1, 0, 1), so the squared distance is 3 * 3 + 2 * 2.
    EXPECT_FLOAT_EQ(9 + 4, b.SqrDistance({4, 0, 3}));
    EXPECT_FLOAT_EQ(0, b.SqrDistance({0, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
}

TEST(Bounds, IntersectRay) {
    Bounds b{{0, 0, 0}, {2, 2, 2}};
    struct Case { Ray ray; bool hit; float distance; };
    // The distance is where the ray's line enters the box. From the centre that is one unit behind
    // the start, hence -1 with a hit. The diagonal ray enters at (-1, -1, 0), after 4 units on
    // each of two axes.
    const Case cases[] = {
        {Ray({0, 0, -5}, {0, 0, 1}), true, 4},
        {Ray({0, 0, -5}, {0, 0, -1}), false, 0},  // pointing away
        {Ray({0, 3, -5}, {0, 0, 1}), false, 0},   // parallel, passing above
        {Ray({0, 0, 0}, {1, 0, 0}), true, -1},    // starting inside
        {Ray({-5, -5, 0}, {1, 1, 0}), true, 4 * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        // 123 is not expected by any case, so a miss that leaves the distance unwritten fails.
        float distance = 123;
        EXPECT_EQ(c.hit, b.IntersectRay(c.ray, distance)) << c.ray.ToString();
        EXPECT_NEAR(c.distance, distance, 1e-4f) << c.ray.ToString();
        EXPECT_EQ(c.hit, b.IntersectRay(c.ray));
    }
}

TEST(Plane, DistanceSideAndClosestPoint) {
    // The distance is minus the dot product of the unit normal and a point on the plane, so a
    // floor at y = 2 has -2. A point at y = 5 is then 5 - 2 = 3 above it.
    Plane floor(Vector3::up() * 3, Vector3(0, 2, 0));  // normal normalised
    ExpectNear(Vector3::up(), floor.normal());
    EXPECT_FLOAT_EQ(-2, floor.distance());
    EXPECT_FLOAT_EQ(3, floor.GetDistanceToPoint({5, 5, 5}));
    EXPECT_TRUE(floor.GetSide({0, 3, 0}));
    EXPECT_FALSE(floor.GetSide({0, 1, 0}));
    EXPECT_TRUE(floor.SameSide({0, 3, 0}, {9, 9, 9}));
    ExpectNear({5, 2, 5}, floor.ClosestPointOnPlane({5, -7, 5}));
    EXPECT_EQ("(normal:(0.0, 1.0, 0.0), distance:-2.0)", floor.ToString());
}

TEST(Plane, ThreePointsFlipAndTranslate) {
    // The order of the points decides the side: the cross product of (0, 0, 1) and (1, 0, 0)
    // points up. Swapping two points would turn the normal over.
    Plane p(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    ExpectNear(Vector3::up(), p.normal());
    p.Flip();
    ExpectNear(Vector3::down(), p.normal());
    EXPECT_FLOAT_EQ(0, p.distance());
    Plane moved = Plane::Translate(Plane(Vector3::up(), 0.0f), {0, 4, 0});
    EXPECT_NEAR(0, moved.GetDistanceToPoint({7, 4, -2}), 1e-5f);  // the old origin, moved
    EXPECT_NEAR(0, moved.flipped().GetDistanceToPoint({1, 4, 1}), 1e-5f);
}

TEST(Plane, Raycast) {
    Plane floor(Vector3::up(), Vector3::zero());
    struct Case { Ray ray; bool hit; float enter; };
    // A plane behind the ray is no hit but still reports its negative distance, while a parallel
    // ray reports 0. The slanted ray drops 2 while moving 2 sideways, a path of 2 * sqrt(2).
    const Case cases[] = {
        {Ray({0, 5, 0}, {0, -1, 0}), true, 5},
        {Ray({0, 5, 0}, {0, 1, 0}), false, -5},  // plane behind
        {Ray({0, 5, 0}, {1, 0, 0}), false, 0},   // parallel
        {Ray({0, 2, 0}, {1, -1, 0}), true, 2 * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        float enter = 123;
        EXPECT_EQ(c.hit, floor.Raycast(c.ray, enter)) << c.ray.ToString();
        EXPECT_NEAR(c.enter, enter, 1e-4f);
    }
}

TEST(Ray, NormalisesItsDirection) {
    // The direction is cut from length 10 to 1, so GetPoint(3) lies 3 units along and not 30.
    Ray r({1, 0, 0}, {0, 0, 10});
    ExpectNear(Vector3::forward(), r.direction());
    ExpectNear({1, 0, 3}, r.GetPoint(3));
    EXPECT_EQ("Origin: (1.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)", r.ToString());
}
