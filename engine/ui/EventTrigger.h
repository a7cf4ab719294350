/*
 * Turns pointer interface calls into lookups in one entry list: each handler passes its event type
 * to Raise, which invokes the matching entries with the same event data. The Variant conversions
 * around the class carry that data to named methods and move entries to and from scene data. The
 * pointer conversion is declared before the class because the entries' callbacks are built on that
 * type.
 */
#pragma once
// Pointer events of an object handed to methods named in scene data (or to listeners added
// in code), each with the event's pointer data: how a HUD layer hears the touches on its
// touch area.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Pointer data passed by name: methods registered with a PointerEventData* argument take it.
template <>
struct VariantTraits<PointerEventData*> {
    static VariantType Type();
    static Variant To(PointerEventData* const& value);
    static void From(const Variant& v, PointerEventData*& out);
};

// Entries store these numbers in scene data, so renumbering would tie saved entries to other
// events. An id without a name here, such as 9, makes an entry that none of the handlers below
// raises.
enum class EventTriggerType {
    PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5, Drop = 6, Scroll = 7,
    InitializePotentialDrag = 12, BeginDrag = 13, EndDrag = 14
};

// Implementing all these interfaces makes an enabled trigger a handler for every one of the
// events, with or without an entry for it. A trigger that has only a PointerClick entry still
// counts as the nearest IDragHandler for ExecuteEvents::GetEventHandler, so ExecuteHierarchy stops
// at its object and does not reach a drag handler on an ancestor.
class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IDropHandler,
                           public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<PointerEventData*> callback;
    };

    // The live list, not a copy: code may add several entries with one id, and Raise runs them in
    // list order while EntryFor returns the first.
    [[nodiscard]] std::vector<Entry>& triggers() { return _triggers; }
    /// The entry for `type`, added when there is none.
    Entry& EntryFor(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Raise(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Raise(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Raise(EventTriggerType::Scroll, e); }

private:
    friend struct EventTriggerFields;
    void Raise(EventTriggerType type, PointerEventData& data);
    std::vector<Entry> _triggers;
};

/// Scene data writes an entry as [event id, [persistent call, ...]].
template <>
struct VariantTraits<EventTrigger::Entry> {
    static VariantType Type() {
        VariantType t;
        t.kind = VariantKind::List;
        t.cppType = typeid(EventTrigger::Entry);
        return t;
    }
    // Only the persistent calls are written beside the id, so a Drag entry becomes [5, [calls]].
    static Variant To(const EventTrigger::Entry& entry) {
        return Variant(VariantList{Variant(static_cast<int>(entry.eventID)), VariantTraits<std::vector<PersistentCall>>::To(entry.callback.persistentCalls)});
    }
    // An empty list gives PointerClick, the same default as a new entry. A list with the id alone,
    // such as [2], sets PointerDown and leaves the calls already in `out` unchanged.
    static void From(const Variant& v, EventTrigger::Entry& out) {
        const VariantList& list = v.AsList();
        out.eventID = list.empty() ? EventTriggerType::PointerClick : static_cast<EventTriggerType>(list[0].AsInt());
        if (list.size() > 1) VariantTraits<std::vector<PersistentCall>>::From(list[1], out.callback.persistentCalls);
    }
};

}  // namespace engine
