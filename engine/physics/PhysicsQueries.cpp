// Physics queries: rays, sphere sweeps and sphere overlaps, over Bullet's broadphase with our
// own filtering (layer mask of each collider's object, triggers, rays starting inside).

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// The global setting is read once per query, before the cast begins.
bool HitsTriggers(QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers();
    return triggers == QueryTriggerInteraction::Collide;
}

// Peek does not create a world, so a query made before there is one finds nothing. With
// autoSyncTransforms on, each query pays for a full sync here.
PhysicsWorld* QueryWorld() {
    PhysicsWorld* world = PhysicsWorld::Peek();
    if (world != nullptr && Physics::autoSyncTransforms()) world->SyncTransforms();
    return world;
}

bool Accepts(const Collider& collider, int layerMask, bool hitTriggers) {
    if (collider.isTrigger() && !hitTriggers) return false;
    // The layer is that of the collider's own object, even when it is part of a body on another
    // object. The unsigned cast lets AllLayers (-1) match all 32 bits, while DefaultRaycastLayers
    // lacks bit 2 and so rejects layer 2. The layer must be in 0..31 for the shift to be defined.
    return (static_cast<std::uint32_t>(layerMask) & (1u << collider.sceneObject().layer())) != 0;
}

// Child index of a compound body, or the triangle of a mesh, from Bullet's shape info.
int PartOf(const btCollisionWorld::LocalShapeInfo* info) { return info != nullptr ? info->m_triangleIndex : -1; }

RaycastHit MakeHit(Collider& collider, const Vector3& point, const Vector3& normal, float distance, int triangle) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidbody = collider.attachedRigidbody();
    hit.transform = hit.rigidbody != nullptr ? &hit.rigidbody->transform() : &collider.transform();
    // For a compound body the number is a child index, not a triangle, so it is passed on only for
    // mesh colliders.
    hit.triangleIndex = dynamic_cast<MeshCollider*>(&collider) != nullptr ? triangle : -1;
    return hit;
}

// Collects ray hits, nearest per collider; `all` keeps every collider, else the nearest only.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    Vector3 origin, direction;
    float length;
    int layerMask;
    bool hitTriggers;
    bool all;
    std::vector<RaycastHit> hits;

    RayCollector(const Vector3& o, const Vector3& d, float len, int mask, bool triggers, bool every)
        : origin(o), direction(d), length(len), layerMask(mask), hitTriggers(triggers), all(every) {
        // Bullet then skips triangles met from behind, which makes mesh colliders one-sided for
        // rays.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Bullet's default test would compare group and mask bits, but in this world those fields hold
    // packed layers, flags and body ids. Filtering is left to addSingleResult.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    // Bullet calls this for each hit it finds, in no set order of distance, and uses the returned
    // fraction to cut the rest of the ray. Rejected hits return the current fraction unchanged, so
    // a collider behind them can still be found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int part = PartOf(result.m_localShapeInfo);
        const bool isBody = PhysicsWorld::InfoOf(result.m_collisionObject)->kind == detail::ProxyKind::Body;
        // Only a body's part number selects a child collider. Any other object passes -1, since
        // its number may be a triangle.
        Collider* collider = PhysicsWorld::ColliderOf(result.m_collisionObject, isBody ? part : -1);
        if (collider == nullptr || !Accepts(*collider, layerMask, hitTriggers)) return m_closestHitFraction;
        // The hit is dropped without shortening the ray, so a ray starting inside one collider
        // still reports the next one.
        if (collider->ContainsPoint(origin)) return m_closestHitFraction;
        const float distance = result.m_hitFraction * length;
        Vector3 normal = FromBt(result.m_hitNormalLocal);
        // Normals are directions, so only the rotation of the object's transform is applied, not
        // its position.
        if (!normalInWorldSpace) normal = FromBt(result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        RaycastHit hit = MakeHit(*collider, origin + direction * distance, normal, distance, part);
        // One collider can report several hits, such as two triangles of a mesh. Its entry is
        // replaced only by a nearer one, which keeps one hit per collider.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == collider; });
        if (same != hits.end()) {
            if (distance < same->distance) *same = hit;
        } else if (all || hits.empty()) {
            hits.push_back(hit);
        } else if (distance < hits[0].distance) {
            hits[0] = hit;
        }
        m_collisionObject = result.m_collisionObject;
        // The fraction stays at its starting value of 1; lowering it would let Bullet skip
        // colliders farther along the ray.
        if (all) return m_closestHitFraction;  // keep going: every collider counts
        m_closestHitFraction = std::min(m_closestHitFraction, result.m_hitFraction);
        return m_closestHitFraction;
    }
};

std::vector<RaycastHit> CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers, bool all) {
    PhysicsWorld* world = QueryWorld();
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (world == nullptr || dir == Vector3::zero() || !(maxDistance > 0.0f)) return {};
    // An infinite distance has no usable end point. As dir has unit length, a hit fraction times
    // this length is the distance: 0.3 of 50 gives 15.
    const float length = std::min(maxDistance, Physics::kMaxRayLength);
    RayCollector collector(origin, dir, length, layerMask, HitsTriggers(triggers), all);
    world->world().rayTest(ToBt(origin), ToBt(origin + dir * length), collector);
    // Bullet reports hits in the order it visits objects, so nearest first has to be made here.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(collector.hits);
}

// Keeps only the nearest acceptable hit of a sphere sweep. Each accepted hit lowers the closest
// fraction and later ones must beat it, so the stored hit can simply be overwritten.
struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    Vector3 origin, direction;
    float length;
    int layerMask;
    bool hitTriggers;
    bool found = false;
    RaycastHit hit;

    SweepCollector(const Vector3& o, const Vector3& d, float len, int mask, bool triggers)
        : origin(o), direction(d), length(len), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy*) const override { return true; }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A hit at the very start means the sphere began inside or against the collider.
        if (result.m_hitFraction <= 1e-6f || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int part = PartOf(result.m_localShapeInfo);
        const bool isBody = PhysicsWorld::InfoOf(result.m_hitCollisionObject)->kind == detail::ProxyKind::Body;
        Collider* collider = PhysicsWorld::ColliderOf(result.m_hitCollisionObject, isBody ? part : -1);
        if (collider == nullptr || !Accepts(*collider, layerMask, hitTriggers)) return m_closestHitFraction;
        Vector3 normal = FromBt(result.m_hitNormalLocal);
        if (!normalInWorldSpace) normal = FromBt(result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal);
        // The distance is how far the sphere's centre has travelled, not how far away the contact
        // point is. A sphere of radius 0.5 sent straight at a wall 10 away reports about 9.5.
        hit = MakeHit(*collider, FromBt(result.m_hitPointLocal), normal, result.m_hitFraction * length, part);
        found = true;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*> colliders;

    OverlapCollector(const btCollisionObject* p, int mask, bool triggers) : probe(p), layerMask(mask), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Turns away only the probe itself; layers and triggers are checked once a contact is
        // known.
        return static_cast<btCollisionObject*>(proxy->m_clientObject) != probe;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        // Bullet may pass the pair in either order, so the probe's side is found by its address
        // before the other object and index are picked.
        const bool firstIsProbe = wrap0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const int index = firstIsProbe ? index1 : index0;
        // A positive distance means there is still a gap between the surfaces. Zero counts as
        // touching.
        if (point.getDistance() > 0.0f) return 0.0f;
        // A free collider is found whatever the index is; a compound body uses it to pick the
        // child.
        Collider* collider = PhysicsWorld::ColliderOf(other, index);
        if (collider == nullptr || !Accepts(*collider, layerMask, hitTriggers)) return 0.0f;
        // Two shapes can produce several contact points, and a body can appear through several
        // children, so each collider is listed once.
        if (std::find(colliders.begin(), colliders.end(), collider) == colliders.end()) colliders.push_back(collider);
        return 0.0f;
    }
};

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = CastRay(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    // The caller's hit is written only on success and keeps its old contents on a miss.
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return !CastRay(origin, direction, maxDistance, layerMask, triggers, false).empty();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(ray.origin(), ray.direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return CastRay(origin, direction, maxDistance, layerMask, triggers, true);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    const Vector3 dir = direction.normalized();
    // A sweep needs a positive radius, whereas OverlapSphere also accepts zero.
    if (world == nullptr || dir == Vector3::zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const float length = std::min(maxDistance, Physics::kMaxRayLength);
    btSphereShape sphere(radius);
    SweepCollector collector(origin, dir, length, layerMask, HitsTriggers(triggers));
    // A sphere looks the same from every side, so both ends of the sweep use the identity
    // rotation.
    const btTransform from = ToBt(origin, Quaternion::identity());
    const btTransform to = ToBt(origin + dir * length, Quaternion::identity());
    world->world().convexSweepTest(&sphere, from, to, collector);
    if (!collector.found) return false;
    hit = collector.hit;
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = QueryWorld();
    if (world == nullptr || !(radius >= 0.0f)) return {};
    // Radius 0 is raised to 0.0001, which turns the query into a point test with a sphere that
    // still has some size.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives only for this call and is not added to the world. It holds a plain pointer
    // to the sphere, which must outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(position, Quaternion::identity()));
    OverlapCollector collector(&probe, layerMask, HitsTriggers(triggers));
    world->world().contactTest(&probe, collector);
    // A member of a local object is not moved implicitly on return, so the list would be copied
    // without the move.
    return std::move(collector.colliders);
}

}  // namespace engine
