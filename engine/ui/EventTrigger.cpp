/*
 * Exposes a trigger's entries as a scene data property and runs their callbacks when an event is
 * raised. Only the event id and the persistent calls pass through that property, so listeners
 * added in code stay out of it. The pointer conversions tag event data with its registered type,
 * so that it can travel as a Variant and be checked on the way back.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(PointerEventData, "engine.PointerEventData") {}

struct EventTriggerFields {
    static void Describe(TypeBuilder<EventTrigger>& type) {
        type.Base<Behaviour>().Property<std::vector<EventTrigger::Entry>>(
            "_triggers",
            [](const EventTrigger& t) {
                std::vector<EventTrigger::Entry> copy;
                for (const EventTrigger::Entry& e : t._triggers) {
                    EventTrigger::Entry c;
                    c.eventID = e.eventID;
                    c.callback.persistentCalls = e.callback.persistentCalls;
                    copy.push_back(std::move(c));
                }
                return copy;
            },
            [](EventTrigger& t, const std::vector<EventTrigger::Entry>& entries) {
                t._triggers.clear();
                // EntryFor joins entries that repeat an id, and the last one's calls stand: two
                // for id 4 leave a single PointerClick entry.
                for (const EventTrigger::Entry& e : entries) t.EntryFor(e.eventID).callback.persistentCalls = e.callback.persistentCalls;
            });
    }
};

ISLE_REGISTER_TYPE(EventTrigger, "engine.EventTrigger") { EventTriggerFields::Describe(type); }

VariantType VariantTraits<PointerEventData*>::Type() {
    VariantType t;
    t.kind = VariantKind::Pointer;
    t.cppType = typeid(PointerEventData*);
    return t;
}

Variant VariantTraits<PointerEventData*>::To(PointerEventData* const& value) {
    return Variant(VariantPointer{TypeRegistry::Of<PointerEventData>(), value});
}

void VariantTraits<PointerEventData*>::From(const Variant& v, PointerEventData*& out) {
    const VariantPointer p = v.AsPointer();
    // A pointer tagged with another type comes out null instead of being cast to the wrong class.
    out = p.type == TypeRegistry::Of<PointerEventData>() ? static_cast<PointerEventData*>(p.value) : nullptr;
}

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
    for (Entry& e : _triggers) {
        if (e.eventID == type) return e;
    }
    // Growing the vector can move its entries, so a reference returned earlier may no longer be
    // valid.
    _triggers.emplace_back();
    _triggers.back().eventID = type;
    return _triggers.back();
}

// The size is read on each pass, so a matching entry appended by a callback also runs in this
// raise.
void EventTrigger::Raise(EventTriggerType type, PointerEventData& data) {
    // By index, on a copy: a callback may add entries, which moves the list.
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        if (_triggers[i].eventID != type) continue;
        UIEvent<PointerEventData*> callback = _triggers[i].callback;
        callback.Invoke(&data);
    }
}

}  // namespace engine
