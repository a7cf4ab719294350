#pragma once
// A written or recorded playthrough: timed touches, drags and key presses played into the
// engine's input on simulated time, so a playthrough is a text file rather than test code.
//
// One command a line; "#" starts a comment. Times are seconds, positions are screen pixels
// with the origin at the top left (as in a screenshot of the window). Headless, the window is
// 540 x 960; the HUD is laid out for 720 x 1280 and drawn at 0.75 of that, so the sell
// panel's button, 100 layout units below the middle, is at (270, 555):
//
//     wait 2                      do nothing for 2 s
//     drag 270 700 270 400 3.5    finger down at the first point, slide to the second over
//                                 0.2 s, hold there until 3.5 s have passed, lift
//     tap 100 200                 finger down, and up 0.05 s (three frames) later
//     touch 2 270 480 1.5         finger 2 down at a point for 1.5 s (fingers 0 to 9, so
//                                 several touches can overlap: see "together")
//     key F12                     press a key, and release it 0.05 s later
//     hold W 1.5                  hold a key for 1.5 s
//     together                    the next command starts with the one before it instead
//                                 of after it
//     seed 7                      start the engine's random numbers from 7 before the game
//                                 loads; only before the first timed command, at most once
//
// Each command starts when the one before it ends (a drag, touch or hold takes its time).
// Headless runs are repeatable: simulated time and the random numbers' fixed starting seed
// make guests arrive, sit and match the same way on every run, so a script written against
// one run replays it. A seed line picks another of those repeatable runs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

class InputScript {
public:
    /// Parses script text; on failure `error` says "line N: problem" and nothing is returned.
    [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    /// Reads and parses a file; `error` names the file when it can't be read.
    [[nodiscard]] static std::optional<InputScript> Load(const std::string& path, std::string& error);

    /// Queues every input event due at or before `time` (simulated seconds since the first
    /// frame). `screenHeight` turns top-left positions into the engine's bottom-left pixels.
    void Feed(double time, int screenHeight);
    /// True once every command has ended and its events were fed.
    [[nodiscard]] bool finished() const { return _next >= _events.size(); }
    /// When the last command ends, in simulated seconds.
    [[nodiscard]] double length() const { return _length; }
    /// The seed the script asks the random numbers to start from, if it names one.
    [[nodiscard]] std::optional<int> seed() const { return _seed; }

private:
    enum class Kind { TouchBegin, TouchMove, TouchEnd, KeyDown, KeyUp };
    struct Event {
        double time = 0.0;
        Kind kind = Kind::TouchBegin;
        int finger = 0;
        engine::Vector2 position;  ///< Top-left pixels.
        engine::KeyCode key = engine::KeyCode::None;
    };

    void Touch(double start, int finger, engine::Vector2 from, engine::Vector2 to, double slide, double length);
    void Key(double start, engine::KeyCode key, double length);

    std::vector<Event> _events;  ///< Sorted by time once parsed.
    std::size_t _next = 0;
    double _length = 0.0;
    std::optional<int> _seed;
};

/// The key named as in the engine's key codes ("F12", "Escape", "Space", "W", "UpArrow").
[[nodiscard]] std::optional<engine::KeyCode> KeyCodeFromName(std::string_view name);
