/*
 * Turns touches or the mouse into pointer events for UI objects. Process picks the input source
 * and handles touches first; the mouse is read only in a frame without touches. Each pointer has
 * its own PointerEventData in _pointers, which carries press, drag and hover state from frame to
 * frame. For each pointer the order is raycast, press and release, hover, then drag, and the later
 * steps rely on the raycast result and on the references ProcessPress stored.
 */
#include "engine/ui/StandaloneInputModule.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/BaseInputSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

ISLE_REGISTER_TYPE(StandaloneInputModule, "engine.StandaloneInputModule") { type.Base<Behaviour>(); }

namespace {
// Mouse buttons count down from here, so left, right and middle use ids -1, -2 and -3 in the same
// map as finger ids.
constexpr int kMouseLeft = -1;
constexpr float kDoubleClickSeconds = 0.3f;

SceneObject* Get(const Ref<SceneObject>& ref) { return ref.get(); }

// The deepest object that is an ancestor (or self) of both.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    // For each ancestor of a, from a upwards, the whole chain of b is searched, so the first match
    // is the deepest. Null when either is null or they share no root.
    for (SceneObject* x = a; x != nullptr; x = x->parent()) {
        for (SceneObject* y = b; y != nullptr; y = y->parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}
}  // namespace

void StandaloneInputModule::Awake() {
    BaseInputSource* own = GetComponent<BaseInputSource>();
    // The module adds a source only on waking; input() later just looks for one.
    if (own == nullptr) own = sceneObject().AddComponent<BaseInputSource>();
    _ownInput = own;
}

BaseInputSource* StandaloneInputModule::input() {
    if (BaseInputSource* o = _inputOverride.get()) return o;
    if (BaseInputSource* own = _ownInput.get()) return own;
    // The own source was removed since: a source added later in its place still counts.
    BaseInputSource* found = GetComponent<BaseInputSource>();
    _ownInput = found;
    return found;
}

const PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() ? &it->second : nullptr;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    // Id -1 is also the left mouse button. When that pointer has no entry, as on a device that has
    // only had touches, the question becomes whether any pointer is over something.
    if (pointerId == -1 && _pointers.find(kMouseLeft) == _pointers.end()) {
        for (const auto& [id, data] : _pointers) {
            if (data.pointerEnter.get() != nullptr) return true;
        }
        return false;
    }
    const PointerEventData* data = GetPointerData(pointerId);
    return data != nullptr && data->pointerEnter.get() != nullptr;
}

void StandaloneInputModule::OnDisable() {
    // Handlers get their end-drag and exit events before the data is dropped, so none is left in a
    // hovered or dragging state.
    for (auto& [id, data] : _pointers) ClearPointer(data);
    _pointers.clear();
}

PointerEventData& StandaloneInputModule::PointerData(int pointerId, bool& created) {
    // try_emplace leaves an existing entry untouched, which is how press and hover state survive
    // between frames; created tells the caller that there is no earlier position to compare with.
    auto [it, inserted] = _pointers.try_emplace(pointerId);
    created = inserted;
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

void StandaloneInputModule::Raycast(PointerEventData& data) {
    std::vector<RaycastResult> results;
    EventSystem::RaycastAll(data, results);
    // Only the first result counts. With no hit an empty result replaces last frame's, so a stale
    // target is not used.
    data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

void StandaloneInputModule::Process() {
    BaseInputSource* source = input();
    if (source == nullptr) return;
    if (!ProcessTouches(*source) && source->mousePresent()) ProcessMouse(*source);
}

// [SECTION] Touches --------------------------------------------------------------------

bool StandaloneInputModule::ProcessTouches(BaseInputSource& source) {
    const int count = source.touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = source.GetTouch(i);
        bool created = false;
        PointerEventData& data = PointerData(touch.fingerId, created);
        data.Reset();
        // A finger seen for the first time counts as pressed even if its Began phase was missed,
        // so a later release has a press to match.
        const bool pressed = created || touch.phase == TouchPhase::Began;
        const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        // The delta must be taken before position is overwritten on the next line. A press starts
        // from zero movement.
        data.delta = pressed ? Vector2::zero() : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        data.scrollDelta = Vector2::zero();
        if (touch.phase == TouchPhase::Canceled) {
            // A cancelled touch is over nothing, so the release below finds no click or drop
            // target, while the pressed object still gets its up event.
            data.pointerCurrentRaycast = {};
        } else {
            Raycast(data);
        }
        ProcessPress(data, pressed, released, true);
        // Set after ProcessPress, which would overwrite it. The entry is erased when the finger
        // lifts, so the module's own count could not span two taps; a release in a later frame
        // sends its click with this number.
        if (pressed) data.clickCount = std::max(1, touch.tapCount);  // the device counts taps of a finger
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            _pointers.erase(touch.fingerId);
        }
    }
    return count > 0;
}

// [SECTION] Mouse ----------------------------------------------------------------------

void StandaloneInputModule::ProcessMouse(BaseInputSource& source) {
    const Vector2 position = source.mousePosition();
    // On the first reading the last position is set to the current one, so the mouse does not
    // appear to jump from the initial position.
    if (!_mouseSeen) _lastMouse = position;
    _mouseSeen = true;
    const Vector2 delta = position - _lastMouse;
    _lastMouse = position;
    const PointerEventData::InputButton buttons[3] = {PointerEventData::InputButton::Left, PointerEventData::InputButton::Right,
                                                      PointerEventData::InputButton::Middle};
    for (int b = 0; b < 3; ++b) {
        const bool pressed = source.GetMouseButtonDown(b), released = source.GetMouseButtonUp(b);
        bool created = false;
        PointerEventData& data = PointerData(kMouseLeft - b, created);
        // Right and middle are skipped while idle, but continue between press and release as long
        // as they hold a press or drag target. Left is always processed because it also carries
        // hover and scroll.
        if (b > 0 && !pressed && !released && data.pointerPress.get() == nullptr && data.pointerDrag.get() == nullptr) continue;
        data.Reset();
        data.delta = created ? Vector2::zero() : delta;
        data.position = position;
        data.button = buttons[b];
        // Scroll goes with the left pointer alone, so one wheel step is not sent three times.
        data.scrollDelta = b == 0 ? source.mouseScrollDelta() : Vector2::zero();
        Raycast(data);
        ProcessPress(data, pressed, released, false);
        if (b == 0) {
            ProcessMove(data);
            if (data.IsScrolling()) {
                ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.get(), data, &IScrollHandler::OnScroll);
            }
        }
        ProcessDrag(data);
    }
}

// [SECTION] Press, move and drag -------------------------------------------------------

void StandaloneInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    SceneObject* over = data.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // ProcessMove runs only after the press, so a finger, which did not hover beforehand, is
        // entered here to get its enter event before the down event.
        if (isTouch && Get(data.pointerEnter) != over) HandleExitAndEnter(data, over);
        SceneObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
        SceneObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // An object that handles clicks but not pointer down still becomes the pressed object, so
        // it can receive the up event and be counted for double clicks.
        if (press == nullptr) press = click;
        const float now = Time::unscaledTime();
        if (press != nullptr && press == Get(data.lastPress)) {
            // The time is measured from the previous press on the same object. Presses at 1.0, 1.2
            // and 1.6 seconds give counts 1, 2 and 1, since the last gap of 0.4 is over the limit.
            data.clickCount = now - data.clickTime < kDoubleClickSeconds ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = press;
        data.rawPointerPress = over;
        data.pointerClick = click;
        data.lastPress = press;
        // The drag target is looked up separately from the press, so a button inside a scrolling
        // area can be the press while the area is the drag. It is told now, before any movement,
        // and may clear useDragThreshold to start at once.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (SceneObject* drag = Get(data.pointerDrag)) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        }
    }
    if (released) {
        // Up is sent before the click or drop and wherever the pointer is now, so a handler can
        // undo its pressed look even when no click follows.
        ExecuteEvents::Execute<IPointerUpHandler>(Get(data.pointerPress), data, &IPointerUpHandler::OnPointerUp);
        SceneObject* clickHere = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        SceneObject* press = Get(data.pointerPress);
        // A click needs the release to resolve to the same handler as the press. Releasing over a
        // different child of one button still counts, because both lead up to that button. Click
        // and drop exclude each other.
        if (data.eligibleForClick && clickHere != nullptr && (clickHere == press || clickHere == Get(data.pointerClick))) {
            ExecuteEvents::Execute<IPointerClickHandler>(clickHere, data, &IPointerClickHandler::OnPointerClick);
        } else if (Get(data.pointerDrag) != nullptr && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.rawPointerPress.reset();
        data.pointerClick.reset();
        // The drop above comes before the end of the drag, and pointerDrag and dragging are
        // cleared only after both, so the drop handler can still see what is being dragged.
        if (Get(data.pointerDrag) != nullptr && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(Get(data.pointerDrag), data, &IEndDragHandler::OnEndDrag);
        }
        data.dragging = false;
        data.pointerDrag.reset();
        // A lifted finger leaves what it was over; the mouse stays and keeps hovering.
        if (isTouch) HandleExitAndEnter(data, nullptr);
    }
}

void StandaloneInputModule::ProcessMove(PointerEventData& data) { HandleExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get()); }

void StandaloneInputModule::ProcessDrag(PointerEventData& data) {
    SceneObject* drag = Get(data.pointerDrag);
    if (!data.IsPointerMoving() || drag == nullptr) return;
    if (!data.dragging) {
        const EventSystem* system = EventSystem::current();
        const float threshold = static_cast<float>(system != nullptr ? system->pixelDragThreshold() : 10);
        // Squared lengths avoid a square root. With a threshold of 10, a move of 6 by 8 gives 36 +
        // 64 = 100 and starts the drag. The distance is from the press position, so slow movement
        // adds up over frames.
        if (!data.useDragThreshold || (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // Once a drag starts, a press on another object is over: it gets its up and no click.
    if (Get(data.pointerPress) != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(Get(data.pointerPress), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.rawPointerPress.reset();
    }
    // The frame that begins a drag reaches this too, so OnBeginDrag is followed by a first OnDrag
    // at once.
    ExecuteEvents::Execute<IDragHandler>(Get(data.pointerDrag), data, &IDragHandler::OnDrag);
}

// Sends exit and enter events only to objects whose hover state changes. Moving from child B to
// child C of panel A exits B and enters C, while A, their common root, gets nothing. Both walks go
// from the deepest object upwards. A null newEnter means the pointer is leaving everything.
void StandaloneInputModule::HandleExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    SceneObject* entered = Get(data.pointerEnter);
    if (newEnter == nullptr || entered == nullptr) {
        // Iterates over a copy because a handler may cause data.hovered to change. This branch
        // also covers an entered object that no longer exists: the remaining hovered ones still
        // get their exit, and the new chain is then entered in full.
        const std::vector<Ref<SceneObject>> hovered = data.hovered;
        for (const Ref<SceneObject>& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter.reset();
            return;
        }
    }
    if (entered == newEnter) return;
    SceneObject* common = CommonRoot(entered, newEnter);
    for (SceneObject* t = entered; t != nullptr && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, data, &IPointerExitHandler::OnPointerExit);
        // References whose object is gone are removed along with t, so they do not pile up in the
        // list.
        std::erase_if(data.hovered, [t](const Ref<SceneObject>& h) { return h.get() == t || h.get() == nullptr; });
    }
    data.pointerEnter = newEnter;
    for (SceneObject* t = newEnter; t != nullptr && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(t);
    }
}

// Ends an active drag and all hovering without sending an up or a click, since the pointer was not
// released.
void StandaloneInputModule::ClearPointer(PointerEventData& data) {
    if (Get(data.pointerDrag) != nullptr && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(Get(data.pointerDrag), data, &IEndDragHandler::OnEndDrag);
    }
    HandleExitAndEnter(data, nullptr);
}

}  // namespace engine
