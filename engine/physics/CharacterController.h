#pragma once
// A capsule that moves only when told to: Move sweeps it through the world and slides it along
// what it meets, climbing steps up to stepOffset and slopes up to slopeLimit. It is not
// simulated (no gravity, no forces); rigid bodies bump into it and trigger volumes see it.
//
// Move runs in three passes: up by stepOffset (when moving sideways), sideways, then down by
// the lift plus the motion's own downward part. Each pass sweeps the capsule and slides along
// the surface it hits, up to four times.

#include "engine/physics/Collider.h"

namespace engine {

/// Which parts of the capsule touched something during the last Move; combine with &.
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool operator&(CollisionFlags a, CollisionFlags b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

class CharacterController : public Collider {
public:
    /// Moves by `motion` (world units, not scaled by time) and returns what was touched.
    /// A disabled controller doesn't move and logs a warning.
    CollisionFlags Move(const Vector3& motion);
    /// Moves at `speed` (units per second, y ignored) for this frame, with gravity of its own;
    /// returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    /// True when the last Move touched ground (a surface no steeper than slopeLimit below).
    [[nodiscard]] bool isGrounded() const { return _grounded; }
    /// Velocity of the last Move (distance over that frame's time).
    [[nodiscard]] Vector3 velocity() const { return _velocity; }
    [[nodiscard]] CollisionFlags collisionFlags() const { return _flags; }

    /// Capsule radius in local units. [Usual: 0.5]
    [[nodiscard]] float radius() const { return _radius; }
    void radius(float value);
    /// Total capsule height in local units. [Usual: 2]
    [[nodiscard]] float height() const { return _height; }
    void height(float value);
    /// Capsule centre in the object's local space. [Usual: zero]
    [[nodiscard]] Vector3 center() const { return _center; }
    void center(const Vector3& value);
    /// Steepest walkable slope in degrees. [Limit: 0..180] [Usual: 45]
    [[nodiscard]] float slopeLimit() const { return _slopeLimit; }
    void slopeLimit(float value) { _slopeLimit = value; }
    /// Tallest step the controller climbs. [Limit: >= 0] [Usual: 0.3]
    [[nodiscard]] float stepOffset() const { return _stepOffset; }
    void stepOffset(float value) { _stepOffset = value < 0.0f ? 0.0f : value; }
    /// Kept for scene data; the capsule always stops kContactGap short of surfaces. [Usual: 0.08]
    [[nodiscard]] float skinWidth() const { return _skinWidth; }
    void skinWidth(float value) { _skinWidth = value; }
    /// Motions shorter than this are ignored. [Usual: 0.001]
    [[nodiscard]] float minMoveDistance() const { return _minMoveDistance; }
    void minMoveDistance(float value) { _minMoveDistance = value; }

    /// Distance the capsule stops short of a surface it sweeps into, in world units.
    static constexpr float kContactGap = 0.01f;
    static constexpr const char* LOG_TAG = "[CharacterController] ";

protected:
    detail::OwnedShape BuildShape(const Vector3& scale) const override;
    [[nodiscard]] Vector3 LocalCenter() const override { return _center; }
    [[nodiscard]] bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
    void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    [[nodiscard]] bool CanJoinBody() const override { return false; }
    [[nodiscard]] bool Upright() const override { return true; }

private:
    struct Sweep;
    void ScaledCapsule(float& radius, float& height) const;
    Vector3 Slide(const Vector3& start, const Vector3& motion, bool verticalPass, CollisionFlags& flags);
    Vector3 Depenetrate(const Vector3& start);
    void PlaceAt(const Vector3& framePosition);

    float _radius = 0.5f;
    float _height = 2.0f;
    Vector3 _center;
    float _slopeLimit = 45.0f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.08f;
    float _minMoveDistance = 0.001f;
    bool _grounded = false;
    float _fallSpeed = 0.0f;
    Vector3 _velocity;
    CollisionFlags _flags = CollisionFlags::None;
};

}  // namespace engine
