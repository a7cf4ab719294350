#pragma once
// The base of every collision shape on a scene object, and the contact data handed to
// OnCollisionEnter/Stay/Exit.
//
// A collider follows its transform (position, rotation and lossy scale). Solid colliders under
// a Rigidbody become part of that body; every other collider is static, or a trigger volume
// that reports what enters it. Disabling the component or deactivating the object takes the
// collider out of the world.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class Rigidbody;
class Transform;
class SceneObject;

namespace detail {
struct ColliderBinding;
struct OwnedShape;
class PhysicsWorld;
class ContactTracker;
}  // namespace detail

class Collider : public Behaviour {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and blocks nothing.
    [[nodiscard]] bool isTrigger() const { return _isTrigger; }
    void isTrigger(bool value);

    /// The surface this collider meets others with; read whenever a new contact begins.
    PhysicsMaterial material;

    /// The rigid body this collider belongs to (itself or the nearest ancestor's), or null.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    /// World-space box around the collider; empty (zero) while it is disabled or inactive.
    [[nodiscard]] Bounds bounds() const;

    /// True when the world point lies inside the shape (meshes have no inside: false).
    [[nodiscard]] bool ContainsPoint(const Vector3& worldPoint) const;

    /// Appends the collider's surface as world-space triangles (the navigation's source).
    void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const;

    /// Raised when a static solid collider appears, disappears, moves or changes shape, with
    /// the world box it covered or covers now (raised once for each).
    static Event<const Bounds&>& geometryChanged();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();

    /// Builds the Bullet shape in the collider's own frame for the given lossy scale.
    virtual detail::OwnedShape BuildShape(const Vector3& scale) const = 0;
    /// Offset of the collider's frame in the object's local space.
    [[nodiscard]] virtual Vector3 LocalCenter() const { return Vector3::zero(); }
    /// Turn of the collider's frame relative to the object (capsule direction).
    [[nodiscard]] virtual Quaternion LocalTurn() const { return Quaternion::identity(); }
    /// `point` in the collider's frame (rotation only; scale already applied to the shape).
    [[nodiscard]] virtual bool ContainsLocal(const Vector3& point, const Vector3& scale) const = 0;
    /// Appends the surface triangles in the collider's frame with the scale applied; indices
    /// count from the start of `vertices`.
    virtual void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const = 0;
    /// Static colliders can take part in a rigid body's shape; mesh colliders and character
    /// controllers can't.
    [[nodiscard]] virtual bool CanJoinBody() const { return true; }
    /// An upright collider ignores the transform's rotation (character controllers).
    [[nodiscard]] virtual bool Upright() const { return false; }

    /// Subclasses call this when a shape parameter changes, so Bullet sees it at once.
    void ShapeChanged();

    /// World position and rotation of the collider's frame.
    void FramePose(Vector3& position, Quaternion& rotation) const;

    [[nodiscard]] detail::ColliderBinding* binding() const { return _binding.get(); }

private:
    friend class Rigidbody;
    friend class CharacterController;
    friend class detail::PhysicsWorld;
    friend class detail::ContactTracker;

    static Rigidbody* RegisteredBodyFor(const Collider& collider);
    void Register();
    void RegisterFree(Rigidbody* body);
    void Unregister();
    void RebuildShape();
    /// A free collider whose scale changed: a new shape on the same collision object.
    void RescaleFreeShape();
    void BuildOwnShape();

    bool _isTrigger = false;
    std::unique_ptr<detail::ColliderBinding> _binding;
};

/// One point of contact between two colliders.
struct ContactPoint {
    Vector3 point;      ///< World position of the contact.
    Vector3 normal;     ///< Surface normal, pointing towards the receiving collider.
    float separation = 0.0f;  ///< Distance between the shapes here; negative when they overlap.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What OnCollisionEnter/Stay/Exit receive: the other side of the contact. Pointers are valid
/// only during the callback.
struct Collision {
    Collider* collider = nullptr;    ///< The other collider.
    Rigidbody* rigidbody = nullptr;  ///< The other collider's body, or null.
    Transform* transform = nullptr;  ///< The other body's transform, else the collider's.
    SceneObject* gameObject = nullptr;
    Vector3 relativeVelocity;        ///< Other body's velocity minus this one's.
    Vector3 impulse;                 ///< Total impulse the solver applied at the contact.
    std::vector<ContactPoint> contacts;  ///< Empty in OnCollisionExit.

    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
    [[nodiscard]] const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
