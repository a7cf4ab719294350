#pragma once
// Fake devices for tests: every call queues one raw event that takes effect at the next
// frame's Input phase, exactly as a device event would. Positions are pixels, origin
// bottom-left, like Input reports them.

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputInjector {
public:
    /// Puts finger `fingerId` down at `position`.
    static void TouchBegin(int fingerId, Vector2 position);
    /// Moves finger `fingerId` to `position`; unknown fingers are ignored.
    static void TouchMove(int fingerId, Vector2 position);
    /// Lifts finger `fingerId`.
    static void TouchEnd(int fingerId);
    /// Cancels finger `fingerId` (the system took the touch away).
    static void TouchCancel(int fingerId);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    /// Types `text` (UTF-8) as the keyboard's text input delivers it; keys such as Backspace are KeyDown.
    static void Text(std::string_view text);

    static void MouseMove(Vector2 position);
    /// Presses mouse `button` (0 left) at the current mouse position.
    static void MouseDown(int button = 0);
    static void MouseUp(int button = 0);
    /// Turns the wheel by `delta` notches.
    static void Scroll(Vector2 delta);
};

}  // namespace engine
