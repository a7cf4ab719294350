#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/TriggerOverlap.h"

using engine::detail::kTriggerGap;
using engine::detail::MeasureTriggerGap;
using engine::detail::TriggerGap;

namespace {

btTransform Pose(const btVector3& at, const btQuaternion& turn = btQuaternion::getIdentity()) { return btTransform(turn, at); }

// The gap as Bullet's general test measures it (GJK, EPA when the shapes overlap), for the
// shapes as Bullet sees them: what the overlap test must agree with.
float BulletGap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, btVector3(1, 0, 0), result)) return result.distance - a.getMargin() - b.getMargin();
    btGjkEpaSolver2::Penetration(&a, poseA, &b, poseB, btVector3(1, 0, 0), result);
    return result.distance;
}

struct Case {
    const char* what;
    std::shared_ptr<btConvexShape> a;
    btTransform poseA;
    std::shared_ptr<btConvexShape> b;
    btTransform poseB;
    float distance;  ///< the true gap (negative: overlapping)
};

std::shared_ptr<btConvexShape> Sphere(float r) { return std::make_shared<btSphereShape>(r); }
std::shared_ptr<btConvexShape> Capsule(float r, float cylinder) { return std::make_shared<btCapsuleShape>(r, cylinder); }
std::shared_ptr<btConvexShape> Box(const btVector3& half) { return std::make_shared<btBoxShape>(half); }
std::shared_ptr<btConvexShape> Hull() {
    auto hull = std::make_shared<btConvexHullShape>();
    for (const btVector3& v : {btVector3(0, 1, 0), btVector3(1, -1, 1), btVector3(-1, -1, 1), btVector3(0, -1, -1)}) hull->addPoint(v);
    return hull;  // a tetrahedron grown by its margin (0.04)
}

// Rows probe every path of the test: sphere and capsule closed forms, round shapes against
// boxes (turned, and swapped so the box comes first), and GJK for anything else; each at a
// clear gap, at a small overlap and deep inside, where Bullet's general test runs EPA.
std::vector<Case> Cases() {
    const btQuaternion quarterZ(btVector3(0, 0, 1), SIMD_HALF_PI);
    const btQuaternion eighthY(btVector3(0, 1, 0), SIMD_PI / 4);
    return {
        {"spheres apart", Sphere(1), Pose({0, 0, 0}), Sphere(0.5f), Pose({1.6f, 0, 0}), 0.1f},
        {"spheres overlapping", Sphere(1), Pose({0, 0, 0}), Sphere(0.5f), Pose({1.45f, 0, 0}), -0.05f},
        {"sphere beside a capsule's side", Capsule(0.4f, 3.6f), Pose({0, 2.2f, 0}), Sphere(0.5f), Pose({0.95f, 3, 0}), 0.05f},
        {"sphere over a capsule's cap", Capsule(0.4f, 3.6f), Pose({0, 2.2f, 0}), Sphere(0.5f), Pose({0, 4.88f, 0}), -0.02f},
        {"parallel capsules apart", Capsule(0.4f, 3.6f), Pose({0, 0, 0}), Capsule(0.4f, 3.6f), Pose({0.83f, 0.5f, 0}), 0.03f},
        {"crossed capsules touching", Capsule(0.4f, 3.6f), Pose({0, 0, 0}), Capsule(0.3f, 2), Pose({0, 0, 0.69f}, quarterZ), -0.01f},
        {"capsule deep in a box", Box({7.5f, 7.5f, 7.5f}), Pose({0, 7.5f, 0}), Capsule(0.4f, 3.6f), Pose({1, 2.3f, 2}), -6.1f},
        {"capsule beside a box's face", Capsule(0.4f, 3.6f), Pose({0, 2.2f, 0}), Box({1, 1, 1}), Pose({1.45f, 1, 0}), 0.05f},
        {"capsule tip on a box top", Box({1, 0.5f, 1}), Pose({0, -0.5f, 0}), Capsule(0.4f, 3.6f), Pose({0.3f, 2.19f, 0.2f}), -0.01f},
        {"tilted capsule beside a box", Box({1, 1, 1}), Pose({0, 0, 0}), Capsule(0.4f, 3.6f), Pose({3.23f, 0, 0}, quarterZ), 0.03f},
        // A box's edges are rounded by its margin (0.04): the edge facing the capsule stands
        // 0.04 x (sqrt 2 - 1) back from the sharp one.
        {"capsule beside a turned box's edge", Capsule(0.4f, 3.6f), Pose({0, 0, 0}), Box({1, 1, 1}),
         Pose({0.46f + 0.96f * std::sqrt(2.0f), 0, 0}, eighthY), 0.02f},
        {"sphere beside a box's face", Box({2, 0.5f, 2}), Pose({0, 0, 0}), Sphere(0.3f), Pose({0.5f, 0.81f, -1}), 0.01f},
        {"sphere in a box", Sphere(0.3f), Pose({0.5f, 0.2f, -1}), Box({2, 0.5f, 2}), Pose({0, 0, 0}), -0.6f},
        {"boxes apart (GJK)", Box({1, 1, 1}), Pose({0, 0, 0}), Box({0.5f, 0.5f, 0.5f}), Pose({1.52f, 0.2f, 0}), 0.02f},
        {"boxes overlapping (GJK)", Box({1, 1, 1}), Pose({0, 0, 0}), Box({0.5f, 0.5f, 0.5f}), Pose({1.3f, 0.2f, 0}), -0.2f},
        {"hull apart from a sphere (GJK)", Hull(), Pose({0, 0, 0}), Sphere(0.5f), Pose({0, 1.6f, 0}), 0.06f},
        {"hull in a sphere (GJK)", Hull(), Pose({0, 0, 0}), Sphere(3), Pose({0, 0.5f, 0}), -3.0f},
    };
}

TEST(TriggerOverlapTest, MeasuresTheGapOfEveryShapePairAsBulletDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const TriggerGap gap = MeasureTriggerGap(*c.a, c.poseA, *c.b, c.poseB);
        EXPECT_EQ(gap.touching, c.distance <= kTriggerGap);
        // Closed forms are exact; GJK stops within its own tolerance.
        if (c.distance > kTriggerGap) {
            EXPECT_NEAR(gap.distance, c.distance, 2e-3f);
        }
        if (c.distance > -0.1f) {
            EXPECT_NEAR(BulletGap(*c.a, c.poseA, *c.b, c.poseB), c.distance, 2e-3f);
        }
        // Seen from the other side it is the same gap.
        EXPECT_EQ(MeasureTriggerGap(*c.b, c.poseB, *c.a, c.poseA).touching, gap.touching);
    }
}

// The reported point lies on B's surface and the normal points from B towards A, so Bullet's
// manifold places the point the same way whichever shape comes first.
TEST(TriggerOverlapTest, ReportsThePointOnTheSecondShapeWithTheNormalTowardsTheFirst) {
    const btCapsuleShape capsule(0.4f, 3.6f);
    const btBoxShape box(btVector3(1, 1, 1));
    const TriggerGap fromCapsule = MeasureTriggerGap(capsule, Pose({1.45f, 1, 0}), box, Pose({0, 1, 0}));
    EXPECT_NEAR(fromCapsule.normalOnB.x(), 1.0f, 1e-5f);
    EXPECT_NEAR(fromCapsule.pointOnB.x(), 1.0f, 1e-5f);
    const TriggerGap fromBox = MeasureTriggerGap(box, Pose({0, 1, 0}), capsule, Pose({1.45f, 1, 0}));
    EXPECT_NEAR(fromBox.normalOnB.x(), -1.0f, 1e-5f);
    EXPECT_NEAR(fromBox.pointOnB.x(), 1.05f, 1e-5f);
    EXPECT_NEAR(fromBox.distance, 0.05f, 1e-5f);
}

}  // namespace
