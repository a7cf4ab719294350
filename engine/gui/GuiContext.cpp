/*
 * Holds the shared state of the immediate-mode GUI and the steps that change it during one pass.
 * BeginPass resets the per-pass state, the controls then take ids, push clips and emit draw
 * commands, and EndPass settles focus and mouse capture. Positions go from a group's space to GUI
 * space by adding the top clip's origin, then through the matrix to screen pixels; the mouse
 * travels the other way. Whoever changes the clips or the matrix must call RefreshMouse
 * afterwards, or hit tests use a stale position.
 */
#include "engine/gui/GuiContext.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiFont.h"
#include "engine/input/Input.h"

namespace engine::gui_internal {

namespace {
const bool s_registered = Statics::Register([] { Context() = GuiContext{}; });

// Rectangles that don't meet give zero size, never a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10, and the max makes the width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Maps two opposite corners and sorts them again, since a negative scale swaps them. This bounds
// the rectangle only while the matrix keeps the axes aligned.
Rect Transform(const Matrix4x4& m, const Rect& r) {
    const Vector3 a = m.MultiplyPoint3x4(Vector3(r.xMin(), r.yMin(), 0));
    const Vector3 b = m.MultiplyPoint3x4(Vector3(r.xMax(), r.yMax(), 0));
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Rect Screen() { return {0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}; }
}  // namespace

GuiContext& Context() {
    static GuiContext context;
    return context;
}

// Counts up before returning, so a pass's first id is 1 and 0 stays free to mean no control.
int NextControlId() { return ++Context().controlCounter; }

int NamedControlId() {
    GuiContext& c = Context();
    const int id = NextControlId();
    if (!c.nextControlName.empty()) {
        c.namedControls.emplace_back(std::move(c.nextControlName), id);
        // A moved-from string may still hold text, which would name the next control as well.
        c.nextControlName.clear();
    }
    return id;
}

const GUISkin& Skin() {
    const auto& skin = Context().skin;
    return skin ? *skin : *GUISkin::builtin();
}

Rect ScreenInGuiSpace() { return Transform(Context().matrix.inverse(), Screen()); }

// Starts from the screen position each time, so repeated calls don't add up. Screen x 200 under a
// scale of 2 is 100 in GUI space, and 70 in a group whose origin is at 30.
void RefreshMouse() {
    GuiContext& c = Context();
    const Vector3 gui = c.matrix.inverse().MultiplyPoint3x4(Vector3(c.screenMouse.x, c.screenMouse.y, 0));
    const Vector2 origin = c.clips.back().origin;
    c.event.mousePosition = Vector2(gui.x, gui.y) - origin;
}

// Scrolling shifts the origin but not the visible area: in a parent at (10, 10), the rectangle (5,
// 5, 100, 50) scrolled by (0, 20) puts the origin at (15, -5), while the visible part still starts
// at (15, 15).
void PushClip(const Rect& localRect, Vector2 scrollOffset) {
    GuiContext& c = Context();
    const Clip& top = c.clips.back();
    const Rect absolute{localRect.x + top.origin.x, localRect.y + top.origin.y, localRect.width, localRect.height};
    // push_back may move the clips, so `top` must not be used after this line.
    c.clips.push_back({absolute.position() - scrollOffset, Intersect(top.visible, absolute)});
    RefreshMouse();
}

void PopClip() {
    GuiContext& c = Context();
    // The root clip stays, because other functions call clips.back() unchecked.
    if (c.clips.size() <= 1) {
        if (!c.reportedClips) Log::Error(std::string(GUI::LOG_TAG) + "EndGroup: More groups ended than begun");
        c.reportedClips = true;
        return;
    }
    c.clips.pop_back();
    RefreshMouse();
}

bool IsVisible(Vector2 localPoint) {
    const Clip& top = Context().clips.back();
    return top.visible.Contains(localPoint + top.origin);
}

bool MouseIn(const Rect& localRect) {
    const Vector2 mouse = Context().event.mousePosition;
    return localRect.Contains(mouse) && IsVisible(mouse);
}

Rect ToScreen(const Rect& localRect) {
    const GuiContext& c = Context();
    const Vector2 origin = c.clips.back().origin;
    return Transform(c.matrix, {localRect.x + origin.x, localRect.y + origin.y, localRect.width, localRect.height});
}

// Cutting to the screen also brings the root clip's huge bounds down to real pixels.
Rect VisibleOnScreen() {
    const GuiContext& c = Context();
    return Intersect(Transform(c.matrix, c.clips.back().visible), Screen());
}

bool IsRepaint() { return Context().event.type == EventType::Repaint; }

bool InputAllowed() {
    const GuiContext& c = Context();
    return c.enabled && c.event.type != EventType::Used;
}

// Does nothing outside a pass or for events other than Repaint, so callers needn't check first.
// The caller sets localRect; the screen values are worked out from the clips and matrix of this
// moment.
void Emit(GuiDrawCommand command) {
    GuiContext& c = Context();
    if (!c.inPass || c.event.type != EventType::Repaint) return;
    command.rect = ToScreen(command.localRect);
    command.clip = VisibleOnScreen();
    command.scale = c.matrix(1, 1);
    command.color = c.color;
    command.backgroundColor = c.backgroundColor;
    command.contentColor = c.contentColor;
    if (!c.enabled) command.color.a *= 0.5f;
    command.depth = c.depth;
    // The skin may change before the backend draws, so the command keeps its font.
    if (!command.style.font) command.style.font = Skin().font ? Skin().font : GuiFont::Default();
    c.commands.push_back(std::move(command));
}

void BeginPass(const GUIEvent& event) {
    GuiContext& c = Context();
    c.event = event;
    c.inPass = true;
    c.controlCounter = 0;
    c.clips.assign(1, RootClip());
    c.scrolls.clear();
    c.color = c.backgroundColor = c.contentColor = Color::white();
    c.enabled = true;
    c.changed = false;
    c.matrix = Matrix4x4::identity();
    c.depth = 0;
    c.skin = nullptr;
    c.nextControlName.clear();
    c.namedControls.clear();
    // Needs the identity matrix set above, so that the layout gets the plain screen size.
    c.layout.BeginPass(event.type == EventType::Layout, ScreenInGuiSpace());
    RefreshMouse();
}

void EndPass() {
    GuiContext& c = Context();
    c.layout.EndPass();
    if (c.clips.size() > 1 && !c.reportedClips) {
        Log::Error(std::string(GUI::LOG_TAG) + "EndPass: A group or scroll view was not ended");
        c.reportedClips = true;
    }
    // Resolved before focusedName, so a new focus has its name in the same pass. If names repeat,
    // the last control wins; an unknown name leaves the focus alone, and the request is dropped.
    if (!c.focusRequest.empty()) {
        for (const auto& [name, id] : c.namedControls)
            if (name == c.focusRequest) c.keyboardControl = id;
        c.focusRequest.clear();
    }
    c.focusedName.clear();
    for (const auto& [name, id] : c.namedControls)
        if (id == c.keyboardControl && c.keyboardControl != 0) c.focusedName = name;
    // A release nobody took ends any capture, so a vanished control cannot keep the mouse.
    if (c.event.rawType == EventType::MouseUp && c.event.type != EventType::Used) c.hotControl = 0;
    c.inPass = false;
    c.event.type = c.event.rawType = EventType::Ignore;
}

}  // namespace engine::gui_internal
