#pragma once
// What the event system tells pointer handlers: where the pointer is and was pressed, what
// it hovers, presses and drags, and what the raycast under it found.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class Graphic;

/// The topmost thing under a screen point.
struct RaycastResult {
    Ref<SceneObject> gameObject;
    Graphic* graphic = nullptr;       ///< Valid during the event that carries it.
    const Camera* eventCamera = nullptr;
    int sortingOrder = 0;
    int depth = 0;                    ///< Draw order within its canvas.
    float distance = 0.0f;
    Vector2 screenPosition;
    Vector3 worldPosition;
    [[nodiscard]] bool isValid() const { return gameObject.get() != nullptr; }
};

/// Base of the data every UI event carries.
class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    /// Marks the event handled.
    void Use() { _used = true; }
    [[nodiscard]] bool used() const { return _used; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

class PointerEventData final : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    /// The finger id of a touch; -1, -2, -3 for the mouse's left, right and middle buttons.
    int pointerId = 0;
    InputButton button = InputButton::Left;
    /// Screen position in pixels, origin bottom-left.
    Vector2 position;
    /// Pixels moved since the last event of this pointer.
    Vector2 delta;
    /// Where the press began.
    Vector2 pressPosition;
    /// Wheel movement this frame.
    Vector2 scrollDelta;
    /// The object the pointer is over (the deepest one entered).
    Ref<SceneObject> pointerEnter;
    /// The object that took the press (the down handler, else the click handler).
    Ref<SceneObject> pointerPress;
    /// The object under the pointer when it was pressed, handler or not.
    Ref<SceneObject> rawPointerPress;
    /// The previous press target, for counting double clicks.
    Ref<SceneObject> lastPress;
    /// The object that takes drag events.
    Ref<SceneObject> pointerDrag;
    /// The object that takes the click.
    Ref<SceneObject> pointerClick;
    /// Everything the pointer is over, deepest first.
    std::vector<Ref<SceneObject>> hovered;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    /// Clicks in quick succession on the same object, this one included.
    int clickCount = 0;
    float clickTime = 0.0f;
    bool useDragThreshold = true;
    bool dragging = false;

    [[nodiscard]] bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    [[nodiscard]] bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    /// The camera of the raycast that hit the entered object (null on overlay canvases).
    [[nodiscard]] const Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    [[nodiscard]] const Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
};

}  // namespace engine
