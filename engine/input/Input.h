#pragma once
// Player input for the current frame: touches (a held left mouse button is one touch), mouse,
// keys, typed text and the named axes. Devices and tests only queue raw events; the frame's
// Input phase applies them, so every query answers for the whole frame.
//
// "Down" and "Up" answers hold for exactly one frame. A release that arrives in the same frame
// as its press waits for the next frame, so every press is seen held at least once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputFrameEvents.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

union SDL_Event;

namespace engine {

class Input {
public:
    static constexpr const char* LOG_TAG = "[Input] ";

    /// Touches this frame; the mouse counts as one while its left button is held and no
    /// finger is down.
    [[nodiscard]] static int touchCount();
    /// Touch `index` in [0, touchCount()), oldest first. Out of range: an error and a blank touch.
    [[nodiscard]] static Touch GetTouch(int index);

    /// True while mouse `button` (0 left, 1 right, 2 middle; up to 6) is held.
    [[nodiscard]] static bool GetMouseButton(int button);
    /// True in the frame `button` went down.
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    /// True in the frame `button` came up.
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    /// Mouse position in pixels, origin bottom-left, z 0.
    [[nodiscard]] static Vector3 mousePosition();
    /// Wheel movement this frame; y positive away from the user. [Units: notches]
    [[nodiscard]] static Vector2 mouseScrollDelta();

    /// True while `key` is held (Mouse0..Mouse6 read the mouse buttons).
    [[nodiscard]] static bool GetKey(KeyCode key);
    /// True in the frame `key` went down.
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    /// True in the frame `key` came up.
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    /// True while any key or mouse button is held.
    [[nodiscard]] static bool anyKey();
    /// True in the frame any key or mouse button went down.
    [[nodiscard]] static bool anyKeyDown();
    /// Text typed this frame (UTF-8); "\b" for each backspace, "\n" for return.
    [[nodiscard]] static const std::string& inputString();

    /// Smoothed value of axis "Horizontal" (left/right arrows, A/D) or "Vertical" (up/down
    /// arrows, W/S) in [-1, 1]: moves towards the keys at 3 per second, back to 0 at 3 per
    /// second, and snaps through 0 when the direction flips. Unknown names log an error once, 0.
    [[nodiscard]] static float GetAxis(std::string_view axisName);
    /// The axis without smoothing: -1, 0 or 1.
    [[nodiscard]] static float GetAxisRaw(std::string_view axisName);

    // The platform's side.
    /// Adds the Input phase hook; queries and injection call it on first use.
    static void Install();
    /// Queues one SDL event (keys, text, mouse, wheel, fingers, focus loss). The window calls
    /// it for every event before running the frame.
    static void HandleSdlEvent(const SDL_Event& event);
    /// Size of the window in pixels, used to turn SDL's top-left positions upside down and
    /// to scale finger positions. [Usual: 540 x 960, the default window, until the window says otherwise]
    static void SetScreenSize(int width, int height);
    static void SetScreenHeight(int height);
    [[nodiscard]] static int screenWidth();
    [[nodiscard]] static int screenHeight();
    /// The raw events this frame's Input phase applied, in arrival order, for the immediate-
    /// mode GUI (a click and a key typed within one frame keep their order). Game code uses
    /// the queries above.
    [[nodiscard]] static const std::vector<InputFrameEvent>& frameEvents();
};

}  // namespace engine
