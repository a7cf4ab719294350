#pragma once
// Engine-internal: everything Input knows about the current frame, shared by the queries,
// the frame pass and the SDL translation.

#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputFrameEvents.h"
#include "engine/input/InputQueue.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine::input_internal {

struct TouchRecord {
    Touch touch;
    bool isMouse = false;
    bool deviceFinger = false;
    /// The injector's or the device's id of the finger.
    std::int64_t source = 0;
    /// Unscaled time of the last change of position. [Units: s]
    double lastChange = 0.0;
};

struct LastTap {
    bool valid = false;
    Vector2 position;
    double time = 0.0;
    int count = 0;
};

struct InputState {
    bool installed = false;
    std::vector<RawEvent> queue;
    std::bitset<kKeyCodeCount> held, down, up;
    Vector2 mousePosition, scroll;
    std::string text;
    std::vector<InputFrameEvent> frameEvents;
    std::vector<TouchRecord> touches;
    LastTap lastTap;
    float horizontal = 0.0f, vertical = 0.0f;
    std::set<std::string, std::less<>> reportedAxes;
    int screenWidth = 540, screenHeight = 960;  // the window's default size until it says otherwise
};

InputState& State();
/// The Input phase: ages last frame's answers, applies the queue, moves the axes.
void RunFrame();
/// -1, 0 or 1 from two pairs of keys (either of a pair counts).
float RawAxis(const InputState& s, KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt);

}  // namespace engine::input_internal
