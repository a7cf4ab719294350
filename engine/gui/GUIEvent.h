#pragma once
// The event an OnGUI call is handling. Each frame the GUI runs OnGUI for a Layout event before
// every other event, then once per input event (mouse, keys, typed characters, wheel), then a
// final Layout and the Repaint that draws. Controls react to the event in GUIEvent::current()
// and call Use() so that later controls ignore it.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class EventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,
    Used = 12,
};

class GUIEvent {
public:
    /// What happened; Used once a control took the event.
    EventType type = EventType::Ignore;
    /// The type before Use().
    EventType rawType = EventType::Ignore;
    /// Mouse (or first finger) position in the current group's space: pixels, origin top-left,
    /// after GUI::matrix.
    Vector2 mousePosition;
    /// Mouse movement of MouseDrag/MouseMove; wheel movement of ScrollWheel (y positive down,
    /// 3 per notch).
    Vector2 delta;
    /// Mouse button: 0 left, 1 right, 2 middle.
    int button = 0;
    /// 2 for a double click.
    int clickCount = 0;
    /// Key of KeyDown/KeyUp; None for a typed character.
    KeyCode keyCode = KeyCode::None;
    /// Typed character (Unicode) of KeyDown; 0 for keys.
    char32_t character = 0;
    bool shift = false, control = false, alt = false;

    /// Marks the event as taken (ignored for Layout and Repaint).
    void Use();
    [[nodiscard]] bool isMouse() const;
    [[nodiscard]] bool isKey() const;

    /// The event being handled now; type Ignore outside the GUI passes.
    static GUIEvent& current();
};

}  // namespace engine
