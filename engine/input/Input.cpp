/*
 * Answers input queries from one shared InputState. Queue appends raw events to it, and a hook in
 * the runtime's Input phase calls RunFrame. Queue and the device queries install that hook on
 * first use, so no explicit set-up call is needed.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/input/InputState.h"

namespace engine {

namespace input_internal {

// A function-local static exists from the first call on, so code running during static
// initialisation can use it too.
InputState& State() {
    static InputState state;
    return state;
}

namespace {
// The runtime clears its hooks on reset; the flag goes with them so the next use re-installs.
const bool s_registered = Statics::Register([] { State() = InputState{}; });

// The range test comes first because bitset's operator[] does not check its index.
bool Held(const std::bitset<kKeyCodeCount>& bits, KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount && bits[k];
}

// Relies on the mouse key codes being consecutive from Mouse0: button 2 is Mouse0 + 2.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 6 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button) : KeyCode::None;
}

enum class Axis { Unknown, Horizontal, Vertical };

Axis FindAxis(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    InputState& s = State();
    // insert reports true only for a name not yet in the set, so a wrong axis name polled every
    // frame is logged once until the state is reset.
    if (s.reportedAxes.insert(std::string(name)).second)
        Log::Error(std::string(Input::LOG_TAG) + "GetAxis: Input Axis " + std::string(name) + " is not setup.");
    return Axis::Unknown;
}

// Queries install the phase too, so a game that only reads input still gets fresh frames.
InputState& Used() {
    Input::Install();
    return State();
}
}  // namespace

void Queue(RawEvent event) {
    Input::Install();
    State().queue.push_back(std::move(event));
}


}  // namespace input_internal

using namespace input_internal;

void Input::Install() {
    InputState& s = State();
    // Nearly every query comes through here; without the flag each would add another hook.
    if (s.installed) return;
    s.installed = true;
    Runtime::AddHook(FramePhase::Input, HookOrder::InputDevices, [] { RunFrame(); });
}

const std::vector<InputFrameEvent>& Input::frameEvents() { return Used().frameEvents; }

int Input::touchCount() { return static_cast<int>(Used().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = Used().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        Log::Error(std::string(LOG_TAG) + "GetTouch: Index out of bounds: " + std::to_string(index));
        // A bad index yields a default Touch after the error, not an exception.
        return {};
    }
    return touches[static_cast<std::size_t>(index)].touch;
}

bool Input::GetMouseButton(int button) { return Held(Used().held, MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return Held(Used().down, MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return Held(Used().up, MouseKey(button)); }
Vector3 Input::mousePosition() { return Vector3(Used().mousePosition); }
Vector2 Input::mouseScrollDelta() { return Used().scroll; }

bool Input::GetKey(KeyCode key) { return Held(Used().held, key); }
bool Input::GetKeyDown(KeyCode key) { return Held(Used().down, key); }
bool Input::GetKeyUp(KeyCode key) { return Held(Used().up, key); }
// Mouse buttons share these bitsets with the keys, so a held button counts as well.
bool Input::anyKey() { return Used().held.any(); }
bool Input::anyKeyDown() { return Used().down.any(); }
const std::string& Input::inputString() { return Used().text; }

float Input::GetAxis(std::string_view axisName) {
    switch (FindAxis(axisName)) {
        case Axis::Horizontal: return Used().horizontal;
        case Axis::Vertical: return Used().vertical;
        case Axis::Unknown: break;
    }
    return 0.0f;
}

// Works the value out from the arrow and letter keys on each call, where GetAxis returns a value
// kept in the state.
float Input::GetAxisRaw(std::string_view axisName) {
    const InputState& s = Used();
    switch (FindAxis(axisName)) {
        case Axis::Horizontal: return RawAxis(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
        case Axis::Vertical: return RawAxis(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
        case Axis::Unknown: break;
    }
    return 0.0f;
}

void Input::SetScreenSize(int width, int height) {
    // One bad side rejects the whole size, so the last usable one stays.
    if (width <= 0 || height <= 0) return;
    State().screenWidth = width;
    State().screenHeight = height;
}

void Input::SetScreenHeight(int height) {
    if (height > 0) State().screenHeight = height;
}

// Goes through State, not Used, so asking for the size does not install the input phase.
int Input::screenWidth() { return State().screenWidth; }
int Input::screenHeight() { return State().screenHeight; }

}  // namespace engine
