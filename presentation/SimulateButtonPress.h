#pragma once
// Presses a UI button from code: either its click at once, or a fake tap at its centre that the
// UI handles like a real one (so whatever lies on top there gets it).

namespace engine {
class Button;
}

class SimulateButtonPress {
public:
    static constexpr const char* LOG_TAG = "[SimulateButtonPress] ";

    /// Raises the button's click event, whether or not a touch could reach it.
    static void SimulateButtonPressSuccess(engine::Button& button);
    /// Feeds one tap at the button's centre: it begins on the next touch query and ends on
    /// the one after, then the device's touches are read again.
    static void SimulateButtonPressAttempt(engine::Button& button);
};
