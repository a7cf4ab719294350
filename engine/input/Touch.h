#pragma once
// One finger on the screen as the input system reports it for the current frame.

#include "engine/math/Vector2.h"

namespace engine {

/// Where a touch is in its life during the current frame.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    /// Small id, stable for the touch's life; the lowest free id is reused by the next finger.
    int fingerId = 0;
    /// Position in pixels, origin bottom-left.
    Vector2 position;
    /// Pixels moved since the previous frame.
    Vector2 deltaPosition;
    /// Seconds between the touch's last two changes of position. [Units: s]
    float deltaTime = 0.0f;
    /// Taps in quick succession at the same place, this one included. [Usual: 1]
    int tapCount = 0;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
