// The GUI's part of the frame. At GuiBegin: for every input event of the frame a Layout pass
// and a pass with the event, then a final Layout and the start of Repaint; the core's own
// OnGUI pass is that Repaint. At GuiEnd the frame's drawing goes to the backend, back to
// front. The first finger acts as the mouse, as on a phone.

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiContext.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
using gui_internal::Context;
using gui_internal::GuiContext;

constexpr double kDoubleClickSeconds = 0.4;
constexpr float kDoubleClickPixels = 6.0f;
// Wheel lines per notch, as desktop systems report them.
constexpr float kWheelLines = 3.0f;

// Input counts y from the bottom, the GUI from the top: on a screen 1080 high, y 1000 becomes 80.
Vector2 ToGuiScreen(Vector2 bottomLeft) { return {bottomLeft.x, static_cast<float>(Input::screenHeight()) - bottomLeft.y}; }

void Modifiers(GUIEvent& e) {
    e.shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    e.control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    e.alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
}

// Events are collected first and run later, so each one carries the pointer position it happened
// at.
struct Pending {
    GUIEvent event;
    Vector2 screen;  // top-left origin
};

int ClickCount(GuiContext& c, Vector2 screen) {
    const double now = Time::unscaledTime();
    // Each press is compared with the one before it, not with the first: presses at 0, 0.3 and 0.6
    // seconds in one place count 1, 2 and 3.
    const bool again = now - c.lastClickTime <= kDoubleClickSeconds && Vector2::Distance(screen, c.lastClickPosition) <= kDoubleClickPixels;
    c.lastClickCount = again ? c.lastClickCount + 1 : 1;
    c.lastClickTime = now;
    c.lastClickPosition = screen;
    return c.lastClickCount;
}

// Callers report motion as MouseMove, and this turns it into MouseDrag while a button is held.
// `last` follows the pointer through the frame so that each delta starts where the previous event
// ended.
void AddPointer(std::vector<Pending>& out, GuiContext& c, EventType type, int button, Vector2 screen, Vector2& last) {
    GUIEvent e;
    e.button = button;
    if (type == EventType::MouseMove) {
        const bool held = c.mouseHeld[0] || c.mouseHeld[1] || c.mouseHeld[2];
        type = held ? EventType::MouseDrag : EventType::MouseMove;
        // Moves in a row become one event: OnGUI need not run for every motion report.
        if (!out.empty() && out.back().event.type == type) {
            // Deltas add up, so (3, 0) and (2, 1) merge into (5, 1). Only the newest event is
            // looked at, so a press or key in between keeps its place in the order.
            out.back().event.delta += screen - last;
            out.back().screen = screen;
            last = screen;
            return;
        }
        e.delta = screen - last;
    }
    if (type == EventType::MouseDown) {
        // Set while collecting, so moves later in the same frame already become drags. `button`
        // indexes the array and must be 0 to 2.
        c.mouseHeld[button] = true;
        e.clickCount = ClickCount(c, screen);
    }
    if (type == EventType::MouseUp) c.mouseHeld[button] = false;
    e.type = e.rawType = type;
    Modifiers(e);
    out.push_back({e, screen});
    last = screen;
}

void AddKey(std::vector<Pending>& out, EventType type, KeyCode key, char32_t character, Vector2 screen) {
    GUIEvent e;
    e.type = e.rawType = type;
    e.keyCode = key;
    e.character = character;
    Modifiers(e);
    out.push_back({e, screen});
}

void AddTouch(std::vector<Pending>& out, GuiContext& c, const InputFrameEvent& f, Vector2& last) {
    const Vector2 screen = ToGuiScreen(f.position);
    using T = InputFrameEvent::Type;
    // A finger becomes the mouse only if no other finger is and the left button is up; further
    // fingers are ignored. The move comes before the press so that the pointer is already there.
    if (f.type == T::TouchBegin && c.primaryFinger < 0 && !c.mouseHeld[0]) {
        c.primaryFinger = f.fingerId;
        AddPointer(out, c, EventType::MouseMove, 0, screen, last);
        AddPointer(out, c, EventType::MouseDown, 0, screen, last);
    } else if (f.fingerId == c.primaryFinger && f.type == T::TouchMove) {
        AddPointer(out, c, EventType::MouseMove, 0, screen, last);
    } else if (f.fingerId == c.primaryFinger && f.type == T::TouchEnd) {
        // Frees the role, so another finger that lands later, even in this frame, can take it.
        c.primaryFinger = -1;
        AddPointer(out, c, EventType::MouseUp, 0, screen, last);
    }
}

std::vector<Pending> CollectEvents() {
    GuiContext& c = Context();
    std::vector<Pending> out;
    Vector2 last = c.screenMouse;
    using T = InputFrameEvent::Type;
    for (const InputFrameEvent& f : Input::frameEvents()) {
        const Vector2 screen = ToGuiScreen(f.position);
        switch (f.type) {
            case T::MouseMove: AddPointer(out, c, EventType::MouseMove, 0, screen, last); break;
            case T::MouseDown:
            case T::MouseUp:
                // Leaves the switch only; the loop goes on with the next event.
                if (f.button > 2) break;
                AddPointer(out, c, f.type == T::MouseDown ? EventType::MouseDown : EventType::MouseUp, f.button, screen, last);
                break;
            case T::KeyDown: AddKey(out, EventType::KeyDown, f.key, 0, last); break;
            case T::KeyUp: AddKey(out, EventType::KeyUp, f.key, 0, last); break;
            // Typed text comes as a KeyDown without a key code, separate from the KeyDown of the
            // key itself.
            case T::Character: AddKey(out, EventType::KeyDown, KeyCode::None, f.character, last); break;
            case T::Scroll: {
                GUIEvent e;
                e.type = e.rawType = EventType::ScrollWheel;
                // The y sign is turned so that a positive delta raises the scroll offset. One unit
                // up becomes -3 lines.
                e.delta = Vector2(f.delta.x, -f.delta.y) * kWheelLines;
                Modifiers(e);
                out.push_back({e, last});
                break;
            }
            case T::TouchBegin:
            case T::TouchMove:
            case T::TouchEnd: AddTouch(out, c, f, last); break;
        }
    }
    return out;
}

void RunPass(const GUIEvent& event) {
    gui_internal::BeginPass(event);
    Runtime::RunOnGUIPass();
    gui_internal::EndPass();
}

GUIEvent Plain(EventType type) {
    GUIEvent e;
    e.type = e.rawType = type;
    return e;
}

// Three input events cost seven full passes, a Layout and an event pass for each and the last
// Layout, before Repaint begins. The fresh Layout is needed because handling an event can change
// which controls the next pass makes.
void BeginFrame() {
    GuiContext& c = Context();
    c.commands.clear();
    for (const Pending& p : CollectEvents()) {
        RunPass(Plain(EventType::Layout));
        // Set after the Layout pass, so that pass still sees the earlier pointer position and only
        // the event's own pass sees the new one.
        c.screenMouse = p.screen;
        RunPass(p.event);
    }
    RunPass(Plain(EventType::Layout));
    // Left open on purpose of the frame order: the core's OnGUI calls draw into this pass, and
    // EndFrame closes it.
    gui_internal::BeginPass(Plain(EventType::Repaint));
}

void EndFrame() {
    GuiContext& c = Context();
    if (c.inPass) gui_internal::EndPass();
    // Higher depth is further back; callers of one depth keep their order.
    std::stable_sort(c.commands.begin(), c.commands.end(),
                     [](const GuiDrawCommand& a, const GuiDrawCommand& b) { return a.depth > b.depth; });
    // Without a backend the commands are dropped, and BeginFrame clears them next frame.
    if (c.backend) c.backend->Submit(c.commands, Input::screenWidth(), Input::screenHeight());
}
}  // namespace

void GUI::Install() {
    GuiContext& c = Context();
    // Controls call this each time they run, so the hooks must be added only once or every pass
    // would run twice.
    if (c.installed) return;
    c.installed = true;
    Input::Install();
    Runtime::AddHook(FramePhase::GuiBegin, HookOrder::GuiEvents, [] { BeginFrame(); });
    Runtime::AddHook(FramePhase::GuiEnd, HookOrder::GuiSubmit, [] { EndFrame(); });
}

void GUI::SetBackend(std::shared_ptr<GuiBackend> backend) {
    Install();
    Context().backend = std::move(backend);
}

std::shared_ptr<GuiBackend> GUI::backend() { return Context().backend; }

}  // namespace engine
