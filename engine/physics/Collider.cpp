/*
 * Puts colliders into the Bullet world and takes them out again. Enabling leads to Register, which
 * either hands the collider to a Rigidbody or gives it a collision object of its own in
 * RegisterFree; Unregister undoes whichever of the two happened. The binding carries the state
 * between them: `body` is set while a body holds the collider, `object` while it stands alone, and
 * neither while it is out of the world. Pose and scale are read from the transform when needed,
 * and bounds() depends on the binding, so the order of measuring, adding and removing matters
 * throughout.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Built on first use, so code that runs during static initialisation can reach it whatever the
// order of the files.
Event<const Bounds&>& GeometryEvent() {
    static Event<const Bounds&> event;
    return event;
}
const bool s_registered = Statics::Register([] { GeometryEvent().Clear(); });

Bounds AabbOf(const btCollisionShape& shape, const btTransform& pose) {
    btVector3 min;
    btVector3 max;
    shape.getAabb(pose, min, max);
    Bounds bounds;
    bounds.SetMinMax(detail::FromBt(min), detail::FromBt(max));
    return bounds;
}

}  // namespace

// The nearest body in the world above (or on) this collider's object.
Rigidbody* Collider::RegisteredBodyFor(const Collider& collider) {
    for (SceneObject* object = &collider.sceneObject(); object != nullptr; object = object->parent()) {
        auto* body = object->GetComponent<Rigidbody>();
        // A Rigidbody without a Bullet body is passed over and the walk goes on upwards, so the
        // collider can end up with a body further up the hierarchy.
        if (body != nullptr && body->_binding && body->_binding->body) return body;
    }
    return nullptr;
}

Event<const Bounds&>& Collider::geometryChanged() { return GeometryEvent(); }

Collider::Collider() = default;
Collider::~Collider() {
    Unregister();
    // The tracker keeps a raw pointer to the binding while it holds pairs, so it has to let go
    // before the binding is freed.
    if (_binding) detail::ContactTracker::Get().Forget(*_binding);
}

void Collider::OnEnable() { Register(); }
void Collider::OnDisable() { Unregister(); }

void Collider::isTrigger(bool value) {
    if (_isTrigger == value) return;
    // The flag decides which way Register goes, so a collider in the world leaves under the old
    // value and comes back under the new one. A solid part of a body that becomes a trigger is
    // detached, then gets its own object that follows the body. Outside the world only the flag
    // changes.
    const bool registered = _binding && (_binding->object || _binding->body);
    if (registered) Unregister();
    _isTrigger = value;
    if (registered) Register();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (_binding && _binding->body) return _binding->body;
    // In the world, the binding knows (contact dispatch asks this for every pair, every step).
    if (_binding && _binding->object) return const_cast<Rigidbody*>(_binding->info.body);
    if (dynamic_cast<const CharacterController*>(this) != nullptr) return nullptr;
    // Outside the world this is the same search Register makes, so the answer is the body the
    // collider would go with.
    return RegisteredBodyFor(*this);
}

void Collider::FramePose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    position = t.TransformPoint(LocalCenter());
    // Only the rotation is dropped for an upright collider; its centre still goes through the
    // whole transform.
    rotation = Upright() ? Quaternion::identity() : t.rotation() * LocalTurn();
}

Bounds Collider::bounds() const {
    // The binding is kept after the collider leaves the world, so its existence alone doesn't mean
    // there is a shape to measure.
    if (!_binding || !_binding->shape.shape || (!_binding->object && !_binding->body)) return Bounds();
    Vector3 position;
    Quaternion rotation;
    FramePose(position, rotation);
    const Vector3 scale = transform().lossyScale();
    if (scale == _binding->builtScale) return AabbOf(*_binding->shape.shape, detail::ToBt(position, rotation));
    // Rescaled since the last step: measure the shape the next step will build.
    const detail::OwnedShape rescaled = BuildShape(scale);
    return AabbOf(*rescaled.shape, detail::ToBt(position, rotation));
}

bool Collider::ContainsPoint(const Vector3& worldPoint) const {
    Vector3 position;
    Quaternion rotation;
    FramePose(position, rotation);
    // Scale is not divided out here but handed on, so the shape test works in scaled sizes. With
    // the frame at (1,0,0) and no rotation, the point (3,0,0) becomes (2,0,0) at any scale.
    const Vector3 local = Quaternion::Inverse(rotation) * (worldPoint - position);
    return ContainsLocal(local, transform().lossyScale());
}

void Collider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    // The vector may already hold other surfaces. With 8 vertices present and 4 added, only 8 to
    // 11 are moved to world space; the indices need no change, since they count from the start of
    // `vertices`.
    const std::size_t firstVertex = vertices.size();
    AppendLocalTriangles(transform().lossyScale(), vertices, indices);
    Vector3 position;
    Quaternion rotation;
    FramePose(position, rotation);
    for (std::size_t i = firstVertex; i < vertices.size(); ++i) vertices[i] = position + rotation * vertices[i];
}

void Collider::ShapeChanged() {
    // RebuildShape uses the binding unchecked, hence the test. A collider outside the world needs
    // nothing, because joining builds its shape anew.
    if (_binding && (_binding->object || _binding->body)) RebuildShape();
}

// [SECTION] World membership ---------------------------------------------------------------

void Collider::BuildOwnShape() {
    const Vector3 scale = transform().lossyScale();
    _binding->shape = BuildShape(scale);
    // Kept so bounds() can tell whether the built shape still fits the transform's scale.
    _binding->builtScale = scale;
}

void Collider::Register() {
    if (!_binding) {
        _binding = std::make_unique<detail::ColliderBinding>();
        _binding->owner = this;
        _binding->id = GetInstanceID();
    }
    // Already in the world: a second call must not create a second object.
    if (_binding->object || _binding->body) return;
    Rigidbody* body = RegisteredBodyFor(*this);
    if (dynamic_cast<CharacterController*>(this) != nullptr) body = nullptr;
    // A trigger or a shape that can't join still passes its body to RegisterFree, which makes it a
    // moving object tied to that body.
    if (body != nullptr && CanJoinBody() && !_isTrigger) {
        body->Attach(*this);
        return;
    }
    RegisterFree(body);
}

void Collider::RegisterFree(Rigidbody* body) {
    detail::ColliderBinding& b = *_binding;
    BuildOwnShape();
    const bool controller = dynamic_cast<CharacterController*>(this) != nullptr;
    b.followsBody = body != nullptr;
    b.info = detail::ProxyInfo{};
    b.info.kind = controller ? detail::ProxyKind::Controller : (_isTrigger ? detail::ProxyKind::Trigger : detail::ProxyKind::Static);
    b.info.layer = sceneObject().layer();
    b.info.body = body;
    b.info.trigger = _isTrigger;
    b.info.moving = controller || b.followsBody;
    b.info.collider = this;
    b.info.colliderBinding = &b;
    // Only solid colliders that belong to no body and are no controller announce their box.
    b.reportsGeometry = !controller && !_isTrigger && body == nullptr;

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(b.shape.shape.get());
    // The info lives inside the binding, so this pointer holds only as long as the binding does.
    object->setUserPointer(&b.info);
    int flags = b.info.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds contacts for such an object, which the tracker reads, but the solver
    // doesn't push anything apart.
    if (_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;  // materials combine per contact
    object->setCollisionFlags(flags);
    object->setFriction(0.6f);
    // Bullet skips a pair when neither object is active. Moving colliders therefore stay awake,
    // while static ones sleep and are tested only against something active.
    object->setActivationState(b.info.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    FramePose(b.lastPosition, b.lastRotation);
    b.seenPose = 0;
    object->setWorldTransform(detail::ToBt(b.lastPosition, b.lastRotation));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    b.object = std::move(object);
    detail::PhysicsWorld::Get().AddFree(b);
    // Raised after the object is in place, because bounds() is zero without one.
    if (b.reportsGeometry) geometryChanged().Invoke(bounds());
}

void Collider::Unregister() {
    if (!_binding) return;
    detail::ColliderBinding& b = *_binding;
    if (b.body != nullptr) {
        b.body->Detach(*this);
        return;
    }
    if (!b.object) return;
    // Measured before the object goes, for the same reason; listeners hear of it only once the
    // collider is out.
    const Bounds covered = b.reportsGeometry ? bounds() : Bounds();
    // Bullet's world holds raw pointers to the object, so it is removed there before it is freed,
    // and the shape it points to goes last.
    if (auto* world = detail::PhysicsWorld::Peek()) world->RemoveFree(b);
    b.object.reset();
    b.shape = {};
    if (b.reportsGeometry) geometryChanged().Invoke(covered);
}

void Collider::RebuildShape() {
    if (_binding->body != nullptr) {
        _binding->body->RebuildShape();
        return;
    }
    // Taken along so the collider returns to the same body without a new search. A static solid
    // raises geometryChanged twice on this route, once leaving and once returning.
    Rigidbody* body = const_cast<Rigidbody*>(_binding->info.body);
    Unregister();
    RegisterFree(body);
}

}  // namespace engine

namespace engine {

// Wobbling triggers rescale every frame; leaving and rejoining the world each time cost a
// broadphase removal and insertion. Shapes may be shared, so a new one replaces the old.
// Contact points kept from the old size would outlive it, so the collider's pairs start afresh;
// a convex trigger's pairs keep no points between steps (TriggerOverlap), unless a mesh, whose
// triangles Bullet's own test handles, is in the world.
void Collider::RescaleFreeShape() {
    detail::ColliderBinding& b = *_binding;
    // A body owns the combined shape, and a static solid must announce its change, so both take
    // the full route.
    if (b.body != nullptr || !b.object || b.reportsGeometry) {
        RebuildShape();
        return;
    }
    // Held until the function returns: the collision object points to the old shape until the new
    // one is set, and contact data made with it is cleared only after that.
    detail::OwnedShape old = std::move(b.shape);
    BuildOwnShape();
    b.object->setCollisionShape(b.shape.shape.get());
    detail::PhysicsWorld& physics = detail::PhysicsWorld::Get();
    auto& world = physics.world();
    const bool keepsPoints = !b.info.trigger || !b.shape.shape->isConvex() || physics.hasMeshShapes();
    if (btBroadphaseProxy* proxy = b.object->getBroadphaseHandle(); proxy != nullptr && keepsPoints) {
        // This drops the cached contact data but leaves the pairs themselves in the broadphase.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    }
    FramePose(b.lastPosition, b.lastRotation);
    b.seenPose = 0;
    b.object->setWorldTransform(detail::ToBt(b.lastPosition, b.lastRotation));
    b.object->setInterpolationWorldTransform(b.object->getWorldTransform());
    world.updateSingleAabb(b.object.get());
    physics.Settle(b);
}

}  // namespace engine
