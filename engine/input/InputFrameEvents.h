#pragma once
// One raw input event as the current frame applied it (Input::frameEvents). The immediate-
// mode GUI turns them into its own events. Game code uses the Input queries instead.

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

}  // namespace engine
