#pragma once
// Control ids, mouse capture and keyboard focus of the immediate-mode GUI.

#include "engine/math/Rect.h"

namespace engine {

/// Whether a control can take keyboard focus.
enum class FocusType { Passive = 2, Keyboard = 1 };

class GUIUtility {
public:
    /// The control that owns the mouse (pressed and not yet released); 0 for none.
    [[nodiscard]] static int hotControl();
    static void hotControl(int id);
    /// The control with keyboard focus; 0 for none.
    [[nodiscard]] static int keyboardControl();
    static void keyboardControl(int id);
    /// A new id for the next control of this pass; ids repeat between passes as long as the
    /// controls are called in the same order.
    static int GetControlID(FocusType focus);
    static int GetControlID(FocusType focus, const Rect& position);
    /// A point of the current group's space on the screen (pixels, origin top-left).
    [[nodiscard]] static Vector2 GUIToScreenPoint(Vector2 guiPoint);
    /// A screen point (pixels, origin top-left) in the current group's space.
    [[nodiscard]] static Vector2 ScreenToGUIPoint(Vector2 screenPoint);
    /// Multiplies GUI::matrix by a scale of `scale` about `pivot` (GUI space).
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
};

}  // namespace engine
