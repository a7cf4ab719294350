#pragma once
// A simulated body. The solid colliders on its object and on children without a body of their
// own form its shape; its centre of mass is the object's origin. Each fixed step the body's
// velocity is first scaled by max(0, 1 - drag x step), then forces and gravity are integrated
// (semi-implicit Euler: velocity first, then position), then the pose is written back to the
// transform. Moving the transform from code teleports the body at the next step. The collision
// layer of the whole body is its own object's.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct BodyBinding;
class PhysicsWorld;
class ContactTracker;
}  // namespace detail

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force = 0,           ///< Newtons, spread over the next step (uses mass).
    Impulse = 1,         ///< Newton-seconds, applied at once (uses mass).
    VelocityChange = 2,  ///< Metres per second added at once (ignores mass).
    Acceleration = 5,    ///< Metres per second squared over the next step (ignores mass).
};

/// Axes the solver may not move or turn the body along; combine with |.
/// Normal bodies fall asleep at rest and cost nothing until woken; NeverSleep keeps one awake
/// (something read or moved by code every frame).
enum class RigidbodySleepMode { Normal = 0, NeverSleep = 1 };

enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms. [Limit: > 0] [Usual: 1]
    [[nodiscard]] float mass() const { return _mass; }
    void mass(float value);
    /// Linear damping per second. [Limit: >= 0] [Usual: 0]
    [[nodiscard]] float drag() const { return _drag; }
    void drag(float value);
    /// Angular damping per second. [Limit: >= 0] [Usual: 0.05]
    [[nodiscard]] float angularDrag() const { return _angularDrag; }
    void angularDrag(float value);
    /// Whether Physics::gravity pulls the body. [Usual: true]
    [[nodiscard]] bool useGravity() const { return _useGravity; }
    void useGravity(bool value);
    /// A kinematic body is moved by code (MovePosition, the transform) and pushes others.
    [[nodiscard]] bool isKinematic() const { return _isKinematic; }
    void isKinematic(bool value);
    [[nodiscard]] RigidbodyConstraints constraints() const { return _constraints; }
    void constraints(RigidbodyConstraints value);
    /// Whether the body may fall asleep when it comes to rest. [Usual: Normal]
    [[nodiscard]] RigidbodySleepMode sleepMode() const { return _sleepMode; }
    void sleepMode(RigidbodySleepMode value);
    /// True while the body rests asleep (it wakes when touched or pushed).
    [[nodiscard]] bool IsSleeping() const;

    /// Linear velocity in metres per second (world).
    [[nodiscard]] Vector3 velocity() const;
    void velocity(const Vector3& value);
    /// Angular velocity in radians per second (world).
    [[nodiscard]] Vector3 angularVelocity() const;
    void angularVelocity(const Vector3& value);

    /// The body's pose; setting it moves the body (the transform follows after the next step).
    [[nodiscard]] Vector3 position() const;
    void position(const Vector3& value);
    [[nodiscard]] Quaternion rotation() const;
    void rotation(const Quaternion& value);
    /// Moves a kinematic body to `position` over the next step (others are pushed along);
    /// a dynamic body is placed there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    /// Adds a force at the centre of mass (see ForceMode). Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Adds a torque about the centre of mass (see ForceMode).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `position`: the push falls off linearly to 0 at `radius`
    /// (radius 0: no fall-off) and bodies beyond it are untouched. `upwardsModifier` lowers the
    /// apparent centre of the explosion, lifting bodies more.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Collider;
    friend class detail::PhysicsWorld;
    friend class detail::ContactTracker;

    void Register();
    void Unregister();
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void RebuildShape();
    void ApplyMassAndFlags();
    void Wake() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    RigidbodySleepMode _sleepMode = RigidbodySleepMode::Normal;
    std::unique_ptr<detail::BodyBinding> _binding;
};

}  // namespace engine
