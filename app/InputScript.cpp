/*
 * Turns script text into a time-sorted list of input events and plays them into the engine. Parse
 * reads a command at a time, keeping a cursor for when the next one starts, and Touch and Key
 * expand each command into begin, move and end events. Feed then hands over the events that have
 * come due, and _next remembers how far it got. Feed is called with rising times, before the
 * engine runs the frame that should see the input.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "engine/input/InputInjector.h"

namespace {
constexpr double kSlideSeconds = 0.2;     // a drag reaches its end point this quickly
constexpr int kSlideSteps = 12;           // moves sent while it slides
constexpr double kPressSeconds = 0.05;    // taps and key presses last three frames
constexpr int kMaxFinger = 9;

struct KeyName {
    std::string_view name;
    engine::KeyCode key;
};

// Only keys whose names can't be computed are listed; KeyCodeFromName works out letters, digits
// and F1 to F12 itself.
constexpr std::array kNamedKeys{
    KeyName{"Escape", engine::KeyCode::Escape},     KeyName{"Space", engine::KeyCode::Space},
    KeyName{"Return", engine::KeyCode::Return},     KeyName{"Tab", engine::KeyCode::Tab},
    KeyName{"Backspace", engine::KeyCode::Backspace}, KeyName{"UpArrow", engine::KeyCode::UpArrow},
    KeyName{"DownArrow", engine::KeyCode::DownArrow}, KeyName{"LeftArrow", engine::KeyCode::LeftArrow},
    KeyName{"RightArrow", engine::KeyCode::RightArrow}, KeyName{"LeftShift", engine::KeyCode::LeftShift},
};

// Reads a finite number; the whole word must be the number.
std::optional<double> Number(const std::string& word) {
    std::istringstream in(word);
    double value = 0.0;
    // Reading "1.5" runs into the end of the word and sets eof, while "1.5s" stops at the "s" and
    // is refused.
    if (!(in >> value) || !in.eof() || !std::isfinite(value)) return std::nullopt;
    return value;
}
}  // namespace

std::optional<engine::KeyCode> KeyCodeFromName(std::string_view name) {
    for (const KeyName& named : kNamedKeys) {
        if (named.name == name) return named.key;
    }
    if (name.size() == 1) {
        const char c = name[0];
        // Letter key codes are the lower-case ASCII values, so "W" and "w" both give the code of
        // 'w'.
        if (c >= 'A' && c <= 'Z') return static_cast<engine::KeyCode>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') return static_cast<engine::KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<engine::KeyCode>(c);
    }
    // A lone "F" has one character and was already taken as the letter above, so this branch needs
    // at least one digit after it.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // Counts on F1 to F12 being consecutive codes: "F12" reads n as 1, then 12, and gives F1 +
        // 11. "F0" and "F13" fall through to no key.
        if (n >= 1 && n <= 12) return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::F1) + n - 1);
    }
    return std::nullopt;
}

// Appends one finger's whole gesture. Events may land out of time order when gestures overlap;
// Parse sorts them at the end. A slide of 0 sends no moves.
void InputScript::Touch(double start, int finger, engine::Vector2 from, engine::Vector2 to, double slide, double length) {
    _events.push_back({start, Kind::TouchBegin, finger, from, {}});
    if (slide > 0.0) {
        for (int step = 1; step <= kSlideSteps; ++step) {
            // Step 6 of 12 gives t = 0.5: halfway along the line, 0.1 s into a 0.2 s slide. Step
            // 12 gives t = 1, so the last move is at the end point.
            const float t = static_cast<float>(step) / kSlideSteps;
            _events.push_back({start + slide * t, Kind::TouchMove, finger, from + (to - from) * t, {}});
        }
    }
    _events.push_back({start + length, Kind::TouchEnd, finger, to, {}});
}

void InputScript::Key(double start, engine::KeyCode key, double length) {
    _events.push_back({start, Kind::KeyDown, 0, {}, key});
    _events.push_back({start + length, Kind::KeyUp, 0, {}, key});
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    double cursor = 0.0;       // when the next command starts
    double lastStart = 0.0;    // when the previous command started
    bool together = false;
    bool timed = false;        // a timed command has been read
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty()) continue;

        // Sets the message and returns nullopt, so a caller can report and leave in one return
        // statement.
        auto fail = [&](const std::string& problem) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        };
        std::vector<double> numbers;
        // Words that aren't numbers are left out rather than refused here, because key names are
        // valid arguments. The check in wants notices the gap: "tap 10 x" has two arguments but
        // only one number.
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (const auto value = Number(words[i])) numbers.push_back(*value);
        }
        const std::string& verb = words[0];
        auto wants = [&](std::size_t count, const char* form) -> bool {
            if (words.size() != count + 1 || numbers.size() != count) {
                error = "line " + std::to_string(number) + ": expected \"" + form + "\"";
                return false;
            }
            return true;
        };
        if (verb == "seed") {
            if (!wants(1, "seed NUMBER")) return std::nullopt;
            const double seed = numbers[0];
            // The range is checked before the cast below, since converting a double that doesn't
            // fit an int is undefined behaviour.
            if (seed != std::floor(seed) || seed < std::numeric_limits<int>::min() || seed > std::numeric_limits<int>::max()) {
                return fail("a seed is a whole number from -2147483648 to 2147483647");
            }
            if (script._seed) return fail("a script has one seed");
            if (timed || together) return fail("the seed comes before the first timed command");
            script._seed = static_cast<int>(seed);
            continue;
        }
        timed = true;
        if (verb == "together") {
            if (words.size() != 1) return fail("\"together\" takes nothing after it");
            together = true;
            continue;
        }
        // After "together" the command starts where the previous one did. Since lastStart then
        // keeps that same value, several commands chained with "together" all start at one moment.
        const double start = together ? lastStart : cursor;
        together = false;
        double end = start;
        if (verb == "wait") {
            if (!wants(1, "wait SECONDS")) return std::nullopt;
            if (numbers[0] < 0.0) return fail("a wait can't be negative");
            end = start + numbers[0];
        } else if (verb == "drag") {
            if (!wants(5, "drag X0 Y0 X1 Y1 SECONDS")) return std::nullopt;
            // The finger must lift after the slide ends, or moves would be sent for a finger that
            // is already up.
            if (numbers[4] <= kSlideSeconds) return fail("a drag lasts longer than its 0.2 s slide");
            script.Touch(start, 0, {float(numbers[0]), float(numbers[1])}, {float(numbers[2]), float(numbers[3])},
                         kSlideSeconds, numbers[4]);
            end = start + numbers[4];
        } else if (verb == "tap") {
            if (!wants(2, "tap X Y")) return std::nullopt;
            const engine::Vector2 at{float(numbers[0]), float(numbers[1])};
            script.Touch(start, 0, at, at, 0.0, kPressSeconds);
            end = start + kPressSeconds;
        } else if (verb == "touch") {
            if (!wants(4, "touch FINGER X Y SECONDS")) return std::nullopt;
            const double finger = numbers[0];
            if (finger < 0 || finger > kMaxFinger || finger != std::floor(finger)) return fail("fingers are 0 to 9");
            if (numbers[3] <= 0.0) return fail("a touch lasts some time");
            const engine::Vector2 at{float(numbers[1]), float(numbers[2])};
            script.Touch(start, static_cast<int>(finger), at, at, 0.0, numbers[3]);
            end = start + numbers[3];
        } else if (verb == "key" || verb == "hold") {
            const bool hold = verb == "hold";
            // The key name isn't a number, so wants can't check these two forms and the words are
            // counted directly.
            if (words.size() != (hold ? 3u : 2u)) return fail(hold ? "expected \"hold KEY SECONDS\"" : "expected \"key KEY\"");
            const auto key = KeyCodeFromName(words[1]);
            if (!key) return fail("unknown key \"" + words[1] + "\"");
            double length = kPressSeconds;
            if (hold) {
                const auto seconds = Number(words[2]);
                if (!seconds || *seconds <= 0.0) return fail("a hold lasts some time");
                length = *seconds;
            }
            script.Key(start, *key, length);
            end = start + length;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        lastStart = start;
        // A joined command that ends early must not pull the cursor back: a 3.5 s drag at 0 joined
        // by a 1.5 s touch leaves the next command at 3.5.
        cursor = std::max(cursor, end);
    }
    if (together) {
        error = "\"together\" at the end has no command to join";
        return std::nullopt;
    }
    // The sort must be stable. Two taps in a row put the first one's lift and the second one's
    // press at the same time, 0.05 s, on the same finger; keeping the order they were added sends
    // the lift first.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    script._length = cursor;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": can't be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

void InputScript::Feed(double time, int screenHeight) {
    // Flips y from top-left to bottom-left: on a 960 pixel high screen, y = 700 becomes 260.
    auto engineSpace = [screenHeight](engine::Vector2 p) { return engine::Vector2{p.x, float(screenHeight) - p.y}; };
    // _next is kept between calls, so an event is sent once. The small tolerance lets an event due
    // exactly on a frame go out on that frame even when the summed frame times fall a hair short.
    for (; _next < _events.size() && _events[_next].time <= time + 1e-9; ++_next) {
        const Event& e = _events[_next];
        switch (e.kind) {
            case Kind::TouchBegin: engine::InputInjector::TouchBegin(e.finger, engineSpace(e.position)); break;
            case Kind::TouchMove: engine::InputInjector::TouchMove(e.finger, engineSpace(e.position)); break;
            case Kind::TouchEnd: engine::InputInjector::TouchEnd(e.finger); break;
            case Kind::KeyDown: engine::InputInjector::KeyDown(e.key); break;
            case Kind::KeyUp: engine::InputInjector::KeyUp(e.key); break;
        }
    }
}
