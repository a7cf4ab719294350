#include "engine/physics/TriggerOverlap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btPoolAllocator.h>

namespace engine::detail {

namespace {

// [SECTION] Measuring ------------------------------------------------------------------------

// Spheres and capsules are a point or a segment grown by their radius (Bullet's margin).
struct RoundCore {
    btVector3 from, to;
    btScalar radius = 0;
};

bool RoundCoreOf(const btConvexShape& shape, const btTransform& pose, RoundCore& core) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            core.from = core.to = pose.getOrigin();
            core.radius = static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 half = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            core.from = pose.getOrigin() + half;
            core.to = pose.getOrigin() - half;
            core.radius = capsule.getRadius();
            return true;
        }
        default: return false;
    }
}

// Nearest points of segments p1-q1 and p2-q2 (either may be a point), after Ericson,
// "Real-Time Collision Detection", 5.1.9.
void NearestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                       btVector3& c2) {
    constexpr btScalar kEpsilon = 1e-12f;
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kEpsilon) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denominator = a * e - b * b;
            s = denominator > kEpsilon ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The gap between a point on A's core and one on B's, with both margins taken off.
TriggerGap GapBetween(const btVector3& onA, btScalar marginA, const btVector3& onB, btScalar marginB) {
    TriggerGap gap;
    const btVector3 between = onA - onB;
    const btScalar length = between.length();
    if (length > SIMD_EPSILON) gap.normalOnB = between / length;
    gap.distance = length - marginA - marginB;
    gap.pointOnB = onB + gap.normalOnB * marginB;
    gap.touching = gap.distance <= kTriggerGap;
    return gap;
}

// The nearest points of the segment p0-p1 and the box [-half, half] (both in the box's frame).
// Outside the box the squared distance is, between the parameters where the segment crosses a
// face plane, a sum of squares of linear terms: one quadratic per piece, minimised in closed form.
void NearestOnSegmentAndBox(const btVector3& p0, const btVector3& p1, const btVector3& half, btVector3& onSegment,
                            btVector3& onBox) {
    const btVector3 d = p1 - p0;
    btScalar cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (btFabs(d[axis]) <= SIMD_EPSILON) continue;
        for (btScalar face : {-half[axis], half[axis]}) {
            const btScalar t = (face - p0[axis]) / d[axis];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    // At most eight cuts: an insertion sort, in place.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    }
    btScalar best = BT_LARGE_FLOAT, bestT = 0;
    onBox.setValue(btClamped(p0.x(), -half.x(), half.x()), btClamped(p0.y(), -half.y(), half.y()),
                   btClamped(p0.z(), -half.z(), half.z()));  // a NaN pose beats no piece
    for (int i = 0; i + 1 < count; ++i) {
        // Which side of the box each coordinate lies on is fixed within the piece.
        const btVector3 mid = p0 + d * ((cuts[i] + cuts[i + 1]) * btScalar(0.5));
        btScalar ab = 0, bb = 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (mid[axis] > half[axis]) {
                ab += (p0[axis] - half[axis]) * d[axis];
                bb += d[axis] * d[axis];
            } else if (mid[axis] < -half[axis]) {
                ab += (p0[axis] + half[axis]) * d[axis];
                bb += d[axis] * d[axis];
            }
        }
        const btScalar t = bb > SIMD_EPSILON ? btClamped(-ab / bb, cuts[i], cuts[i + 1]) : cuts[i];
        const btVector3 at = p0 + d * t;
        const btVector3 clamped(btClamped(at.x(), -half.x(), half.x()), btClamped(at.y(), -half.y(), half.y()),
                                btClamped(at.z(), -half.z(), half.z()));
        const btScalar distance = (at - clamped).length2();
        if (distance < best) {
            best = distance;
            bestT = t;
            onBox = clamped;
        }
    }
    onSegment = p0 + d * bestT;
}

TriggerGap RoundAgainstBox(const RoundCore& round, const btBoxShape& box, const btTransform& boxPose) {
    btVector3 onSegment, onBox;
    NearestOnSegmentAndBox(boxPose.invXform(round.from), boxPose.invXform(round.to), box.getHalfExtentsWithoutMargin(),
                           onSegment, onBox);
    return GapBetween(boxPose(onSegment), round.radius, boxPose(onBox), box.getMargin());
}

// The same gap seen from the other shape: A's surface point lies `distance` along the normal.
TriggerGap Swapped(TriggerGap gap) {
    gap.pointOnB += gap.normalOnB * gap.distance;
    gap.normalOnB = -gap.normalOnB;
    return gap;
}

// Anything else convex: GJK on the cores, which ends as soon as they are known to overlap;
// only separated cores need the margins taken off their distance.
TriggerGap ByGjk(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = poseA.getOrigin() - poseB.getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess.setValue(1, 0, 0);
    if (btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess, result)) {
        return GapBetween(result.witnesses[0], a.getMargin(), result.witnesses[1], b.getMargin());
    }
    // Overlapping cores (or a degenerate case GJK gives up on: shapes that just touch).
    TriggerGap gap;
    gap.touching = true;
    gap.distance = -(a.getMargin() + b.getMargin());
    gap.pointOnB = poseB.getOrigin();
    return gap;
}

// [SECTION] The algorithm --------------------------------------------------------------------

// Everything the measure reads of one side: the shape's kind and size and the world pose,
// bit for bit. Only the shapes measured in closed form are described; others are measured
// every time.
struct SideKey {
    int type = -1;
    int axis = 0;
    btScalar size[4] = {0, 0, 0, 0};
    btScalar pose[12] = {};

    // False when the shape is not one this key can describe.
    bool Read(const btCollisionObjectWrapper& side) {
        const btCollisionShape* shape = side.getCollisionShape();
        type = shape->getShapeType();
        switch (type) {
            case SPHERE_SHAPE_PROXYTYPE:
                axis = 0;
                size[0] = static_cast<const btSphereShape*>(shape)->getRadius();
                size[1] = size[2] = size[3] = 0;
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                axis = capsule->getUpAxis();
                size[0] = capsule->getRadius();
                size[1] = capsule->getHalfHeight();
                size[2] = size[3] = 0;
                break;
            }
            case BOX_SHAPE_PROXYTYPE: {
                const auto* box = static_cast<const btBoxShape*>(shape);
                const btVector3& half = box->getHalfExtentsWithoutMargin();
                axis = 0;
                size[0] = half.x();
                size[1] = half.y();
                size[2] = half.z();
                size[3] = box->getMargin();
                break;
            }
            default: return false;
        }
        const btTransform& t = side.getWorldTransform();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) pose[row * 3 + column] = t.getBasis()[row][column];
        }
        for (int i = 0; i < 3; ++i) pose[9 + i] = t.getOrigin()[i];
        return true;
    }

    [[nodiscard]] bool Same(const SideKey& other) const {
        return type == other.type && axis == other.axis &&
               std::memcmp(size, other.size, sizeof size) == 0 && std::memcmp(pose, other.pose, sizeof pose) == 0;
    }
};

// One pair with a trigger: one point in its manifold while the shapes meet, none otherwise.
// The manifold is made at the first test, as Bullet's own convex algorithms make theirs.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info) : btCollisionAlgorithm(info) {}
    ~TriggerOverlapAlgorithm() override {
        if (_manifold != nullptr) m_dispatcher->releaseManifold(_manifold);
    }
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* result) override {
        if (_manifold == nullptr) _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        result->setPersistentManifold(_manifold);
        // Neither side changed since the last test: the manifold already holds its answer.
        SideKey keyA, keyB;
        const bool described = keyA.Read(*a) && keyB.Read(*b);
        if (described && _known && _objectA == a->getCollisionObject() && keyA.Same(_keyA) && keyB.Same(_keyB)) return;
        _known = described;
        if (described) {
            _keyA = keyA;
            _keyB = keyB;
            _objectA = a->getCollisionObject();
        }
        if (_manifold->getNumContacts() > 0) _manifold->clearManifold();
        const TriggerGap gap = MeasureTriggerGap(*static_cast<const btConvexShape*>(a->getCollisionShape()), a->getWorldTransform(),
                                                 *static_cast<const btConvexShape*>(b->getCollisionShape()), b->getWorldTransform());
        if (gap.touching) AddPoint(*a, *b, gap);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_manifold != nullptr) manifolds.push_back(_manifold);
    }

private:
    // The point as btManifoldResult would add it, less the friction and bounce of the surfaces,
    // which only the solver reads, and it never sees a trigger's points.
    void AddPoint(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b, const TriggerGap& gap) {
        const bool swapped = _manifold->getBody0() != a.getCollisionObject();
        const btCollisionObjectWrapper& first = swapped ? b : a;
        const btCollisionObjectWrapper& second = swapped ? a : b;
        // Never deeper than 0 is reported as a gap: tiny shapes have no contact threshold to spare.
        const btScalar depth = std::min(gap.distance, btScalar(0));
        btVector3 normal = gap.normalOnB, onB = gap.pointOnB, onA = onB + normal * depth;
        if (swapped) {
            normal = -normal;
            std::swap(onA, onB);
        }
        btManifoldPoint point(first.getCollisionObject()->getWorldTransform().invXform(onA),
                              second.getCollisionObject()->getWorldTransform().invXform(onB), normal, depth);
        point.m_positionWorldOnA = onA;
        point.m_positionWorldOnB = onB;
        point.m_partId0 = first.m_partId;
        point.m_index0 = first.m_index;
        point.m_partId1 = second.m_partId;
        point.m_index1 = second.m_index;
        _manifold->addManifoldPoint(point);
    }

    btPersistentManifold* _manifold = nullptr;
    // What the manifold's answer was measured for.
    bool _known = false;
    const btCollisionObject* _objectA = nullptr;
    SideKey _keyA, _keyB;
};

// Stands in one cell of the dispatcher's table: pairs with a trigger get the overlap test,
// all others what the cell held before.
struct TriggerOverlapCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit TriggerOverlapCreateFunc(btCollisionAlgorithmCreateFunc* fallback) : fallback(fallback) {}
    btCollisionAlgorithmCreateFunc* fallback;

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // A shared manifold means a part of a bigger shape (a mesh's triangles): its points
        // gather with its siblings', which a test that clears the manifold would lose.
        const bool trigger = !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
        if (!trigger || info.m_manifold != nullptr) return fallback->CreateCollisionAlgorithm(info, a, b);
        // The dispatcher's pool hands out blocks of one size whatever is asked for; an
        // algorithm that does not fit comes from the heap, which the dispatcher frees alike.
        void* memory = pooled ? info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm))
                              : btAlignedAlloc(sizeof(TriggerOverlapAlgorithm), 16);
        return new (memory) TriggerOverlapAlgorithm(info);
    }
    bool pooled = true;
};

}  // namespace

TriggerGap MeasureTriggerGap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
    RoundCore coreA, coreB;
    const bool roundA = RoundCoreOf(a, poseA, coreA);
    const bool roundB = RoundCoreOf(b, poseB, coreB);
    if (roundA && roundB) {
        btVector3 onA, onB;
        NearestOnSegments(coreA.from, coreA.to, coreB.from, coreB.to, onA, onB);
        return GapBetween(onA, coreA.radius, onB, coreB.radius);
    }
    if (roundA && b.getShapeType() == BOX_SHAPE_PROXYTYPE) return RoundAgainstBox(coreA, static_cast<const btBoxShape&>(b), poseB);
    if (roundB && a.getShapeType() == BOX_SHAPE_PROXYTYPE) return Swapped(RoundAgainstBox(coreB, static_cast<const btBoxShape&>(a), poseA));
    return ByGjk(a, poseA, b, poseB);
}

std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> InstallTriggerOverlaps(btCollisionDispatcher& dispatcher,
                                                                                    btCollisionConfiguration& config) {
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> installed;
    const btPoolAllocator* pool = config.getCollisionAlgorithmPool();
    const bool pooled = pool != nullptr && pool->getElementSize() >= static_cast<int>(sizeof(TriggerOverlapAlgorithm));
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i) {
        if (!btBroadphaseProxy::isConvex(i)) continue;
        for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
            if (!btBroadphaseProxy::isConvex(j)) continue;
            installed.push_back(std::make_unique<TriggerOverlapCreateFunc>(config.getCollisionAlgorithmCreateFunc(i, j)));
            static_cast<TriggerOverlapCreateFunc&>(*installed.back()).pooled = pooled;
            dispatcher.registerCollisionCreateFunc(i, j, installed.back().get());
        }
    }
    return installed;
}

}  // namespace engine::detail
