#pragma once
// Engine-internal: the raw input the current frame applied, in arrival order. The immediate-
// mode GUI turns it into its own events, so a click and a key typed within one frame keep
// their order. Not for game code: use Input.

#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputFrameEvent {
    enum class Type { MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, Character, Scroll, TouchBegin, TouchMove, TouchEnd };
    Type type = Type::MouseMove;
    /// Mouse button for MouseDown/MouseUp.
    int button = 0;
    /// Key for KeyDown/KeyUp.
    KeyCode key = KeyCode::None;
    /// Unicode code point for Character.
    char32_t character = 0;
    /// Finger of TouchBegin/TouchMove/TouchEnd (real fingers only, not the mouse's touch).
    int fingerId = 0;
    /// Mouse position, or the finger's for touches (pixels, origin bottom-left), after the event.
    Vector2 position;
    /// Wheel notches for Scroll.
    Vector2 delta;
};

namespace input_internal {
/// Events applied at this frame's Input phase.
const std::vector<InputFrameEvent>& FrameEvents();
}  // namespace input_internal

}  // namespace engine
