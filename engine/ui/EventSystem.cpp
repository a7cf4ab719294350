/*
 * Keeps a list of enabled event systems whose front entry is the current one, and finds the
 * graphics under a pointer. Enabling a system appends it and makes sure the frame hook is
 * installed; each run of the hook looks up the front system and lets its first enabled input
 * module process the input. RaycastAll does not use that list: it filters the canvases' raycast
 * entries by point and masks, then sorts the hits topmost first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/StandaloneInputModule.h"

namespace engine {

struct EventSystemFields {
    static constexpr auto threshold = &EventSystem::_pixelDragThreshold;
};

ISLE_REGISTER_TYPE(EventSystem, "engine.EventSystem") {
    type.Base<Behaviour>().Field("_pixelDragThreshold", EventSystemFields::threshold);
}

namespace {
struct SystemsState {
    std::vector<EventSystem*> systems;
    bool hooked = false;
};

// Allocated with new and not freed, so the list still exists if an event system's destructor runs
// during program exit.
SystemsState& S() {
    static auto* state = new SystemsState();
    return *state;
}

// Clears only the flag, so the next OnEnable adds the hook again; systems leave the list through
// OnDisable or their destructor.
const bool s_registered = Statics::Register([] { S().hooked = false; });

void RunCurrent() {
    EventSystem* system = EventSystem::current();
    if (system == nullptr || !system->isActiveAndEnabled()) return;
    if (StandaloneInputModule* module = system->currentInputModule()) module->Process();
}

void EnsureHook() {
    if (S().hooked) return;
    S().hooked = true;
    Input::Install();  // the event system reads this frame's input, whoever else does
    Runtime::AddHook(FramePhase::Input, HookOrder::EventSystem, [] { RunCurrent(); });
}
}  // namespace

EventSystem* EventSystem::current() {
    const auto& systems = S().systems;
    return systems.empty() ? nullptr : systems.front();
}

// Moves `system` to the front and keeps the order of the rest: with [A, B, C], choosing C gives
// [C, A, B]. A system that is not in the list, null included, changes nothing.
void EventSystem::current(EventSystem* system) {
    auto& systems = S().systems;
    auto it = std::find(systems.begin(), systems.end(), system);
    if (it == systems.end()) return;
    std::rotate(systems.begin(), it, it + 1);
}

StandaloneInputModule* EventSystem::currentInputModule() const {
    for (StandaloneInputModule* m : GetComponents<StandaloneInputModule>()) {
        if (m->isActiveAndEnabled()) return m;
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& systems = S().systems;
    // Appending leaves the current system in charge, and the search keeps a system from being
    // listed twice.
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.push_back(this);
    EnsureHook();
}

void EventSystem::OnDisable() { std::erase(S().systems, this); }
// After OnDisable this finds nothing to erase; a system destroyed while still listed would
// otherwise leave a dangling pointer for current().
EventSystem::~EventSystem() { std::erase(S().systems, this); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const StandaloneInputModule* module = currentInputModule();
    return module != nullptr && module->IsPointerOverGameObject(pointerId);
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    const Canvas* canvas = nullptr;  // the entries of one canvas come together
    const Camera* camera = nullptr;
    for (const CanvasSystem::RaycastEntry& entry : CanvasSystem::RaycastTargets()) {
        Graphic* g = entry.graphic;
        if (!g->raycastTarget() || !entry.blocksRaycasts) continue;
        if (entry.rootCanvas != canvas) {
            canvas = entry.rootCanvas;
            camera = canvas->eventCamera();
        }
        if (!g->Raycast(eventData.position, camera)) continue;
        bool clipped = false;
        for (const RectTransform* clipper : entry.clippers) {
            if (!RectTransformUtility::RectangleContainsScreenPoint(*clipper, eventData.position, camera)) clipped = true;
        }
        if (clipped) continue;
        RaycastResult r;
        r.gameObject = &g->sceneObject();
        r.graphic = g;
        r.eventCamera = camera;
        r.sortingOrder = entry.sortingOrder;
        r.depth = entry.drawIndex;
        r.screenPosition = eventData.position;
        if (const RectTransform* rt = g->rectTransform()) {
            if (auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, eventData.position, camera)) {
                r.worldPosition = *world;
                if (camera != nullptr) r.distance = (*world - camera->transform().position()).magnitude();
            }
        }
        results.push_back(r);
    }
    // A null camera marks an overlay hit, which precedes camera hits whatever their orders:
    // overlay order 0 comes before camera order 5. Within equal sorting orders draw index 7
    // precedes 3, and distance decides only when those tie as well.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const bool aOverlay = a.eventCamera == nullptr, bOverlay = b.eventCamera == nullptr;
        if (aOverlay != bOverlay) return aOverlay;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

}  // namespace engine
