#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine::detail {

namespace {
std::unique_ptr<PhysicsWorld>& TheWorld() {
    // Never destroyed at exit: scene objects torn down after main returns still unregister
    // their colliders from it, and must not find it already gone.
    static auto* world = new std::unique_ptr<PhysicsWorld>();
    return *world;
}
const bool s_registered = Statics::Register([] { TheWorld().reset(); });

// The filter facts of an object live in its broadphase proxy: the group packs the layer and
// flags, the mask names the body it is or rides on (0 for none). A hollow object has no shape
// (a body without colliders) and so never touches anything.
constexpr int kMoving = 1 << 5, kDynamic = 1 << 6, kTrigger = 1 << 7, kHollow = 1 << 8;

int PackGroup(const ProxyInfo& info, const btCollisionObject& object) {
    const bool hollow = object.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
    return (info.layer & 31) | (info.moving ? kMoving : 0) | (info.dynamic ? kDynamic : 0) | (info.trigger ? kTrigger : 0) |
           (hollow ? kHollow : 0);
}

int BodyTag(const ProxyInfo& info) { return info.body != nullptr ? static_cast<const Object*>(info.body)->GetInstanceID() : 0; }

// Pairs enter the narrow phase only when they can matter: shapes on both sides, layers that
// collide, not two parts of one body, something moving, and a simulated body or a trigger among them (kinematic things,
// controllers and statics only need each other to report triggers).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const int a = proxy0->m_collisionFilterGroup, b = proxy1->m_collisionFilterGroup;
        if (((a | b) & kHollow) != 0) return false;
        if (!PhysicsWorld::LayersCollide(a & 31, b & 31)) return false;
        if (proxy0->m_collisionFilterMask != 0 && proxy0->m_collisionFilterMask == proxy1->m_collisionFilterMask) return false;
        if (((a | b) & kMoving) == 0) return false;
        if (((a | b) & kDynamic) != 0) return true;
        return ((a | b) & kTrigger) != 0;
    }
};

struct ShapeKey {
    PrimitiveKind kind;
    float x, y, z;
    bool operator<(const ShapeKey& o) const {
        if (kind != o.kind) return kind < o.kind;
        if (x != o.x) return x < o.x;
        if (y != o.y) return y < o.y;
        return z < o.z;
    }
};

// The shapes made, and how many entries may gather before the expired ones are swept out:
// twice what was left after the last sweep, so sweeps stay rare however many shapes live.
struct ShapeTable {
    std::map<ShapeKey, std::weak_ptr<btCollisionShape>> shapes;
    std::size_t sweepAbove = 64;
};
ShapeTable& Shapes() {
    static ShapeTable table;
    return table;
}
const bool s_shapesRegistered = Statics::Register([] { Shapes() = ShapeTable(); });

// Half a second of steps: longer than the gaps between a wobbling trigger's frames.
constexpr std::uint32_t kSettleSteps = 25;

// A new contact: where either side has a material of its own, friction and bounce follow the
// materials' combine modes; between two default materials the library's product stands.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    const Collider* first = PhysicsWorld::ColliderOf(a->getCollisionObject(), a->m_index >= 0 ? a->m_index : indexA);
    const Collider* second = PhysicsWorld::ColliderOf(b->getCollisionObject(), b->m_index >= 0 ? b->m_index : indexB);
    const PhysicsMaterial none;
    const PhysicsMaterial& ma = first != nullptr ? first->material : none;
    const PhysicsMaterial& mb = second != nullptr ? second->material : none;
    if (ma.IsDefault() && mb.IsDefault()) return false;
    point.m_combinedFriction = PhysicsMaterial::Combine(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine);
    point.m_combinedRestitution = PhysicsMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

bool Moved(const Vector3& a, const Vector3& b) { return a.x != b.x || a.y != b.y || a.z != b.z; }
bool Moved(const Quaternion& a, const Quaternion& b) { return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w; }
}  // namespace

std::shared_ptr<btCollisionShape> SharedPrimitive(PrimitiveKind kind, const Vector3& size) {
    ShapeTable& table = Shapes();
    auto& shapes = table.shapes;
    const ShapeKey key{kind, size.x, size.y, size.z};
    if (auto it = shapes.find(key); it != shapes.end()) {
        if (auto shape = it->second.lock()) return shape;
    }
    std::shared_ptr<btCollisionShape> shape;
    switch (kind) {
        case PrimitiveKind::Box: shape = std::make_shared<btBoxShape>(ToBt(size)); break;
        case PrimitiveKind::Sphere: shape = std::make_shared<btSphereShape>(size.x); break;
        case PrimitiveKind::Capsule: shape = std::make_shared<btCapsuleShape>(size.x, size.y); break;
    }
    if (shapes.size() > table.sweepAbove) {
        std::erase_if(shapes, [](const auto& entry) { return entry.second.expired(); });
        table.sweepAbove = std::max<std::size_t>(64, shapes.size() * 2);
    }
    shapes[key] = shape;
    return shape;
}

namespace {
void AppendHearers(const SceneObject& object, Hearers::List& list, std::uint8_t& listens) {
    for (Component* component : object.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        if (behaviour == nullptr || dynamic_cast<Collider*>(component) != nullptr || dynamic_cast<Rigidbody*>(component) != nullptr) {
            continue;
        }
        list.emplace_back(behaviour);
        listens |= behaviour->contactCallbacks();
    }
}
}  // namespace

const std::shared_ptr<const Hearers::List>& Hearers::Of(const Collider& collider) {
    const SceneObject& own = collider.sceneObject();
    const Rigidbody* body = collider.attachedRigidbody();
    const SceneObject* bodyObject = body != nullptr && &body->sceneObject() != &own ? &body->sceneObject() : nullptr;
    const int bodyNow = bodyObject != nullptr ? static_cast<const Object*>(body)->GetInstanceID() : 0;
    if (list && own.componentsVersion() == ownVersion && bodyNow == bodyId &&
        (bodyObject == nullptr || bodyObject->componentsVersion() == bodyVersion)) {
        return list;
    }
    auto fresh = std::make_shared<List>();
    listens = 0;
    AppendHearers(own, *fresh, listens);
    if (bodyObject != nullptr) AppendHearers(*bodyObject, *fresh, listens);
    ownVersion = own.componentsVersion();
    bodyVersion = bodyObject != nullptr ? bodyObject->componentsVersion() : 0;
    bodyId = bodyNow;
    allAwake = false;
    list = std::move(fresh);
    return list;
}

PhysicsWorld& PhysicsWorld::Get() {
    auto& world = TheWorld();
    if (!world) {
        world = std::make_unique<PhysicsWorld>();
        world->_hook = Runtime::AddHook(FramePhase::Physics, HookOrder::PhysicsStep, [] {
            if (PhysicsWorld* w = Peek()) w->Step(Time::deltaTime());
        });
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Peek() { return TheWorld().get(); }

PhysicsWorld::PhysicsWorld()
    : _config(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_config.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _filter(std::make_unique<PairFilter>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get())) {
    _triggerOverlaps = InstallTriggerOverlaps(*_dispatcher, *_config);
    _world->getPairCache()->setOverlapFilterCallback(_filter.get());
    gContactAddedCallback = &CombineMaterials;
    // Static objects sleep and are refreshed by hand when they move.
    _world->setForceUpdateAllAabbs(false);
    _world->setGravity(ToBt(Physics::gravity()));
}

PhysicsWorld::~PhysicsWorld() {
    // Bullet objects belong to their components; take them out before the world goes.
    for (ColliderBinding* b : _free) _world->removeCollisionObject(b->object.get());
    for (BodyBinding* b : _bodies) _world->removeRigidBody(b->body.get());
}

// [SECTION] Membership -----------------------------------------------------------------------

void PhysicsWorld::AddToWorld(btCollisionObject& object) {
    const ProxyInfo& info = *InfoOf(&object);
    if (auto* body = btRigidBody::upcast(&object)) {
        _world->addRigidBody(body, PackGroup(info, object), BodyTag(info));
    } else {
        _world->addCollisionObject(&object, PackGroup(info, object), BodyTag(info));
    }
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject& object) {
    if (auto* body = btRigidBody::upcast(&object)) {
        _world->removeRigidBody(body);
    } else {
        _world->removeCollisionObject(&object);
    }
}

void PhysicsWorld::AddFree(ColliderBinding& binding) {
    AddToWorld(*binding.object);
    binding.concave = binding.object->getCollisionShape()->isConcave();
    if (binding.concave) ++_meshShapes;
    binding.listIndex = _free.size();
    _free.push_back(&binding);
}

void PhysicsWorld::RemoveFree(ColliderBinding& binding) {
    Unsettle(binding);
    _world->removeCollisionObject(binding.object.get());
    if (binding.concave) --_meshShapes;
    binding.concave = false;
    const std::size_t i = binding.listIndex;
    if (i < _free.size() && _free[i] == &binding) {
        _free[i] = _free.back();
        _free[i]->listIndex = i;
        _free.pop_back();
    }
}

void PhysicsWorld::AddBody(BodyBinding& binding) {
    AddToWorld(*binding.body);
    binding.listIndex = _bodies.size();
    _bodies.push_back(&binding);
}

void PhysicsWorld::RemoveBody(BodyBinding& binding) {
    _world->removeRigidBody(binding.body.get());
    const std::size_t i = binding.listIndex;
    if (i < _bodies.size() && _bodies[i] == &binding) {
        _bodies[i] = _bodies.back();
        _bodies[i]->listIndex = i;
        _bodies.pop_back();
    }
}

void PhysicsWorld::Refilter(btCollisionObject& object) {
    RemoveFromWorld(object);
    AddToWorld(object);
}

void PhysicsWorld::RefilterAll() {
    for (ColliderBinding* b : _free) Refilter(*b->object);
    for (BodyBinding* b : _bodies) Refilter(*b->body);
}

void PhysicsWorld::ApplyGravity(const Vector3& gravity) {
    _world->setGravity(ToBt(gravity));
    for (BodyBinding* b : _bodies) {
        if (b->info.dynamic && b->owner->useGravity()) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate(true);
        }
    }
}

// [SECTION] Lookups --------------------------------------------------------------------------

const ProxyInfo* PhysicsWorld::InfoOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<const ProxyInfo*>(object->getUserPointer()) : nullptr;
}

ColliderBinding* PhysicsWorld::BindingOf(const btCollisionObject* object, int childIndex) {
    const ProxyInfo* info = InfoOf(object);
    if (info == nullptr) return nullptr;
    if (info->colliderBinding != nullptr) return info->colliderBinding;  // free, or a one-shape body
    if (info->kind != ProxyKind::Body) return nullptr;
    const auto& colliders = info->bodyBinding->colliders;
    if (colliders.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders.size()) return colliders[static_cast<std::size_t>(childIndex)];
    return colliders[0];
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    ColliderBinding* binding = BindingOf(object, childIndex);
    return binding != nullptr ? binding->owner : nullptr;
}

// [SECTION] Stepping -------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    std::vector<Collider*> rebuild;
    for (ColliderBinding* b : _free) {
        const Transform& t = b->owner->transform();
        // A collider whose transform did not move needs only its layer checked.
        const std::uint32_t version = t.worldPoseVersion();
        if (version == b->seenPose) {
            if (t.sceneObject().layer() != b->info.layer) SyncFree(*b);
            continue;
        }
        if (Moved(t.lossyScale(), b->builtScale)) {
            rebuild.push_back(b->owner);
            continue;
        }
        SyncFree(*b);
        b->seenPose = version;
    }
    for (Collider* collider : rebuild) collider->RescaleFreeShape();
    for (BodyBinding* b : _bodies) SyncBody(*b);
}

void PhysicsWorld::SyncFree(ColliderBinding& b) {
    const int layer = b.owner->sceneObject().layer();
    if (layer != b.info.layer) {
        b.info.layer = layer;
        Refilter(*b.object);
    }
    Vector3 position;
    Quaternion rotation;
    b.owner->FramePose(position, rotation);
    if (!Moved(position, b.lastPosition) && !Moved(rotation, b.lastRotation)) return;
    const Bounds before = b.reportsGeometry ? b.owner->bounds() : Bounds();
    b.lastPosition = position;
    b.lastRotation = rotation;
    b.object->setWorldTransform(ToBt(position, rotation));
    _world->updateSingleAabb(b.object.get());
    Settle(b);
    if (b.reportsGeometry) {
        Collider::geometryChanged().Invoke(before);
        Collider::geometryChanged().Invoke(b.owner->bounds());
    }
}

void PhysicsWorld::SyncBody(BodyBinding& b) {
    Rigidbody& owner = *b.owner;
    const Transform& t = *b.transform;
    const int layer = t.sceneObject().layer();
    if (layer != b.info.layer) {
        b.info.layer = layer;
        Refilter(*b.body);
    }
    const std::uint32_t version = t.worldPoseVersion();
    if (version == b.seenPose && !b.shapeDirty && !b.pendingPose) return;  // did not move
    b.seenPose = version;
    // Root transforms (the usual case) are read straight from their local pose.
    const bool root = t.parent() == nullptr;
    if (b.shapeDirty || Moved(root ? t.localScale() : t.lossyScale(), b.lastScale)) owner.RebuildShape();
    Vector3 position = root ? t.localPosition() : t.position();
    Quaternion rotation = root ? t.localRotation() : t.rotation();
    bool moved = Moved(position, b.lastPosition) || Moved(rotation, b.lastRotation);
    if (b.pendingPose) {
        position = b.pendingPosition;
        rotation = b.pendingRotation;
        b.pendingPose = false;
        b.writeBack = true;
        moved = true;
    }
    if (!moved) return;
    b.lastPosition = position;
    b.lastRotation = rotation;
    const btTransform pose = ToBt(position, rotation);
    if (b.motion) {
        b.motion->setWorldTransform(pose);  // Bullet moves kinematic bodies there over the step
    } else {
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
    }
}

void PhysicsWorld::WriteBack() {
    for (BodyBinding* b : _bodies) {
        const bool write = b->info.dynamic ? b->body->isActive() : b->writeBack;
        b->writeBack = false;
        if (!write) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = *b->transform;
        const Vector3 position = FromBt(pose.getOrigin());
        const Quaternion rotation = FromBt(pose.getRotation());
        if (t.parent() == nullptr) {
            t.localPosition(position);
            t.localRotation(rotation);
            b->lastPosition = position;
            b->lastRotation = rotation;
            continue;
        }
        t.SetPositionAndRotation(position, rotation);
        b->lastPosition = t.position();  // as the transform holds it, so the next sync sees no move
        b->lastRotation = t.rotation();
    }
    for (ColliderBinding* b : _free) {
        if (b->followsBody) SyncFree(*b);
    }
}

// Bullet scales velocities by (1 - d)^dt before integrating forces; d is chosen so that this
// is the factor max(0, 1 - drag x dt) each step.
void PhysicsWorld::SetDamping(BodyBinding& b, float dt) {
    auto coefficient = [dt](float drag) {
        const float factor = 1.0f - drag * dt;
        return factor <= 0.0f ? 1.0f : 1.0f - std::pow(factor, 1.0f / dt);
    };
    b.body->setDamping(coefficient(b.drag), coefficient(b.angularDrag));
    b.dampedFor = dt;
}

// Bullet's broadphase keeps still objects in a tree of their own: a static object whose box
// changes moves to the tree of moving ones, and back once it has kept still for two steps. A
// wobbling trigger changes size every frame but not every step (frames are longer than steps),
// so it moved between the trees, each time looking for new pairs in both, about once a frame.
// A refreshed static object is kept with the moving ones while it settles: touching its box
// again costs nothing when the box is unchanged.
void PhysicsWorld::Settle(ColliderBinding& b) {
    if (!b.object || b.object->isActive()) return;  // Bullet refreshes active objects itself
    b.settleUntil = _steps + kSettleSteps;
    if (b.settleSlot != static_cast<std::size_t>(-1)) return;
    b.settleSlot = _settling.size();
    _settling.push_back(&b);
}

void PhysicsWorld::Unsettle(ColliderBinding& b) {
    const std::size_t i = b.settleSlot;
    if (i < _settling.size() && _settling[i] == &b) {
        ColliderBinding* last = _settling.back();
        _settling[i] = last;
        last->settleSlot = i;
        _settling.pop_back();
    }
    b.settleSlot = static_cast<std::size_t>(-1);
}

void PhysicsWorld::KeepSettling() {
    btBroadphaseInterface& broadphase = *_world->getBroadphase();
    for (std::size_t i = 0; i < _settling.size();) {
        ColliderBinding& b = *_settling[i];
        if (_steps > b.settleUntil) {
            Unsettle(b);
            continue;
        }
        if (btBroadphaseProxy* proxy = b.object->getBroadphaseHandle()) {
            broadphase.setAabb(proxy, proxy->m_aabbMin, proxy->m_aabbMax, _dispatcher.get());
        }
        ++i;
    }
}

void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) return;
    ++_steps;
    SyncTransforms();
    KeepSettling();
    for (BodyBinding* b : _bodies) {
        if (b->dampedFor != dt) SetDamping(*b, dt);
    }
    _world->stepSimulation(dt, 0, dt);
    WriteBack();
    ContactTracker::Get().Process(*this);
}

}  // namespace engine::detail
