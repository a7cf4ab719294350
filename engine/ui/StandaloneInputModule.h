#pragma once
// The UI's pointer input module: once a frame it reads touches (or the mouse when no finger
// is down) from its input source, raycasts each pointer into the canvases and sends enter,
// exit, down, up, click, drag and scroll events to the handlers it finds.

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/BaseInputSource.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem;

class StandaloneInputModule : public Behaviour {
public:
    /// The source read: the override when set, else the BaseInputSource on this object (the
    /// module adds one when it wakes, if the object has none). Never changes the scene.
    [[nodiscard]] BaseInputSource* input();
    [[nodiscard]] BaseInputSource* inputOverride() const { return _inputOverride.get(); }
    void inputOverride(BaseInputSource* source) { _inputOverride = source; }

    /// Reads the input and sends this frame's events (the event system calls it).
    void Process();
    /// The data of a pointer that is down or hovering; null when there is none.
    [[nodiscard]] const PointerEventData* GetPointerData(int pointerId) const;
    /// True when pointer `pointerId` (any pointer for -1 when no mouse pointer is known) is over a UI object.
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId) const;

    void Awake() override;
    void OnDisable() override;

private:
    PointerEventData& PointerData(int pointerId, bool& created);
    void Raycast(PointerEventData& data);
    bool ProcessTouches(BaseInputSource& source);
    void ProcessMouse(BaseInputSource& source);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    void ClearPointer(PointerEventData& data);

    Ref<BaseInputSource> _inputOverride;
    Ref<BaseInputSource> _ownInput;
    std::map<int, PointerEventData> _pointers;
    Vector2 _lastMouse;
    bool _mouseSeen = false;
};

}  // namespace engine
