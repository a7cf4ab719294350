/*
 * Runs immediate-mode controls against one shared context that holds the current event, the tints,
 * the skin and the captured control. A control is called again in each pass: Repaint draws it,
 * while mouse events go through Press, which remembers the pressed control in hotControl between
 * passes. Clicks are therefore reported on release, not on press. Overloads without a style take
 * one from the current skin and forward to the full version. BeginGroup and EndGroup push and pop
 * a clip and must be paired.
 */
#include "engine/gui/GUI.h"

#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiContext.h"

namespace engine {

namespace {
using gui_internal::Context;
using gui_internal::GuiContext;

// Installs the GUI passes before handing out the context. The plain state accessors below go to
// Context() directly.
GuiContext& Used() {
    GUI::Install();
    return Context();
}

// Press, capture, release over the control: the click logic shared by buttons and toggles.
// Returns true at the release over the control.
bool Press(GuiContext& c, int id, const Rect& position) {
    GUIEvent& e = c.event;
    switch (e.type) {
        case EventType::MouseDown:
            // Only button 0 starts a press. The id is kept in the context because drag and release
            // arrive in later passes.
            if (e.button == 0 && gui_internal::InputAllowed() && gui_internal::MouseIn(position)) {
                c.hotControl = id;
                e.Use();
            }
            break;
        case EventType::MouseDrag:
            // The captured control uses up drags even when the mouse has left its rectangle.
            if (c.hotControl == id) e.Use();
            break;
        case EventType::MouseUp:
            // The capture ends wherever the release happens. Releasing outside, or after the
            // control was disabled, uses the event but reports no click.
            if (c.hotControl == id) {
                c.hotControl = 0;
                e.Use();
                return c.enabled && gui_internal::MouseIn(position);
            }
            break;
        default: break;
    }
    return false;
}
}  // namespace

Color GUI::color() { return Context().color; }
void GUI::color(const Color& value) { Context().color = value; }
Color GUI::backgroundColor() { return Context().backgroundColor; }
void GUI::backgroundColor(const Color& value) { Context().backgroundColor = value; }
Color GUI::contentColor() { return Context().contentColor; }
void GUI::contentColor(const Color& value) { Context().contentColor = value; }
bool GUI::enabled() { return Context().enabled; }
void GUI::enabled(bool value) { Context().enabled = value; }
bool GUI::changed() { return Context().changed; }
void GUI::changed(bool value) { Context().changed = value; }
Matrix4x4 GUI::matrix() { return Context().matrix; }

void GUI::matrix(const Matrix4x4& value) {
    Context().matrix = value;
    // The mouse position in GUI space depends on the matrix, so it is refreshed after the new
    // matrix is stored; otherwise hit tests would use the old mapping.
    gui_internal::RefreshMouse();
}

int GUI::depth() { return Context().depth; }
void GUI::depth(int value) { Context().depth = value; }

std::shared_ptr<GUISkin> GUI::skin() {
    const auto& skin = Context().skin;
    return skin ? skin : GUISkin::builtin();
}

void GUI::skin(std::shared_ptr<GUISkin> value) { Context().skin = std::move(value); }

void GUI::Label(const Rect& position, const GUIContent& content) { Label(position, content, gui_internal::Skin().label); }

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    Used();
    style.Draw(position, content, false, false, false, false);
}

void GUI::Box(const Rect& position, const GUIContent& content) { Box(position, content, gui_internal::Skin().box); }

void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    Used();
    style.Draw(position, content, false, false, false, false);
}

bool GUI::Button(const Rect& position, const GUIContent& content) { return Button(position, content, gui_internal::Skin().button); }

bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GuiContext& c = Used();
    // The id is taken in every pass, not just when drawing, because it is compared with the
    // hotControl stored by an earlier pass.
    const int id = gui_internal::NamedControlId();
    if (c.event.type == EventType::Repaint) style.Draw(position, content, id);
    return Press(c, id, position);
}

bool GUI::RepeatButton(const Rect& position, const GUIContent& content) {
    return RepeatButton(position, content, gui_internal::Skin().button);
}

bool GUI::RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    GuiContext& c = Used();
    const int id = gui_internal::NamedControlId();
    if (c.event.type == EventType::Repaint) {
        style.Draw(position, content, id);
        // The held state is answered in Repaint alone, so holding the button gives one true per
        // drawn frame rather than one per input event.
        return c.hotControl == id && c.enabled && gui_internal::MouseIn(position);
    }
    // Called for its capture and release of hotControl; the click result is not wanted here.
    Press(c, id, position);
    return false;
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content) {
    return Toggle(position, value, content, gui_internal::Skin().toggle);
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
    GuiContext& c = Used();
    const int id = gui_internal::NamedControlId();
    if (c.event.type == EventType::Repaint) style.Draw(position, content, id, value);
    // Without a completed click the value goes back unchanged and the changed flag is left as it
    // was, so an earlier control's change is not lost.
    if (!Press(c, id, position)) return value;
    c.changed = true;
    return !value;
}

void GUI::DrawTexture(const Rect& position, const Texture* texture, ScaleMode scaleMode, bool, float imageAspect) {
    Used();
    if (!texture || !gui_internal::IsRepaint()) return;
    GuiDrawCommand command;
    command.kind = GuiDrawCommand::Kind::Texture;
    command.texture = texture;
    command.localRect = position;
    // A height of zero or less gives aspect 0, which avoids the division and skips both
    // proportional modes, leaving the rectangle and uv as they are.
    const float rectAspect = position.height > 0 ? position.width / position.height : 0.0f;
    if (imageAspect > 0 && rectAspect > 0 && scaleMode == ScaleMode::ScaleToFit) {
        Rect fitted = position;
        // In a 200 by 100 rectangle (aspect 2), an image of aspect 4 gets height 50 and one of
        // aspect 1 gets width 100.
        if (imageAspect > rectAspect) fitted.height = position.width / imageAspect;
        else fitted.width = position.height * imageAspect;
        // Shrinking kept the top-left corner, so the result is moved back to the middle: the width
        // of 100 above starts 50 in from the left.
        fitted.center(position.center());
        command.localRect = fitted;
    } else if (imageAspect > 0 && rectAspect > 0 && scaleMode == ScaleMode::ScaleAndCrop) {
        // Shows the middle of the picture at the rectangle's proportions.
        if (imageAspect > rectAspect) {
            // Image aspect 2 in a square gives w 0.5 and uv {0.25, 0, 0.5, 1}, cutting a quarter
            // from each side.
            const float w = rectAspect / imageAspect;
            command.uv = {(1 - w) * 0.5f, 0, w, 1};
        } else {
            // Image aspect 1 in a rectangle of aspect 2 gives h 0.5, cutting a quarter from top
            // and bottom.
            const float h = imageAspect / rectAspect;
            command.uv = {0, (1 - h) * 0.5f, 1, h};
        }
    }
    gui_internal::Emit(std::move(command));
}

void GUI::BeginGroup(const Rect& position) { BeginGroup(position, GUIContent::none(), GUIStyle::none()); }

void GUI::BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    Used();
    // This compares addresses, not contents: only the shared none() object skips drawing, and a
    // copy of it would be drawn.
    if (gui_internal::IsRepaint() && &style != &GUIStyle::none()) style.Draw(position, content, false, false, false, false);
    // Pushed in every pass, not just Repaint, so that hit tests use the same group coordinates as
    // the drawing.
    gui_internal::PushClip(position);
}

void GUI::EndGroup() {
    Used();
    gui_internal::PopClip();
}

void GUI::SetNextControlName(std::string_view name) { Used().nextControlName = std::string(name); }
// Only stores the request, so the named control may come later in the pass.
void GUI::FocusControl(std::string_view name) { Used().focusRequest = std::string(name); }

std::string GUI::GetNameOfFocusedControl() {
    const GuiContext& c = Used();
    // A keyboardControl of 0 means no control has focus, so an entry with id 0 must not match.
    for (const auto& [name, id] : c.namedControls)
        if (id == c.keyboardControl && id != 0) return name;
    return c.focusedName;
}

}  // namespace engine
