/*
 * Gives access to the shared GUI context: the hot and keyboard control ids, new control ids, and
 * conversion between group and screen coordinates.
 */
#include "engine/gui/GUIUtility.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GuiContext.h"

namespace engine {

using gui_internal::Context;

int GUIUtility::hotControl() { return Context().hotControl; }
void GUIUtility::hotControl(int id) { Context().hotControl = id; }
int GUIUtility::keyboardControl() { return Context().keyboardControl; }
void GUIUtility::keyboardControl(int id) { Context().keyboardControl = id; }

int GUIUtility::GetControlID(FocusType) {
    GUI::Install();
    return gui_internal::NextControlId();
}

// Neither the focus type nor the rectangle influences the id.
int GUIUtility::GetControlID(FocusType focus, const Rect&) { return GetControlID(focus); }

// Adds the innermost clip's origin, then applies the matrix. With origin (10, 20) and a scale of
// 2, (5, 5) becomes (30, 50); ScreenToGUIPoint undoes the steps in reverse order.
Vector2 GUIUtility::GUIToScreenPoint(Vector2 guiPoint) {
    const auto& c = Context();
    const Vector2 origin = c.clips.empty() ? Vector2{} : c.clips.back().origin;
    const Vector3 screen = c.matrix.MultiplyPoint3x4(Vector3(guiPoint.x + origin.x, guiPoint.y + origin.y, 0));
    return {screen.x, screen.y};
}

Vector2 GUIUtility::ScreenToGUIPoint(Vector2 screenPoint) {
    const auto& c = Context();
    const Vector2 origin = c.clips.empty() ? Vector2{} : c.clips.back().origin;
    const Vector3 gui = c.matrix.inverse().MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0));
    return Vector2(gui.x, gui.y) - origin;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    // Moves the pivot to the origin, scales, and moves back, so the pivot stays put: scale 2
    // around (100, 100) takes (110, 100) to (120, 100).
    const Matrix4x4 around = Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) * Matrix4x4::Scale(Vector3(scale.x, scale.y, 1)) *
                             Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0));
    GUI::matrix(around * GUI::matrix());
}

}  // namespace engine
