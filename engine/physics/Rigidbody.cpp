/*
 * Gives a scene component a simulated Bullet rigid body and keeps the two in agreement while the
 * component is enabled. Register creates the body and pulls in the colliders beneath it, and
 * Unregister destroys the body and hands those colliders back to the world. Attach, Detach and a
 * change of kinematic state go through RebuildShape, which ends in ApplyMassAndFlags, while the
 * mass, gravity and constraint setters call ApplyMassAndFlags alone. Settings live in the
 * component's own fields, so they survive without a body and are applied when one is made.
 * Velocities live in the Bullet body and are lost with it.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Properties go through the public accessors, so a value written by name is clamped and reaches a
// live body just as a call from code would; with no body yet it is stored for Register.
ISLE_REGISTER_TYPE(Rigidbody, "engine.Rigidbody") {
    type.Base<Behaviour>()
        .Property<float>("mass", [](const Rigidbody& r) { return r.mass(); }, [](Rigidbody& r, const float& v) { r.mass(v); })
        .Property<float>("drag", [](const Rigidbody& r) { return r.drag(); }, [](Rigidbody& r, const float& v) { r.drag(v); })
        .Property<float>("angularDrag", [](const Rigidbody& r) { return r.angularDrag(); },
                         [](Rigidbody& r, const float& v) { r.angularDrag(v); })
        .Property<bool>("useGravity", [](const Rigidbody& r) { return r.useGravity(); },
                        [](Rigidbody& r, const bool& v) { r.useGravity(v); })
        .Property<bool>("isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
                        [](Rigidbody& r, const bool& v) { r.isKinematic(v); })
        .Property<RigidbodyConstraints>("constraints", [](const Rigidbody& r) { return r.constraints(); },
                                        [](Rigidbody& r, const RigidbodyConstraints& v) { r.constraints(v); })
        .Property<RigidbodySleepMode>("sleepMode", [](const Rigidbody& r) { return r.sleepMode(); },
                                      [](Rigidbody& r, const RigidbodySleepMode& v) { r.sleepMode(v); });
}

using detail::FromBt;
using detail::ToBt;

namespace {
// True when at least one bit is shared, so passing a combined flag asks whether any of its parts
// is set.
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// Inertia of a 0.5 m sphere, for bodies without colliders (Bullet's empty shape has none).
btVector3 DefaultInertia(float mass) {
    // A solid sphere has inertia 2/5 * m * r^2, and 0.25 is 0.5 squared: a mass of 10 gives 0.4 *
    // 10 * 0.25 = 1 on each axis.
    const float i = 0.4f * mass * 0.25f;
    return {i, i, i};
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() { Unregister(); }

void Rigidbody::OnEnable() { Register(); }
void Rigidbody::OnDisable() { Unregister(); }

// [SECTION] World membership ---------------------------------------------------------------

void Rigidbody::Register() {
    // The binding is kept across disable and enable and only its body is remade. It lives on the
    // heap because the Bullet body holds pointers to its info and empty shape, so its address must
    // not change while a body exists.
    if (!_binding) _binding = std::make_unique<detail::BodyBinding>();
    detail::BodyBinding& b = *_binding;
    if (b.body) return;
    b.owner = this;
    b.transform = &transform();
    b.drag = _drag;
    b.angularDrag = _angularDrag;
    b.info = detail::ProxyInfo{};
    b.info.kind = detail::ProxyKind::Body;
    b.info.layer = sceneObject().layer();
    b.info.body = this;
    b.info.moving = true;
    b.info.bodyBinding = &b;
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(_mass, nullptr, &b.empty));
    b.body->setUserPointer(&b.info);
    const Transform& t = transform();
    b.lastPosition = t.position();
    b.lastRotation = t.rotation();
    b.body->setWorldTransform(ToBt(b.lastPosition, b.lastRotation));
    // Bullet derives a kinematic body's velocity from the difference between this transform and
    // the current one. Left at the identity, a body starting at (10, 0, 0) would seem to have
    // travelled 10 units in its first step.
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    detail::PhysicsWorld::Get().AddBody(b);
    RebuildShape();

    // Colliders already in the world below this body now belong to it (or ride on it).
    for (Collider* collider : GetComponentsInChildren<Collider>()) {
        // Only colliders with a Bullet object of their own are moved over; a part of some body's
        // compound has none. The next check leaves alone those that answer to a different body.
        if (!collider->_binding || !collider->_binding->object) continue;
        if (Collider::RegisteredBodyFor(*collider) != this) continue;
        collider->Unregister();
        collider->Register();
    }
}

// Safe to call twice: the destructor calls it after OnDisable, and the missing body ends the
// second call at once. The affected colliders are gathered first and registered again only after
// the body is gone, so they cannot join it again and the world's free list is not walked while it
// changes.
void Rigidbody::Unregister() {
    if (!_binding || !_binding->body) return;
    detail::BodyBinding& b = *_binding;
    std::vector<Collider*> released;
    for (detail::ColliderBinding* cb : b.colliders) {
        cb->body = nullptr;
        cb->childIndex = -1;
        released.push_back(cb->owner);
    }
    b.colliders.clear();
    // Peek rather than Get, so that tearing down a component after the world has gone does not
    // create a new one.
    auto* world = detail::PhysicsWorld::Peek();
    if (world != nullptr) {
        // Triggers and other free colliders that follow this body are not in its own list; they
        // are found by the body recorded in their info.
        for (detail::ColliderBinding* cb : world->freeColliders()) {
            if (cb->info.body == this) released.push_back(cb->owner);
        }
        world->RemoveBody(b);
    }
    // The body lets go of the compound before the compound is freed, and the motion state goes
    // after the body that points to it.
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    b.body.reset();
    b.motion.reset();
    for (Collider* collider : released) {
        collider->_binding->body = nullptr;
        if (collider->_binding->object) collider->Unregister();
        collider->_binding->shape = {};
        // A collider that is disabled or about to be destroyed stays out of the world.
        if (collider->isActiveAndEnabled() && !collider->sceneObject().IsDestroyPending()) collider->Register();
    }
}

// Needs the bindings of both sides to exist. With no live body the collider is still listed, and
// the shape is made when Register runs RebuildShape.
void Rigidbody::Attach(Collider& collider) {
    detail::ColliderBinding* cb = collider._binding.get();
    cb->body = this;
    cb->info = detail::ProxyInfo{};
    cb->info.layer = collider.sceneObject().layer();
    cb->info.body = this;
    cb->info.collider = &collider;
    _binding->colliders.push_back(cb);
    RebuildShape();
}

// The rebuild renumbers the child indices of the colliders that remain, so indices read earlier no
// longer hold.
void Rigidbody::Detach(Collider& collider) {
    detail::BodyBinding& b = *_binding;
    detail::ColliderBinding* cb = collider._binding.get();
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), cb), b.colliders.end());
    cb->body = nullptr;
    cb->childIndex = -1;
    RebuildShape();
    cb->shape = {};  // only now: the old compound held it until the rebuild
}

// Makes the collision shape anew from the listed colliders, keeping the same btRigidBody. The body
// is out of the world meanwhile, because its broadphase proxy and cached contact pairs belong to
// the old shape. Does nothing without a body.
void Rigidbody::RebuildShape() {
    detail::BodyBinding& b = *_binding;
    if (!b.body) return;
    auto* world = detail::PhysicsWorld::Peek();
    if (world != nullptr) world->world().removeRigidBody(b.body.get());
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();

    const Transform& t = transform();
    const btTransform bodyPose = ToBt(t.position(), t.rotation());
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider at
    // (10, 1, 0) becomes a child at (0, 1, 0).
    const btTransform toBody = bodyPose.inverse();
    std::vector<btTransform> childPoses;
    for (detail::ColliderBinding* cb : b.colliders) {
        cb->owner->BuildOwnShape();
        Vector3 p;
        Quaternion q;
        cb->owner->FramePose(p, q);
        childPoses.push_back(toBody * ToBt(p, q));
    }
    btCollisionShape* shape = &b.empty;
    // One collider sitting on the body's own pose, to within a millionth of a unit, needs no
    // compound. Its shape is used directly, its child index stays -1, and hits are resolved
    // through info.colliderBinding instead. A single collider with an offset still needs a
    // compound to carry that offset.
    const bool single = b.colliders.size() == 1 && childPoses[0].getOrigin().length2() < 1e-12f &&
                        childPoses[0].getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
    b.info.colliderBinding = single ? b.colliders[0] : nullptr;
    if (single) {
        shape = b.colliders[0]->shape.shape.get();
        b.colliders[0]->childIndex = -1;
    } else if (!b.colliders.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        for (std::size_t i = 0; i < b.colliders.size(); ++i) {
            // The compound stores a plain pointer, so each collider's binding must keep its shape
            // alive for as long as the compound exists.
            b.compound->addChildShape(childPoses[i], b.colliders[i]->shape.shape.get());
            b.colliders[i]->childIndex = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    b.body->setCollisionShape(shape);
    b.lastScale = t.lossyScale();
    b.shapeDirty = false;
    // Has to come after the shape is set, as inertia is computed from it, and before AddToWorld,
    // which packs info.dynamic into the broadphase proxy.
    ApplyMassAndFlags();
    if (world != nullptr) world->AddToWorld(*b.body);
}

// Writes every setting to the body from the component's fields, so it can be repeated at any time.
// It also puts a sleeping body back into the active state.
void Rigidbody::ApplyMassAndFlags() {
    detail::BodyBinding& b = *_binding;
    btRigidBody& body = *b.body;
    // Both flags are cleared because setMassProps adds the static flag for a mass of 0, and a body
    // turning from kinematic to dynamic must lose both.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // materials combine per contact
    if (_isKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Bullet reads a kinematic body's pose from its motion state, so this one starts at the
        // current pose and the body does not jump.
        b.motion = std::make_unique<btDefaultMotionState>(body.getWorldTransform());
        body.setMotionState(b.motion.get());
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        btVector3 inertia = DefaultInertia(_mass);
        // The empty shape cannot compute an inertia; the default stays in place so that a body
        // without colliders can still turn.
        if (body.getCollisionShape() != &b.empty) body.getCollisionShape()->calculateLocalInertia(_mass, inertia);
        body.setMassProps(_mass, inertia);
        body.setMotionState(nullptr);
        b.motion.reset();
        body.forceActivationState(_sleepMode == RigidbodySleepMode::NeverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
    }
    body.updateInertiaTensor();
    b.info.dynamic = !_isKinematic;
    if (_useGravity && !_isKinematic) {
        // The flag decides whether Bullet may overwrite this body's gravity with the world's when
        // the body is added or the world's gravity changes. Zero gravity alone would not last,
        // hence the flag in the other branch.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(Physics::gravity()));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    const auto c = _constraints;
    // A factor of 0 cancels forces and impulses along that axis, and 1 lets them through.
    body.setLinearFactor(btVector3(Has(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   Has(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   Has(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(Has(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    Has(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    Has(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    body.setDamping(0.0f, 0.0f);
    b.dampedFor = 0.0f;  // the next step sets it for its length
    body.setFriction(0.6f);
    body.setRestitution(0.0f);
}

void Rigidbody::sleepMode(RigidbodySleepMode value) {
    if (_sleepMode == value) return;
    _sleepMode = value;
    if (!_binding || !_binding->body || _isKinematic) return;
    // forceActivationState is needed because the ordinary setter refuses to leave
    // DISABLE_DEACTIVATION. Kinematic bodies returned above, since they stay in that state
    // whatever the mode.
    _binding->body->forceActivationState(value == RigidbodySleepMode::NeverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    _binding->body->setDeactivationTime(0.0f);
}

bool Rigidbody::IsSleeping() const {
    return _binding && _binding->body && _binding->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Wake() const {
    // Restarts the sleep timer too. A NeverSleep body keeps its state, which activate does not
    // replace.
    if (_binding && _binding->body) _binding->body->activate(true);
}

// [SECTION] Settings -----------------------------------------------------------------------

void Rigidbody::drag(float value) {
    _drag = value < 0.0f ? 0.0f : value;
    if (_binding) {
        _binding->drag = _drag;
        // Zero marks Bullet's damping as out of date, so the next step works it out again for its
        // length.
        _binding->dampedFor = 0.0f;
    }
}

void Rigidbody::angularDrag(float value) {
    _angularDrag = value < 0.0f ? 0.0f : value;
    if (_binding) {
        _binding->angularDrag = _angularDrag;
        _binding->dampedFor = 0.0f;
    }
}

void Rigidbody::mass(float value) {
    // Kept above zero because Bullet takes a mass of 0 to mean an immovable body. On a kinematic
    // body the value is only stored, and applies once it turns dynamic.
    _mass = std::max(value, 1e-7f);
    if (_binding && _binding->body && !_isKinematic) ApplyMassAndFlags();
}

void Rigidbody::useGravity(bool value) {
    _useGravity = value;
    if (_binding && _binding->body) ApplyMassAndFlags();
}

void Rigidbody::isKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    // A full rebuild, not just new flags: the pair filter reads the dynamic state from the proxy,
    // which is renewed only when the body is added again.
    if (_binding && _binding->body) RebuildShape();
}

void Rigidbody::constraints(RigidbodyConstraints value) {
    _constraints = value;
    if (_binding && _binding->body) ApplyMassAndFlags();
}

// [SECTION] State --------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
    return _binding && _binding->body ? FromBt(_binding->body->getLinearVelocity()) : Vector3::zero();
}

// Without a body the value is dropped, not remembered.
void Rigidbody::velocity(const Vector3& value) {
    if (!_binding || !_binding->body) return;
    _binding->body->setLinearVelocity(ToBt(value));
    Wake();
}

Vector3 Rigidbody::angularVelocity() const {
    return _binding && _binding->body ? FromBt(_binding->body->getAngularVelocity()) : Vector3::zero();
}

void Rigidbody::angularVelocity(const Vector3& value) {
    if (!_binding || !_binding->body) return;
    _binding->body->setAngularVelocity(ToBt(value));
    Wake();
}

Vector3 Rigidbody::position() const {
    if (!_binding || !_binding->body) return transform().position();
    // A waiting move already counts as the position, before the step has carried it out.
    if (_binding->pendingPose) return _binding->pendingPosition;
    return FromBt(_binding->body->getWorldTransform().getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!_binding || !_binding->body) return transform().rotation();
    if (_binding->pendingPose) return _binding->pendingRotation;
    return FromBt(_binding->body->getWorldTransform().getRotation());
}

void Rigidbody::position(const Vector3& value) {
    // With a move waiting, rotation() returns its target. That rotation is therefore applied now,
    // while the waiting position gives way to the new value.
    const Quaternion current = rotation();
    transform().SetPositionAndRotation(value, current);
    if (_binding && _binding->body) _binding->pendingPose = false;
}

void Rigidbody::rotation(const Quaternion& value) {
    const Vector3 current = position();
    transform().SetPositionAndRotation(current, value);
    if (_binding && _binding->body) _binding->pendingPose = false;
}

void Rigidbody::MovePosition(const Vector3& value) {
    if (!_binding || !_binding->body) {
        transform().position(value);
        return;
    }
    detail::BodyBinding& b = *_binding;
    // The first move since the last step fills in the other half of the pose, so the pair is
    // complete. A later MoveRotation then finds pendingPose set and keeps this position; of
    // repeated calls to the same method, the last wins.
    if (!b.pendingPose) b.pendingRotation = rotation();
    b.pendingPose = true;
    b.pendingPosition = value;
}

void Rigidbody::MoveRotation(const Quaternion& value) {
    if (!_binding || !_binding->body) {
        transform().rotation(value);
        return;
    }
    detail::BodyBinding& b = *_binding;
    if (!b.pendingPose) b.pendingPosition = position();
    b.pendingPose = true;
    b.pendingRotation = value;
}

// [SECTION] Forces -------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!_binding || !_binding->body || _isKinematic) return;
    btRigidBody& body = *_binding->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division: mass 2 and acceleration 3 give a force of
        // 6, and 6 / 2 = 3.
        case ForceMode::Acceleration: body.applyCentralForce(f * _mass); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        // setLinearVelocity ignores the linear factor, so it is applied here to keep frozen axes
        // still.
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor()); break;
    }
    Wake();
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!_binding || !_binding->body || _isKinematic) return;
    btRigidBody& body = *_binding->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        case ForceMode::Acceleration: {
            // Angular acceleration: scale by the world inertia tensor.
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            // Bullet keeps inertia along the body's own axes, so the vector is turned into body
            // space, scaled and turned back. With inertia (1, 2, 3) and a body turned 90 degrees
            // about Z, (1, 0, 0) becomes a torque of (2, 0, 0), because the body's Y axis now lies
            // along world X.
            const btVector3 inertia = body.getLocalInertia();
            const btVector3 local = basis.transpose() * t;
            body.applyTorque(basis * btVector3(local.x() * inertia.x(), local.y() * inertia.y(), local.z() * inertia.z()));
            break;
        }
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor()); break;
    }
    Wake();
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 centre = this->position();
    const float distance = Vector3::Distance(centre, position);
    if (radius > 0.0f && distance > radius) return;
    // Fades linearly to nothing at the edge: force 100, radius 10 and distance 4 give 100 * 0.6 =
    // 60. A radius of zero or less means no limit and no fading.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the origin changes only the direction, not the falloff. For a blast 2 units away at
    // the same height, a modifier of 2 pushes the body up at 45 degrees.
    const Vector3 origin = position - Vector3::up() * upwardsModifier;
    AddForce((centre - origin).normalized() * (force * falloff), mode);
}

}  // namespace engine
