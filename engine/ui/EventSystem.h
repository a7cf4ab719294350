#pragma once
// The UI's event system: the current one (the first enabled) runs its input module once a
// frame in the Input phase, after the input devices are read. Disabling it stops all UI
// pointer input.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class StandaloneInputModule;

class EventSystem final : public Behaviour {
public:
    /// The event system in charge; null when none is enabled.
    [[nodiscard]] static EventSystem* current();
    static void current(EventSystem* system);

    /// Pixels a press must move before it becomes a drag. [Usual: 10]
    [[nodiscard]] int pixelDragThreshold() const { return _pixelDragThreshold; }
    void pixelDragThreshold(int value) { _pixelDragThreshold = value; }
    /// The first enabled input module on this object; null when none.
    [[nodiscard]] StandaloneInputModule* currentInputModule() const;

    /// Every raycast target under `eventData.position`, topmost first: overlay canvases
    /// above camera and world canvases, then higher sorting orders, then later-drawn graphics.
    /// Graphics under a canvas group that does not block raycasts, or outside a mask, are missed.
    static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// True when the pointer is over a UI object (any pointer for -1).
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnEnable() override;
    void OnDisable() override;
    ~EventSystem() override;

private:
    friend struct EventSystemFields;
    int _pixelDragThreshold = 10;
};

}  // namespace engine
