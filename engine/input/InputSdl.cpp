// SDL events become raw input events: keys by our key codes, mouse and finger positions in
// pixels with the origin at the bottom-left.

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
using input_internal::RawEvent;
using Kind = RawEvent::Kind;

// Handles keys that can't be cast by their character value. Keys without a match give None, and
// QueueKey then drops them.
KeyCode FromSdlNamed(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LGUI: return KeyCode::LeftCommand;
        case SDLK_RGUI: return KeyCode::RightCommand;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_NUMLOCKCLEAR: return KeyCode::Numlock;
        case SDLK_SCROLLLOCK: return KeyCode::ScrollLock;
        case SDLK_PRINTSCREEN: return KeyCode::Print;
        case SDLK_PAUSE: return KeyCode::Pause;
        case SDLK_MENU: return KeyCode::Menu;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS: return KeyCode::KeypadEquals;
        case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back button
        default: break;
    }
    // Works because F1 to F12 are consecutive on both sides: F5 is F1 + 4.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so the range starts at 1 and 0 is handled on its own.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
}

// Printable keys share their ASCII value with our codes.
KeyCode FromSdl(SDL_Keycode key) {
    // A list of exact keys and not a plain range check, so a character our codes may not have is
    // never cast to one. SDL reports letter keys in lower case even with Shift held.
    const bool ascii = (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') || key == SDLK_BACKSPACE ||
                       key == SDLK_TAB || key == SDLK_RETURN || key == SDLK_ESCAPE || key == SDLK_SPACE ||
                       key == SDLK_DELETE || key == SDLK_QUOTE || key == SDLK_COMMA || key == SDLK_MINUS ||
                       key == SDLK_PERIOD || key == SDLK_SLASH || key == SDLK_SEMICOLON || key == SDLK_EQUALS ||
                       key == SDLK_LEFTBRACKET || key == SDLK_BACKSLASH || key == SDLK_RIGHTBRACKET ||
                       key == SDLK_BACKQUOTE;
    return ascii ? static_cast<KeyCode>(key) : FromSdlNamed(key);
}

// SDL counts the middle button as 2 and the right one as 3, while ours are 2 and 1, so the number
// can't just be shifted. Unknown buttons give -1, which QueueButton leaves out.
int FromSdlButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// With a window 960 high, y 100 from the top becomes 860 from the bottom. The height is the one
// known when the event is queued, so a resize must be reported before later events are converted.
Vector2 FromWindow(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(Input::screenHeight() - y)};
}

void QueueFinger(Kind kind, const SDL_TouchFingerEvent& finger) {
    // The mouse click arrives as a mouse event as well, so using both would count it twice.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;  // touches SDL made up from the mouse
    RawEvent e;
    e.kind = kind;
    e.finger = static_cast<std::int64_t>(finger.fingerId);
    // Tells the Input phase to use the number for matching only and to hand out a small touch id.
    e.deviceFinger = true;
    // SDL gives finger positions as fractions of the window: (0.25, 0.25) in 540 x 960 becomes
    // (135, 720).
    e.position = {finger.x * static_cast<float>(Input::screenWidth()), (1.0f - finger.y) * static_cast<float>(Input::screenHeight())};
    input_internal::Queue(std::move(e));
}

void QueueKey(Kind kind, const SDL_KeyboardEvent& key) {
    // Holding a key counts as one press, so a held Backspace adds a single "\b" to the typed text.
    if (key.repeat != 0) return;
    RawEvent e;
    e.kind = kind;
    e.key = FromSdl(key.keysym.sym);
    if (e.key != KeyCode::None) input_internal::Queue(std::move(e));
}

void QueueButton(Kind kind, const SDL_MouseButtonEvent& button) {
    if (button.which == SDL_TOUCH_MOUSEID) return;  // the mouse SDL made up from a finger
    RawEvent move;
    move.kind = Kind::MouseMove;
    move.position = FromWindow(button.x, button.y);
    // Queued ahead of the button, so that the click, and the touch it may begin or end, uses the
    // position where it happened even if no motion event came before it. An unknown button still
    // moves the mouse.
    input_internal::Queue(move);
    RawEvent e;
    e.kind = kind;
    e.button = FromSdlButton(button.button);
    if (e.button >= 0) input_internal::Queue(std::move(e));
}

// Events not handled here are dropped by returning early; leaving the switch means the event gets
// queued.
void QueueOther(const SDL_Event& event) {
    RawEvent e;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            e.kind = Kind::MouseMove;
            e.position = FromWindow(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its values with the opposite sign, so -1 becomes 1 again and
            // y stays positive away from the user.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.kind = Kind::Scroll;
            e.position = {static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip};
            break;
        }
        case SDL_TEXTINPUT:
            e.kind = Kind::Text;
            // Copies the text, as the SDL event belongs to the caller and the queue is read later.
            e.text = event.text.text;
            break;
        case SDL_WINDOWEVENT:
            // Of the window events only focus loss matters here; it becomes one ReleaseAll for the
            // held keys, the mouse buttons and the mouse's touch.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            e.kind = Kind::ReleaseAll;
            break;
        default: return;
    }
    input_internal::Queue(std::move(e));
}
}  // namespace

// Only converts and queues, so no query changes before the next Input phase. One SDL event can add
// two raw events (a button adds a move as well) or none.
void Input::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: QueueKey(Kind::KeyDown, event.key); break;
        case SDL_KEYUP: QueueKey(Kind::KeyUp, event.key); break;
        case SDL_MOUSEBUTTONDOWN: QueueButton(Kind::MouseDown, event.button); break;
        case SDL_MOUSEBUTTONUP: QueueButton(Kind::MouseUp, event.button); break;
        case SDL_FINGERDOWN: QueueFinger(Kind::TouchBegin, event.tfinger); break;
        case SDL_FINGERMOTION: QueueFinger(Kind::TouchMove, event.tfinger); break;
        case SDL_FINGERUP: QueueFinger(Kind::TouchEnd, event.tfinger); break;
        default: QueueOther(event); break;
    }
}

}  // namespace engine
