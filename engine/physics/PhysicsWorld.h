#pragma once
// Engine-internal: the Bullet world behind the physics components. Game code uses Physics,
// the colliders, Rigidbody and CharacterController; only engine/physics includes this.
//
// Every collider is either a part of a rigid body's shape (solid colliders under a Rigidbody)
// or a collision object of its own (static colliders, triggers, mesh colliders and character
// controllers). Each Bullet object carries a ProxyInfo as its user pointer, which is all the
// filters and queries need to know about it.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

namespace detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

/// A Bullet shape with whatever it borrows its data from (triangle meshes).
struct OwnedShape {
    std::shared_ptr<btStridingMeshInterface> mesh;  ///< declared first: outlives the shape
    std::shared_ptr<btCollisionShape> shape;
};

enum class PrimitiveKind : std::uint8_t { Box, Sphere, Capsule };

/// A primitive shape shared by every collider of the same kind and size: fewer shapes keep the
/// narrow phase in cache. `size` is the box's half extents, the sphere's radius (x) or the
/// capsule's radius (x) and cylinder height (y). Shapes are never changed once made.
std::shared_ptr<btCollisionShape> SharedPrimitive(PrimitiveKind kind, const Vector3& size);

struct BodyBinding;
struct ColliderBinding;

enum class ProxyKind : std::uint8_t { Static, Trigger, Body, Controller };

/// What the filters and queries know about one Bullet object.
struct ProxyInfo {
    ProxyKind kind = ProxyKind::Static;
    int layer = 0;
    /// The body this object is or follows; null for free colliders.
    const Rigidbody* body = nullptr;
    bool dynamic = false;  ///< A simulated (non-kinematic) rigid body.
    bool moving = false;   ///< Bodies, controllers and colliders riding on a body.
    bool trigger = false;
    /// The collider of a free object; for bodies see the body's collider list.
    Collider* collider = nullptr;
    BodyBinding* bodyBinding = nullptr;  ///< set for kind Body
    ColliderBinding* colliderBinding = nullptr;  ///< set for free colliders
};

/// The behaviours told about one collider's contacts: those on its object, then those on its
/// body's object, each in component order (the physics components take no callbacks). Kept
/// until either object's components change or the collider comes under another body, so
/// contact dispatch walks no components in the steps between.
struct Hearers {
    using List = std::vector<Ref<Behaviour>>;
    std::uint32_t ownVersion = 0;   ///< the collider's object's components version listed (0: none yet)
    std::uint32_t bodyVersion = 0;  ///< likewise for the body's object
    int bodyId = 0;                 ///< the body listed apart from the collider's object (0: none)
    bool allAwake = false;          ///< every listed behaviour had awoken when last looked at
    std::uint8_t listens = 0;       ///< the contact callbacks the listed behaviours override
    std::shared_ptr<const List> list;
    /// The list for `collider`, rebuilt first when it is out of date.
    const std::shared_ptr<const List>& Of(const Collider& collider);
};

/// A contact the collider is in, kept by the moving side of the pair (see ContactTracker).
struct ContactPartner {
    int otherId = 0;
    Ref<Collider> other;
    bool trigger = false;
    bool selfIsA = true;  ///< this collider is the pair's first (lower id) side
    std::uint32_t stamp = 0;  ///< the last step it touched
};

/// The Bullet side of one collider.
struct ColliderBinding {
    Collider* owner = nullptr;
    OwnedShape shape;
    Vector3 builtScale;           ///< lossy scale the shape was built for
    ProxyInfo info;
    std::unique_ptr<btCollisionObject> object;  ///< free colliders only
    Rigidbody* body = nullptr;    ///< set while the collider is part of a body's shape
    int childIndex = -1;          ///< index in the body's compound
    std::size_t listIndex = 0;    ///< slot in the world's free list
    Vector3 lastPosition;         ///< pose last pushed to Bullet
    Quaternion lastRotation;
    std::uint32_t seenPose = 0;   ///< the transform's world pose version at the last sync (0: none)
    bool followsBody = false;     ///< a trigger riding on a rigid body
    bool reportsGeometry = false; ///< a static solid collider (the navigation's source)
    bool concave = false;         ///< a mesh shape, as it was when it joined the world
    std::uint32_t settleUntil = 0;  ///< the step until which a moved static object is kept fresh
    std::size_t settleSlot = static_cast<std::size_t>(-1);  ///< in the world's settling list
    int id = 0;                   ///< the collider's instance id, kept here for the contact pass
    Hearers hearers;
    /// Whether this collider's contacts have listeners, as of step `heardStep`.
    bool heard = false;
    std::uint32_t heardStep = 0;
    std::vector<ContactPartner> partners;
    std::size_t partnerSlot = static_cast<std::size_t>(-1);  ///< in the tracker's list
};

/// The Bullet side of one rigid body.
struct BodyBinding {
    Rigidbody* owner = nullptr;
    ProxyInfo info;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;  ///< kinematic bodies only
    btEmptyShape empty;
    std::vector<ColliderBinding*> colliders;
    std::size_t listIndex = 0;
    Transform* transform = nullptr;  ///< the owner's, cached for the per-step passes
    float drag = 0.0f, angularDrag = 0.0f;  ///< the owner's, cached likewise
    float dampedFor = 0.0f;  ///< the step length Bullet's damping was set for (0: needs setting)
    Vector3 lastPosition;   ///< pose last written to (or read from) the transform
    Quaternion lastRotation;
    Vector3 lastScale;
    std::uint32_t seenPose = 0;  ///< the transform's world pose version at the last sync (0: none)
    bool shapeDirty = true;
    bool pendingPose = false;  ///< MovePosition/MoveRotation wait for the step
    bool writeBack = false;    ///< a kinematic body moved by the step: copy its pose to the transform
    Vector3 pendingPosition;
    Quaternion pendingRotation;
};

class PhysicsWorld {
public:
    /// The world, created with its Physics hook on first use.
    static PhysicsWorld& Get();
    /// The world if it exists; null before first use and after a reset.
    static PhysicsWorld* Peek();

    btDiscreteDynamicsWorld& world() { return *_world; }

    /// Free colliders: static and trigger volumes, mesh colliders, character controllers.
    void AddFree(ColliderBinding& binding);
    void RemoveFree(ColliderBinding& binding);
    void AddBody(BodyBinding& binding);
    void RemoveBody(BodyBinding& binding);
    /// Re-adds an object so its filter data (layer, trigger, kind) take effect.
    void Refilter(btCollisionObject& object);
    /// Re-adds everything (the layer matrix changed).
    void RefilterAll();

    /// Pushes moved transforms into Bullet (free colliders and bodies).
    void SyncTransforms();
    /// One fixed step: sync, simulate, write back, contact callbacks.
    void Step(float dt);
    void ApplyGravity(const Vector3& gravity);

    [[nodiscard]] const std::vector<BodyBinding*>& bodies() const { return _bodies; }
    [[nodiscard]] const std::vector<ColliderBinding*>& freeColliders() const { return _free; }
    /// True while a free collider with a mesh shape is in the world.
    [[nodiscard]] bool hasMeshShapes() const { return _meshShapes > 0; }
    /// Call after refreshing the box of a free collider that Bullet does not refresh itself (a
    /// static one): it is kept among the moving objects for a while (see KeepSettling).
    void Settle(ColliderBinding& binding);

    /// Resolves the collider a Bullet object (and compound child) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static ColliderBinding* BindingOf(const btCollisionObject* object, int childIndex);
    static const ProxyInfo* InfoOf(const btCollisionObject* object);
    /// True when objects on these layers collide.
    static bool LayersCollide(int a, int b);
    /// Adds `object` to the Bullet world with its filter facts packed into the broadphase
    /// proxy, so the pair filter reads nothing but the proxies.
    void AddToWorld(btCollisionObject& object);
    void RemoveFromWorld(btCollisionObject& object);

    PhysicsWorld();
    ~PhysicsWorld();

private:
    void SyncFree(ColliderBinding& binding);
    void SyncBody(BodyBinding& binding);
    static void SetDamping(BodyBinding& binding, float dt);
    void WriteBack();
    void Unsettle(ColliderBinding& binding);
    void KeepSettling();

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> _triggerOverlaps;  ///< outlive the dispatcher
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<ColliderBinding*> _free;
    std::vector<BodyBinding*> _bodies;
    std::size_t _meshShapes = 0;
    std::vector<ColliderBinding*> _settling;
    std::uint32_t _steps = 0;
    EventToken _hook = 0;
};

}  // namespace detail
}  // namespace engine
