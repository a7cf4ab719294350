#pragma once
// Engine-internal: the raw event queue that devices and the injector fill and the Input phase
// drains.

#include <cstdint>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine::input_internal {

struct RawEvent {
    enum class Kind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, Text, MouseMove, MouseDown, MouseUp, Scroll, ReleaseAll };
    Kind kind = Kind::KeyDown;
    /// Finger: the injector's id, or the device's finger id when `deviceFinger`.
    std::int64_t finger = 0;
    bool deviceFinger = false;
    /// Position for touches and the mouse, notches for Scroll.
    Vector2 position;
    KeyCode key = KeyCode::None;
    int button = 0;
    std::string text;
};

/// Appends `event` for the next Input phase (installing the phase on first use).
void Queue(RawEvent event);

}  // namespace engine::input_internal
