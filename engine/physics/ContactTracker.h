#pragma once
// Engine-internal: turns Bullet's contact manifolds into trigger and collision enter, stay
// and exit callbacks, once per fixed step.
//
// A pair is touching when its manifold has a point (triggers: a point with no gap). Pairs are
// remembered between steps on the moving collider of the pair (a body's, a controller's, one
// riding on a body; both moving: the later made), which rarely touches more than a few things,
// so no step searches a table of every pair. A pair that stops touching, or
// whose collider leaves the world (disabled, deactivated), gets its exit at the next step.
// Callbacks go to every behaviour (enabled or not) on each collider's object and on its body's
// object, on sides whose object is active; a side none of whose behaviours overrides the
// event's callback is passed over, which is decided at delivery, after the earlier callbacks. A pair whose collider was destroyed ends silently:
// there is no collider left to name. Callbacks may destroy anything: every target is looked up
// again through its handle before it is called. Whether a collider's object has listeners is
// rechecked every kHeardSteps steps (at once for a new pair), so a behaviour added during a
// contact hears its stays from a few steps later at most.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {
class SceneObject;
}

namespace engine::detail {

class PhysicsWorld;
struct ColliderBinding;

class ContactTracker {
public:
    static ContactTracker& Get();
    /// Reads the manifolds of the step just taken and raises the callbacks.
    void Process(PhysicsWorld& world);
    void Clear();
    /// Drops the pairs `binding` keeps (its collider is going away).
    void Forget(ColliderBinding& binding);

private:
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Touch {
        ColliderBinding* a;  ///< lower id
        ColliderBinding* b;
        bool trigger;
        bool heard;  ///< a side has behaviours to tell; stays are only raised then
        bool entered;
        std::size_t firstPoint, pointCount;  ///< into _points, seen from a
    };
    struct Event {
        Phase phase;
        Ref<Collider> a, b;
        bool trigger;
        std::size_t firstPoint, pointCount;
    };

    /// A step's events and contact points, handed over whole so delivery can't be disturbed
    /// by a nested step; its buffers are kept for a later step.
    struct Contacts {
        std::vector<Event> events;
        std::vector<ContactPoint> points;
        std::vector<Vector3> impulses;
    };

    /// Whether `binding`'s collider has behaviours to tell, remembered for a few steps (`fresh`
    /// asks anew).
    bool Heard(ColliderBinding& binding, bool fresh);
    void Collect(PhysicsWorld& world);
    /// Marks the pair touched this step; true when it is new.
    bool Touched(ColliderBinding& a, ColliderBinding& b, bool trigger, bool& duplicate);
    void Match();
    void Deliver(const Event& event, const Contacts& contacts);
    void DeliverSide(const Event& event, const Contacts& contacts, Collider& self, Collider& other, bool selfIsA);

    std::vector<ColliderBinding*> _keepers;  ///< colliders keeping pairs
    std::size_t _pairCount = 0;
    std::size_t _touchedCount = 0;
    std::vector<Touch> _touches;
    std::vector<ContactPoint> _points;
    std::vector<Vector3> _impulses;  ///< impulse per point, seen from a
    std::vector<Event> _events;
    Contacts _spare;  ///< emptied buffers of an earlier step, to fill in the next
    std::uint32_t _stamp = 0;
    static constexpr std::uint32_t kHeardSteps = 16;
};

}  // namespace engine::detail
