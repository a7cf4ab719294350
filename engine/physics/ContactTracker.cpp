/*
 * Works out which collider pairs began, kept or stopped touching in a step and tells the
 * behaviours on both sides. Process runs three stages in a fixed order: Collect reads Bullet's
 * manifolds and stamps each touching pair, Match turns the touches and the pairs left unstamped
 * into events, and Deliver makes the calls. Remembered pairs live in the `partners` list of one
 * collider's binding. _keepers lists the bindings that hold such pairs and _pairCount is their
 * total, so code that adds or drops a pair must keep all three in step.
 */
#include "engine/physics/ContactTracker.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine::detail {

namespace {
const bool s_registered = Statics::Register([] { ContactTracker::Get().Clear(); });

Vector3 BodyVelocity(const Collider& collider) {
    const Rigidbody* body = collider.attachedRigidbody();
    return body != nullptr ? body->velocity() : Vector3::zero();
}

// The phase is used as an index, so both tables must follow the order of the Phase enum: phase 2
// with `trigger` set gives kHearsTriggerExit.
std::uint8_t CallbackBit(std::uint8_t phase, bool trigger) {
    static constexpr std::uint8_t kTrigger[] = {kHearsTriggerEnter, kHearsTriggerStay, kHearsTriggerExit};
    static constexpr std::uint8_t kCollision[] = {kHearsCollisionEnter, kHearsCollisionStay, kHearsCollisionExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

// Logs an exception derived from std::exception and returns, so one failing callback doesn't keep
// the other receivers from hearing the event.
template <typename Fn>
void Guarded(const Behaviour& behaviour, const char* callback, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(callback) + " of '" + behaviour.name() + "' threw: " + e.what(), &behaviour);
    }
}
}  // namespace

ContactTracker& ContactTracker::Get() {
    static ContactTracker tracker;
    return tracker;
}

// Drops every pair without raising exits. The slot value -1 means "not in _keepers"; Touched
// relies on it to list the binding again later.
void ContactTracker::Clear() {
    for (ColliderBinding* keeper : _keepers) {
        keeper->partners.clear();
        keeper->partnerSlot = static_cast<std::size_t>(-1);
    }
    _keepers.clear();
    _pairCount = 0;
    _touches.clear();
    _points.clear();
    _impulses.clear();
    _events.clear();
    _spare = {};
}

void ContactTracker::Process(PhysicsWorld& world) {
    Collect(world);
    Match();
    // Delivery may run any game code, including code that steps or clears this tracker: the
    // step's data moves out, and the buffers of an earlier step take its place.
    Contacts contacts = std::move(_spare);
    _spare = {};
    contacts.events.swap(_events);
    contacts.points.swap(_points);
    contacts.impulses.swap(_impulses);
    for (const Event& event : contacts.events) Deliver(event, contacts);
    // Clearing destroys the events and their handles but keeps the capacity, so a later step can
    // fill the buffers without allocating.
    contacts.events.clear();
    contacts.points.clear();
    contacts.impulses.clear();
    // A step run from inside a callback may have left its own buffers here already; those are kept
    // and these are freed.
    if (_spare.events.capacity() == 0) _spare = std::move(contacts);
}

// [SECTION] Reading the manifolds ------------------------------------------------------------

void ContactTracker::Forget(ColliderBinding& binding) {
    const std::size_t slot = binding.partnerSlot;
    // A slot of -1 is the largest size_t and fails the first test; the second makes sure the entry
    // really is this binding.
    if (slot >= _keepers.size() || _keepers[slot] != &binding) return;
    _pairCount -= binding.partners.size();
    binding.partners.clear();
    // The last keeper fills the gap: forgetting A in [A, B, C] leaves [C, B]. If the binding is
    // itself the last, these lines write its own slot back, so the reset to -1 has to come
    // afterwards. Pairs kept by the other collider are untouched here and end in a later Match.
    _keepers[slot] = _keepers.back();
    _keepers[slot]->partnerSlot = slot;
    _keepers.pop_back();
    binding.partnerSlot = static_cast<std::size_t>(-1);
}

bool ContactTracker::Touched(ColliderBinding& a, ColliderBinding& b, bool trigger, bool& duplicate) {
    // The moving side keeps the pair; with both moving, the later made (b).
    const bool aKeeps = a.info.moving && !b.info.moving;
    ColliderBinding& keeper = aKeeps ? a : b;
    ColliderBinding& other = aKeeps ? b : a;
    duplicate = false;
    for (ContactPartner& partner : keeper.partners) {
        if (partner.otherId != other.id) continue;
        duplicate = partner.stamp == _stamp;  // the pair came up in another manifold
        // Counted once per step however many manifolds name the pair, because Match compares this
        // with _pairCount.
        if (!duplicate) ++_touchedCount;
        partner.stamp = _stamp;
        return false;
    }
    // Which side the keeper was is stored too, so the exit can name a and b in the same order as
    // the enter did.
    keeper.partners.push_back({other.id, Ref<Collider>(other.owner), trigger, aKeeps, _stamp});
    if (keeper.partnerSlot == static_cast<std::size_t>(-1)) {
        keeper.partnerSlot = _keepers.size();
        _keepers.push_back(&keeper);
    }
    ++_pairCount;
    ++_touchedCount;
    return true;
}

bool ContactTracker::Heard(ColliderBinding& binding, bool fresh) {
    // A heardStep of 0 means never asked. An answer from step 100 serves up to step 115 and is
    // looked up again at 116, when the difference reaches 16.
    if (!fresh && binding.heardStep != 0 && _stamp - binding.heardStep < kHeardSteps) return binding.heard;
    binding.heardStep = _stamp;
    binding.heard = !binding.hearers.Of(*binding.owner)->empty();
    return binding.heard;
}

void ContactTracker::Collect(PhysicsWorld& world) {
    // A new stamp makes every remembered pair count as not touching until Touched marks it again.
    ++_stamp;
    _touchedCount = 0;
    _touches.clear();
    _points.clear();
    _impulses.clear();
    btDispatcher& dispatcher = *world.world().getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        // Bullet keeps a manifold for shapes that are merely close, so one without points is no
        // contact.
        if (count == 0) continue;
        const ProxyInfo* info0 = PhysicsWorld::InfoOf(manifold->getBody0());
        const ProxyInfo* info1 = PhysicsWorld::InfoOf(manifold->getBody1());
        if (info0 == nullptr || info1 == nullptr) continue;
        const bool trigger = info0->trigger || info1->trigger;
        // Two solids with neither side dynamic raise nothing; with a trigger involved the pair
        // goes on whatever the other side is.
        if (!trigger && !info0->dynamic && !info1->dynamic) continue;
        // Touches from here on belong to this manifold, which keeps the search below short. A pair
        // already seen in an earlier manifold is caught by its stamp instead.
        const std::size_t firstTouch = _touches.size();
        bool wantsPoints = false;
        // Only compound bodies need the collider looked up point by point.
        const bool compound0 = info0->kind == ProxyKind::Body && info0->bodyBinding->compound != nullptr;
        const bool compound1 = info1->kind == ProxyKind::Body && info1->bodyBinding->compound != nullptr;
        ColliderBinding* fixed0 = compound0 ? nullptr : PhysicsWorld::BindingOf(manifold->getBody0(), -1);
        ColliderBinding* fixed1 = compound1 ? nullptr : PhysicsWorld::BindingOf(manifold->getBody1(), -1);
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet also keeps points whose shapes are still slightly apart. They count as
            // contact between solids but not as being inside a trigger.
            if (trigger && point.getDistance() > kTriggerGap) continue;
            ColliderBinding* c0 = compound0 ? PhysicsWorld::BindingOf(manifold->getBody0(), point.m_index0) : fixed0;
            ColliderBinding* c1 = compound1 ? PhysicsWorld::BindingOf(manifold->getBody1(), point.m_index1) : fixed1;
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            // Which object comes first in a manifold says nothing about the pair, so the ids
            // settle the order and a pair keeps the same a and b.
            const bool firstIsA = c0->id < c1->id;
            ColliderBinding* a = firstIsA ? c0 : c1;
            ColliderBinding* b = firstIsA ? c1 : c0;
            std::size_t t = firstTouch;
            while (t < _touches.size() && (_touches[t].a != a || _touches[t].b != b)) ++t;
            if (t == _touches.size()) {
                bool duplicate = false;
                const bool entered = Touched(*a, *b, trigger, duplicate);
                // The earlier manifold's touch stands for the pair; listing it again would raise
                // its event twice.
                if (duplicate) continue;
                const bool heardA = Heard(*a, entered);
                // Both sides are asked before the results are joined, so b's remembered answer is
                // refreshed even when a already has listeners.
                const bool heard = Heard(*b, entered) || heardA;
                _touches.push_back({a, b, trigger, heard, entered, 0, 0});
                // Trigger callbacks receive only the other collider, so points are gathered just
                // for solid pairs that somebody listens to.
                if (t == firstTouch) wantsPoints = !trigger && heard;
            }
            // Points are kept only for the first pair of a manifold, so each pair's points stay
            // contiguous; a manifold spanning several collider pairs is rare (compound bodies).
            if (!wantsPoints || t != firstTouch) continue;
            Touch& touch = _touches[t];
            if (touch.pointCount == 0) touch.firstPoint = _points.size();
            const Vector3 normalOnB = FromBt(point.m_normalWorldOnB);  // points from body1 to body0
            // Points and impulses are stored as seen from a. When body0 is a, the normal already
            // points the right way; otherwise it is turned round.
            const Vector3 towardsA = firstIsA ? normalOnB : -normalOnB;
            // The midpoint of the two surface points: heights of 1.0 and 0.9 give 0.95.
            _points.push_back({(FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f,
                               towardsA, point.getDistance(), a->owner, b->owner});
            // Bullet's applied impulse here is the part along the normal, so friction isn't
            // included.
            _impulses.push_back(towardsA * point.getAppliedImpulse());
            ++touch.pointCount;
        }
    }
}

void ContactTracker::Match() {
    for (const Touch& touch : _touches) {
        if (!touch.entered && !touch.heard) continue;  // nobody would hear this stay
        _events.push_back({touch.entered ? Phase::Enter : Phase::Stay, Ref<Collider>(touch.a->owner),
                           Ref<Collider>(touch.b->owner), touch.trigger, touch.firstPoint, touch.pointCount});
    }
    // Every pair touched this step was counted once; when they are all of them, none ended.
    if (_touchedCount == _pairCount) return;
    for (std::size_t k = 0; k < _keepers.size();) {
        ColliderBinding& keeper = *_keepers[k];
        auto& partners = keeper.partners;
        // Removal moves the last entry into the gap, so the index advances only past entries that
        // stay; otherwise the moved one would be skipped.
        for (std::size_t i = 0; i < partners.size();) {
            if (partners[i].stamp == _stamp) {
                ++i;
                continue;
            }
            // Events carry handles instead of pointers, so a collider destroyed before delivery
            // comes out as null there.
            const Ref<Collider> self(keeper.owner);
            _events.push_back({Phase::Exit, partners[i].selfIsA ? self : partners[i].other,
                               partners[i].selfIsA ? partners[i].other : self, partners[i].trigger, 0, 0});
            partners[i] = std::move(partners.back());
            partners.pop_back();
            --_pairCount;
        }
        if (!partners.empty()) {
            ++k;
            continue;
        }
        keeper.partnerSlot = static_cast<std::size_t>(-1);
        _keepers[k] = _keepers.back();
        // When the emptied keeper is itself the last entry, its slot must stay at -1. Writing k
        // back would make Touched believe it is still listed, and its later pairs would never be
        // scanned for exits.
        if (_keepers[k] != &keeper) _keepers[k]->partnerSlot = k;
        _keepers.pop_back();
    }
}

// [SECTION] Delivery -------------------------------------------------------------------------

void ContactTracker::Deliver(const Event& event, const Contacts& contacts) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (a != nullptr && b != nullptr && a->sceneObject().activeInHierarchy()) DeliverSide(event, contacts, *a, *b, true);
    // The callbacks on a's side may have destroyed either collider, so b is told only if both
    // still exist.
    a = event.a.get();
    b = event.b.get();
    if (a != nullptr && b != nullptr && b->sceneObject().activeInHierarchy()) DeliverSide(event, contacts, *b, *a, false);
}

void ContactTracker::DeliverSide(const Event& event, const Contacts& contacts, Collider& self, Collider& other,
                                 bool selfIsA) {
    if (!self._binding) return;
    Hearers& hearers = self._binding->hearers;
    // Only a reference so far; shared ownership is taken once it is clear that somebody listens,
    // which spares the count for events passed over.
    const std::shared_ptr<const Hearers::List>& current = hearers.Of(self);
    // Behaviours that don't override this callback would do nothing with it.
    if ((hearers.listens & CallbackBit(static_cast<std::uint8_t>(event.phase), event.trigger)) == 0) return;
    // Held here: a callback that changes the components makes a new list, not this one.
    const std::shared_ptr<const Hearers::List> listed = current;
    if (listed->empty()) return;

    Collision collision;
    if (!event.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        // With a body, the body's object is reported and not the collider's own: touching a child
        // collider names the object that carries the Rigidbody.
        collision.transform = collision.rigidbody != nullptr ? &collision.rigidbody->transform() : &other.transform();
        collision.gameObject = &collision.transform->sceneObject();
        // A collider without a body counts as standing still, so a body moving at (5,0,0) into a
        // wall is told (-5,0,0). The velocities are read at delivery, after the solver has run.
        collision.relativeVelocity = BodyVelocity(other) - BodyVelocity(self);
        for (std::size_t i = 0; i < event.pointCount; ++i) {
            ContactPoint point = contacts.points[event.firstPoint + i];
            Vector3 impulse = contacts.impulses[event.firstPoint + i];
            if (!selfIsA) {
                // The stored values face a, so b gets them reversed: a normal of (0,1,0) becomes
                // (0,-1,0). An exit has no points and skips this loop.
                point.normal = -point.normal;
                impulse = -impulse;
            }
            point.thisCollider = &self;
            point.otherCollider = &other;
            collision.contacts.push_back(point);
            collision.impulse += impulse;
        }
    }

    // Only behaviours that have woken by now hear this event, even if a callback wakes others.
    const Hearers::List* receivers = listed.get();
    Hearers::List awake;
    // Once everyone on the list has woken, the flag saves this filtering for later events. A
    // behaviour that is gone or still asleep makes `awake` shorter than the list, so the copy is
    // used and the check is repeated next time.
    if (!hearers.allAwake) {
        for (const Ref<Behaviour>& ref : *listed) {
            if (Behaviour* behaviour = ref.get(); behaviour != nullptr && behaviour->HasAwoken()) awake.push_back(ref);
        }
        hearers.allAwake = awake.size() == listed->size();
        if (!hearers.allAwake) receivers = &awake;
    }

    Ref<Collider> otherRef(&other);
    for (const Ref<Behaviour>& ref : *receivers) {
        Behaviour* receiver = ref.get();
        Collider* live = otherRef.get();
        // `collision` holds plain pointers to the other collider, so once a callback destroys that
        // collider, the remaining receivers are skipped.
        if (receiver == nullptr || live == nullptr) continue;
        if (event.trigger) {
            switch (event.phase) {
                case Phase::Enter: Guarded(*receiver, "OnTriggerEnter", [&] { receiver->OnTriggerEnter(*live); }); break;
                case Phase::Stay: Guarded(*receiver, "OnTriggerStay", [&] { receiver->OnTriggerStay(*live); }); break;
                case Phase::Exit: Guarded(*receiver, "OnTriggerExit", [&] { receiver->OnTriggerExit(*live); }); break;
            }
            continue;
        }
        switch (event.phase) {
            case Phase::Enter: Guarded(*receiver, "OnCollisionEnter", [&] { receiver->OnCollisionEnter(collision); }); break;
            case Phase::Stay: Guarded(*receiver, "OnCollisionStay", [&] { receiver->OnCollisionStay(collision); }); break;
            case Phase::Exit: Guarded(*receiver, "OnCollisionExit", [&] { receiver->OnCollisionExit(collision); }); break;
        }
    }
}

}  // namespace engine::detail
