/*
 * Each call packs its arguments into one raw event and appends it to the queue shared with the
 * real devices. Nothing changes until the Input phase drains that queue, so a test must run a
 * frame before it checks a result. Small helpers build the touch, key and button events, while
 * text, mouse moves and scrolling fill in theirs directly.
 */
#include "engine/input/InputInjector.h"

#include "engine/input/InputQueue.h"

namespace engine {

namespace {
using input_internal::RawEvent;
using Kind = RawEvent::Kind;

// Leaves deviceFinger false, so the id becomes the touch's visible id. Ends and cancels pass no
// position: the touch ends where it last was.
void Finger(Kind kind, int fingerId, Vector2 position = {}) {
    RawEvent e;
    e.kind = kind;
    e.finger = fingerId;
    e.position = position;
    input_internal::Queue(std::move(e));
}

void Key(Kind kind, KeyCode key) {
    RawEvent e;
    e.kind = kind;
    e.key = key;
    input_internal::Queue(std::move(e));
}

void Button(Kind kind, int button) {
    RawEvent e;
    e.kind = kind;
    e.button = button;
    input_internal::Queue(std::move(e));
}
}  // namespace

void InputInjector::TouchBegin(int fingerId, Vector2 position) { Finger(Kind::TouchBegin, fingerId, position); }
void InputInjector::TouchMove(int fingerId, Vector2 position) { Finger(Kind::TouchMove, fingerId, position); }
void InputInjector::TouchEnd(int fingerId) { Finger(Kind::TouchEnd, fingerId); }
void InputInjector::TouchCancel(int fingerId) { Finger(Kind::TouchCancel, fingerId); }
void InputInjector::KeyDown(KeyCode key) { Key(Kind::KeyDown, key); }
void InputInjector::KeyUp(KeyCode key) { Key(Kind::KeyUp, key); }

void InputInjector::Text(std::string_view text) {
    RawEvent e;
    e.kind = Kind::Text;
    e.text = std::string(text);
    input_internal::Queue(std::move(e));
}

void InputInjector::MouseMove(Vector2 position) {
    RawEvent e;
    e.kind = Kind::MouseMove;
    e.position = position;
    input_internal::Queue(std::move(e));
}

void InputInjector::MouseDown(int button) { Button(Kind::MouseDown, button); }
void InputInjector::MouseUp(int button) { Button(Kind::MouseUp, button); }

void InputInjector::Scroll(Vector2 delta) {
    RawEvent e;
    e.kind = Kind::Scroll;
    // The wheel amount travels in the position field, where the Input phase reads it for Scroll.
    e.position = delta;
    input_internal::Queue(std::move(e));
}

}  // namespace engine
