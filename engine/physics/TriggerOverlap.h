#pragma once
// Engine-internal: the narrow phase of pairs with a trigger. A trigger only needs to know
// whether the shapes meet, never how deep or where, so these pairs skip Bullet's general
// convex test (GJK, then EPA for the depth of every overlap, every step) for a plain overlap
// test: closed forms for spheres and capsules, the box's own frame for a sphere, and GJK
// without the depth search for anything else convex.
//
// The test uses the shapes as Bullet sees them (a box's edges rounded by its margin), so a
// pair touches exactly when Bullet's own test would say so. Each step's answer replaces the
// last: the pair's manifold holds one point while the shapes meet and none otherwise, so a
// trigger whose shape changes size needs no cleaning of its pairs. A pair of spheres, capsules
// and boxes whose sizes and world poses are bit for bit those of its last test keeps that
// answer without measuring again.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

/// Shapes closer than this count as touching a trigger. [Units: m]
constexpr float kTriggerGap = 1e-4f;

/// The gap between two convex shapes, negative while they overlap (then a rough depth); in
/// world units. `touching` tells whether the gap is at most kTriggerGap.
struct TriggerGap {
    bool touching = false;
    float distance = 0.0f;
    btVector3 normalOnB{0, 1, 0};  ///< from the second shape towards the first
    btVector3 pointOnB{0, 0, 0};
};
TriggerGap MeasureTriggerGap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);

/// Puts the overlap test in front of the dispatcher's own algorithms for every pair of
/// convex shapes; pairs without a trigger, and triangles of a mesh, still get Bullet's.
/// The returned functions must outlive the dispatcher's use of them.
std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> InstallTriggerOverlaps(btCollisionDispatcher& dispatcher,
                                                                                    btCollisionConfiguration& config);

}  // namespace engine::detail
