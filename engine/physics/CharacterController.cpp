/*
 * Moves an upright capsule by sweeping it through the collision world and writing the outcome back
 * to the transform. Move frees the capsule from overlaps, passes a trial position through
 * successive Slide calls, and commits it once in PlaceAt. These positions are those of the
 * collider's frame, not of the transform. SimpleMove builds on Move and uses the grounded state
 * left by the previous one to decide whether its fall speed restarts or accumulates.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

ISLE_REGISTER_TYPE(CharacterController, "engine.CharacterController") {
    type.Base<Collider>()
        .Property<float>("radius", [](const CharacterController& c) { return c.radius(); },
                         [](CharacterController& c, const float& v) { c.radius(v); })
        .Property<float>("height", [](const CharacterController& c) { return c.height(); },
                         [](CharacterController& c, const float& v) { c.height(v); })
        .Property<Vector3>("center", [](const CharacterController& c) { return c.center(); },
                           [](CharacterController& c, const Vector3& v) { c.center(v); })
        .Property<float>("slopeLimit", [](const CharacterController& c) { return c.slopeLimit(); },
                         [](CharacterController& c, const float& v) { c.slopeLimit(v); })
        .Property<float>("stepOffset", [](const CharacterController& c) { return c.stepOffset(); },
                         [](CharacterController& c, const float& v) { c.stepOffset(v); })
        .Property<float>("skinWidth", [](const CharacterController& c) { return c.skinWidth(); },
                         [](CharacterController& c, const float& v) { c.skinWidth(v); })
        .Property<float>("minMoveDistance", [](const CharacterController& c) { return c.minMoveDistance(); },
                         [](CharacterController& c, const float& v) { c.minMoveDistance(v); });
}

using detail::FromBt;
using detail::ToBt;

namespace {
// Shared limit for Slide and Depenetrate. It bounds the work in tight corners; motion still left
// after the last sweep is dropped.
constexpr int kSlideIterations = 4;

// Nearest blocking hit of the capsule's sweep, skipping the controller itself, triggers,
// ignored layers and surfaces the capsule is already leaving.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    int layer;
    btVector3 direction;

    // The normalisation needs two different end points. Slide ensures this, because its reach is
    // always longer than kContactGap.
    SweepCallback(const btCollisionObject* s, int l, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), layer(l), direction((to - from).normalized()) {}

    // Replaces Bullet's own group and mask test, so these checks alone decide what blocks. Objects
    // without a ProxyInfo are ignored.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        const detail::ProxyInfo* info = detail::PhysicsWorld::InfoOf(object);
        return info != nullptr && !info->trigger && detail::PhysicsWorld::LayersCollide(layer, info->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Bullet may report the normal in the hit object's frame. It is turned to world space here
        // because both the test below and the base call expect that.
        btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                              : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Returning the current closest fraction leaves the best hit so far unchanged. A floor
        // with normal (0, 1, 0) swept along (1, 0, 0) gives a dot product of 0 and is skipped, so
        // resting contact doesn't stop sideways motion.
        if (normal.dot(direction) >= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, true);
    }
};

// Overlaps of the capsule at its current pose, for pushing it out of what it starts inside.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int layer;
    btVector3 push{0, 0, 0};
    // Signed distance of the deepest overlap: negative when penetrating, 0 while none has been
    // found.
    float deepest = 0.0f;

    PenetrationCallback(const btCollisionObject* s, int l) : self(s), layer(l) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        const detail::ProxyInfo* info = detail::PhysicsWorld::InfoOf(object);
        return info != nullptr && !info->trigger && detail::PhysicsWorld::LayersCollide(layer, info->layer);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        // Overlaps of up to 0.0001 count as touching, and a shallower contact never replaces a
        // deeper one.
        if (distance >= -1e-4f || distance >= deepest) return 0.0f;
        deepest = distance;
        // The normal points from object 1 to object 0.
        const btVector3 out = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        // The distance is negative, so negating it gives the length of the push: -0.05 moves the
        // capsule 0.05 outwards.
        push = out * -distance;
        return 0.0f;
    }
};
}  // namespace

struct CharacterController::Sweep {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
};

void CharacterController::radius(float value) {
    _radius = Mathf::Max(0.0f, value);
    ShapeChanged();
}

void CharacterController::height(float value) {
    _height = Mathf::Max(0.0f, value);
    ShapeChanged();
}

void CharacterController::center(const Vector3& value) {
    _center = value;
    ShapeChanged();
}

// Axis 1 is y, the only one a controller uses. This version reads the transform's current scale,
// while the overrides below use the scale they are given.
void CharacterController::ScaledCapsule(float& radius, float& height) const {
    CapsuleCollider::ScaledSize(_radius, _height, 1, transform().lossyScale(), radius, height);
}

detail::OwnedShape CharacterController::BuildShape(const Vector3& scale) const {
    float r = 0.0f, h = 0.0f;
    CapsuleCollider::ScaledSize(_radius, _height, 1, scale, r, h);
    detail::OwnedShape owned;
    owned.shape = detail::SharedPrimitive(detail::PrimitiveKind::Capsule, Vector3(r, h - 2.0f * r, 0));
    return owned;
}

bool CharacterController::ContainsLocal(const Vector3& point, const Vector3& scale) const {
    float r = 0.0f, h = 0.0f;
    CapsuleCollider::ScaledSize(_radius, _height, 1, scale, r, h);
    return CapsuleCollider::CapsuleContains(point, r, h);
}

void CharacterController::AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                               std::vector<int>& indices) const {
    float r = 0.0f, h = 0.0f;
    CapsuleCollider::ScaledSize(_radius, _height, 1, scale, r, h);
    detail::AppendCapsuleTriangles(r, h, vertices, indices);
}

// [SECTION] Moving ---------------------------------------------------------------------------

CollisionFlags CharacterController::Move(const Vector3& motion) {
    detail::ColliderBinding* b = binding();
    // Slide, Depenetrate and PlaceAt use the binding unchecked and rely on this test. Returning
    // here leaves velocity, flags and grounded state as the last completed Move set them.
    if (!isActiveAndEnabled() || b == nullptr || !b->object) {
        Log::Warning(std::string(LOG_TAG) + "Move called on inactive controller '" + name() + "'");
        return CollisionFlags::None;
    }
    Vector3 start;
    Quaternion upright;
    FramePose(start, upright);
    // The original start is kept, so the velocity computed below includes any push out of an
    // overlap. This step runs even when the motion is too short to be carried out.
    Vector3 position = Depenetrate(start);
    CollisionFlags flags = CollisionFlags::None;
    if (motion.magnitude() >= _minMoveDistance) {
        const Vector3 sideways(motion.x, 0.0f, motion.z);
        float lift = 0.0f;
        if (sideways.sqrMagnitude() > 0.0f && _stepOffset > 0.0f) {
            CollisionFlags ignored = CollisionFlags::None;
            // A ceiling can cut the raise short, so the lift is measured from the result. Flags
            // from this pass are discarded, since the caller didn't ask for that upward motion.
            const Vector3 raised = Slide(position, Vector3(0.0f, _stepOffset, 0.0f), true, ignored);
            lift = raised.y - position.y;
            position = raised;
        }
        position = Slide(position, sideways, false, flags);
        // Takes back the lift together with the requested vertical motion. A motion of -0.05 after
        // a lift of 0.3 sweeps down 0.35, ending on top of a step if one was crossed.
        position = Slide(position, Vector3(0.0f, motion.y - lift, 0.0f), true, flags);
    }
    PlaceAt(position);
    const float dt = Time::deltaTime();
    // A zero frame time would divide by zero, so the velocity is then reported as zero.
    _velocity = dt > 0.0f ? (position - start) / dt : Vector3::zero();
    _flags = flags;
    _grounded = flags & CollisionFlags::Below;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    const float g = Physics::gravity().y;
    // On the ground the speed restarts at one frame of gravity instead of zero, so the next Move
    // still presses down and can find the floor. With gravity -10 and a frame of 0.02, it is -0.2
    // when grounded and -0.4 after one more frame in the air.
    _fallSpeed = _grounded ? g * dt : _fallSpeed + g * dt;
    Move(Vector3(speed.x * dt, _fallSpeed * dt, speed.z * dt));
    return _grounded;
}

Vector3 CharacterController::Slide(const Vector3& start, const Vector3& motion, bool verticalPass, CollisionFlags& flags) {
    detail::ColliderBinding& b = *binding();
    auto& world = detail::PhysicsWorld::Get().world();
    // The cast relies on BuildShape producing a capsule, which is convex as the sweep requires.
    const auto* shape = static_cast<const btConvexShape*>(b.shape.shape.get());
    float radius = 0.0f, height = 0.0f;
    ScaledCapsule(radius, height);
    const float halfSegment = Mathf::Max(0.0f, height * 0.5f - radius);
    // The y part of a unit normal is the cosine of the slope angle, so steepness can be compared
    // without an inverse cosine. At 45 degrees the threshold is about 0.707; a normal with y 0.8
    // is walkable.
    const float walkable = std::cos(_slopeLimit * Mathf::Deg2Rad);

    Vector3 position = start;
    Vector3 remaining = motion;
    for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
        const float length = remaining.magnitude();
        const Vector3 direction = remaining / length;
        // Sweep a gap further than asked: a surface within the gap counts as touched, so a
        // controller resting kContactGap above the ground stays grounded.
        const float reach = length + kContactGap;
        const btVector3 from = ToBt(position);
        const btVector3 to = ToBt(position + direction * reach);
        SweepCallback sweep(b.object.get(), b.info.layer, from, to);
        world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), sweep, 0.0f);
        if (!sweep.hasHit()) {
            // Only the requested motion is applied, without the extra gap that was swept.
            position += remaining;
            break;
        }
        // The fraction refers to the extended reach. For length 1 and fraction 0.5, the hit is at
        // 0.505 and the capsule travels 0.495. The lower clamp prevents a backward move when it
        // already stands within the gap.
        const float travel = Mathf::Clamp(sweep.m_closestHitFraction * reach - kContactGap, 0.0f, length);
        position += direction * travel;
        const Vector3 normal = FromBt(sweep.m_hitNormalWorld).normalized();
        const float contactY = sweep.m_hitPointWorld.y();
        // The contact is sorted by its height against the end-sphere centres. With height 2,
        // radius 0.5 and the centre at y 1, contacts at 0.5 or lower are Below, at 1.5 or higher
        // Above, and between them Sides.
        if (contactY <= position.y - halfSegment) {
            flags = flags | CollisionFlags::Below;
        } else if (contactY >= position.y + halfSegment) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
        Vector3 rest = direction * (length - travel);
        // Removes the part of the leftover motion that points into the surface: (1, -1, 0) on a
        // flat floor becomes (1, 0, 0).
        rest -= normal * Vector3::Dot(rest, normal);
        // Stopping here keeps downward motion from turning into a slow slide down a walkable
        // slope.
        if (verticalPass && normal.y >= walkable) break;  // standing on walkable ground
        if (!verticalPass && normal.y < walkable && rest.y > 0.0f) {
            // Too steep to climb: slide along it horizontally only.
            const Vector3 across = Vector3(normal.x, 0.0f, normal.z).normalized();
            // Dropping y alone would still push into the slope, so the horizontal part facing it
            // goes too. Heading straight at a steep face leaves nothing; an oblique approach keeps
            // its sideways part.
            rest.y = 0.0f;
            rest -= across * Vector3::Dot(rest, across);
        }
        remaining = rest;
    }
    return position;
}

Vector3 CharacterController::Depenetrate(const Vector3& start) {
    detail::ColliderBinding& b = *binding();
    auto& world = detail::PhysicsWorld::Get().world();
    Vector3 position = start;
    for (int i = 0; i < kSlideIterations; ++i) {
        // The contact test reads the object's own transform, so each trial position must be
        // written to it first.
        b.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
        PenetrationCallback overlap(b.object.get(), b.info.layer);
        world.contactTest(b.object.get(), overlap);
        if (overlap.deepest >= 0.0f) break;
        // Half a contact gap is added so the capsule ends clear of the surface instead of exactly
        // touching it: a push of 0.05 moves it 0.055. Each round resolves the deepest overlap
        // only, then tests again.
        position += FromBt(overlap.push) + FromBt(overlap.push).normalized() * (kContactGap * 0.5f);
    }
    return position;
}

void CharacterController::PlaceAt(const Vector3& framePosition) {
    detail::ColliderBinding& b = *binding();
    Vector3 current;
    Quaternion upright;
    FramePose(current, upright);
    Transform& t = transform();
    // The transform moves by the frame's difference, which preserves the offset of the capsule
    // centre. A frame going from y 1 to 1.5 lifts a transform at 0 to 0.5.
    t.position(t.position() + (framePosition - current));
    // Read back after the transform has moved, so the binding and the collision object hold the
    // pose it actually produced.
    FramePose(b.lastPosition, b.lastRotation);
    b.object->setWorldTransform(ToBt(b.lastPosition, b.lastRotation));
    auto& world = detail::PhysicsWorld::Get().world();
    // Refreshes the broadphase bounds at once, so later queries in the same frame find the capsule
    // at its new place.
    world.updateSingleAabb(b.object.get());
}

}  // namespace engine
