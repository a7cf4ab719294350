// The Input phase. Raw events are applied in arrival order; an event that would hide a phase
// another one set this frame (a release of something pressed this frame, a finger reusing an
// id that is still shown ending) is carried to the next frame with every later event of the
// same key or finger, so each press and each touch phase is seen for at least one frame.

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"

namespace engine::input_internal {

namespace {
using Kind = RawEvent::Kind;

// Taps closer than this in time and space count as one multi-tap.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.0f;
// Axis smoothing in units per second, as the engine's default axes are set up.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;

// What a carried event waits on: a key code, or a finger.
struct Channel {
    // Keeps the number spaces apart: key 5, injected finger 5 and device finger 5 are three
    // different channels, so blocking one leaves the others free.
    int type;  // 0 key, 1 injected finger, 2 device finger
    std::int64_t id;
    bool operator==(const Channel&) const = default;
};

// The working data of one pass over the queue. Changes go straight into the shared state through
// `s`, while `blocked` starts empty each frame, so a carried event gets a new try in the next one.
// The Apply functions return false for "carry this event" and true for "done with it", which
// includes events that are dropped.
struct FramePass {
    InputState& s;
    std::vector<Channel> blocked;
    // Read once, so every touch and tap of this pass is measured against the same moment.
    double now = Time::unscaledTime();

    bool IsBlocked(const Channel& c) const { return std::find(blocked.begin(), blocked.end(), c) != blocked.end(); }
    void Block(const Channel& c) { if (!IsBlocked(c)) blocked.push_back(c); }

    void Log(InputFrameEvent::Type type, KeyCode key = KeyCode::None, int button = 0, char32_t ch = 0) {
        InputFrameEvent e;
        e.type = type;
        e.key = key;
        e.button = button;
        e.character = ch;
        // Takes the mouse position as it stands now, so a handler that moves the mouse must store
        // the new position before it logs.
        e.position = s.mousePosition;
        s.frameEvents.push_back(e);
    }

    void LogTouch(InputFrameEvent::Type type, const TouchRecord& r) {
        // The mouse's own touch is left out because the same click is already logged as mouse
        // events; the GUI would otherwise see it twice.
        if (r.isMouse) return;
        InputFrameEvent e;
        e.type = type;
        e.fingerId = r.touch.fingerId;
        e.position = r.touch.position;
        s.frameEvents.push_back(e);
    }

    // --- touches ---
    static bool IsEnding(const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    }

    // The mouse touch is matched by its flag alone. Fingers must match in origin as well as
    // number, because an injected finger and a device finger may share a number. The pointer leads
    // into s.touches, so don't use it after Begin has added a touch.
    TouchRecord* Find(bool device, std::int64_t source, bool mouse) {
        for (auto& r : s.touches)
            if (r.isMouse == mouse && (mouse || (r.deviceFinger == device && r.source == source))) return &r;
        return nullptr;
    }

    bool IdInUse(int id) const {
        // Ending touches count too: their id is still visible this frame and must not appear on
        // two touches at once.
        return std::any_of(s.touches.begin(), s.touches.end(), [id](const TouchRecord& r) { return r.touch.fingerId == id; });
    }

    // With ids 0 and 2 in use the answer is 1, so device fingers get small ids that are used again
    // once free.
    int LowestFreeId() const {
        int id = 0;
        while (IdInUse(id)) ++id;
        return id;
    }

    bool AnyFingerDown() const {
        return std::any_of(s.touches.begin(), s.touches.end(), [](const TouchRecord& r) { return !r.isMouse && !IsEnding(r); });
    }

    // Time runs from the lift of the last touch to the start of this one, and both limits are
    // inclusive. After a single tap lifted at 10.0 s, a touch 25 pixels away at 10.3 s gets 2; at
    // 10.6 s it would get 1.
    int TapCount(Vector2 position) const {
        const LastTap& t = s.lastTap;
        if (t.valid && now - t.time <= kMultiTapSeconds && Vector2::Distance(t.position, position) <= kMultiTapPixels)
            return t.count + 1;
        return 1;
    }

    // The caller fills in the id and the source; everything else about the start is set here.
    // Adding at the back keeps the list oldest first.
    void Begin(TouchRecord record, Vector2 position) {
        record.touch.position = position;
        record.touch.deltaPosition = Vector2::zero();
        record.touch.deltaTime = 0.0f;
        record.touch.tapCount = TapCount(position);
        record.touch.phase = TouchPhase::Began;
        record.lastChange = now;
        s.touches.push_back(record);
        LogTouch(InputFrameEvent::Type::TouchBegin, record);
    }

    void Move(TouchRecord& r, Vector2 position) {
        if (IsEnding(r) || position == r.touch.position) return;
        // Adds up, since several moves can arrive in one frame: from x 10 to 14 and then to 20
        // gives a delta of 10, not 6.
        r.touch.deltaPosition += position - r.touch.position;
        r.touch.position = position;
        r.touch.deltaTime = static_cast<float>(now - r.lastChange);
        r.lastChange = now;
        // A touch that began this frame keeps Began even when it moves, or the start would never
        // be seen.
        if (r.touch.phase != TouchPhase::Began) r.touch.phase = TouchPhase::Moved;
        LogTouch(InputFrameEvent::Type::TouchMove, r);
    }

    // False when the end must wait: the touch began this frame.
    bool End(TouchRecord& r, bool canceled) {
        // A second end for the same touch counts as applied, so it is not carried over.
        if (IsEnding(r)) return true;
        if (r.touch.phase == TouchPhase::Began) return false;
        r.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        // Remembers the count along with the place and time, so a third quick tap can continue
        // from 2 to 3.
        s.lastTap = {true, r.touch.position, now, r.touch.tapCount};
        LogTouch(InputFrameEvent::Type::TouchEnd, r);
        return true;
    }

    // Down, move and up in one frame run like this: the down adds a Began touch, the move shifts
    // it, and End refuses the up, which blocks the finger and carries the event. In the next frame
    // AgeTouches has made the touch Stationary, so the up applies and shows Ended. The frame after
    // that removes it.
    bool ApplyFinger(const RawEvent& e) {
        const Channel channel{e.deviceFinger ? 2 : 1, e.finger};
        if (IsBlocked(channel)) return false;
        TouchRecord* record = Find(e.deviceFinger, e.finger, false);
        bool applied = true;
        switch (e.kind) {
            case Kind::TouchBegin: applied = BeginFinger(e, record); break;
            // Moves and ends of a finger that has no touch are dropped, not carried.
            case Kind::TouchMove: if (record) Move(*record, e.position); break;
            case Kind::TouchEnd:
            case Kind::TouchCancel: if (record) applied = End(*record, e.kind == Kind::TouchCancel); break;
            default: break;
        }
        // From here on later events of this finger wait as well, so they can't overtake the one
        // that was refused.
        if (!applied) Block(channel);
        return applied;
    }

    bool BeginFinger(const RawEvent& e, TouchRecord* existing) {
        if (existing && !IsEnding(*existing)) {
            Move(*existing, e.position);  // a second "down" for a finger already down is a move
            return true;
        }
        if (existing) return false;  // the same finger is still shown ending
        // The device's own finger number may be large, so it stays in `source` for matching and
        // the touch shows a small free id. Injected fingers show the number the caller chose.
        const int id = e.deviceFinger ? LowestFreeId() : static_cast<int>(e.finger);
        // Only an injected finger can fail here, as its chosen id may belong to another listed
        // touch. Its down then waits until that id is free.
        if (IdInUse(id)) return false;
        CancelMouseTouch();
        TouchRecord record;
        record.touch.fingerId = id;
        record.deviceFinger = e.deviceFinger;
        record.source = e.finger;
        Begin(record, e.position);
        return true;
    }

    // A real finger takes over from the mouse.
    void CancelMouseTouch() {
        TouchRecord* mouse = Find(false, 0, true);
        if (mouse && !IsEnding(*mouse) && mouse->touch.phase != TouchPhase::Began) End(*mouse, true);
    }

    void BeginMouseTouch() {
        // While a finger is down, a click remains a plain mouse button press and makes no touch.
        if (AnyFingerDown() || Find(false, 0, true)) return;
        TouchRecord record;
        record.touch.fingerId = LowestFreeId();
        record.isMouse = true;
        Begin(record, s.mousePosition);
    }

    // --- keys and buttons ---
    bool ApplyPress(KeyCode key) {
        const int k = static_cast<int>(key);
        // Codes outside the table, zero included, are dropped; returning true keeps them from
        // being carried forever.
        if (k <= 0 || k >= kKeyCodeCount) return true;
        // A new press must stay behind a carried release. For down, up, down in one frame, the
        // first press applies and the other two wait; the next frame then reports both an up and a
        // down, and the key ends held.
        if (IsBlocked({0, k})) return false;
        if (s.held[k]) return true;  // repeats are not presses
        s.held[k] = true;
        s.down[k] = true;
        return true;
    }

    bool ApplyRelease(KeyCode key) {
        const int k = static_cast<int>(key);
        if (k <= 0 || k >= kKeyCodeCount) return true;
        if (IsBlocked({0, k})) return false;
        if (!s.held[k]) return true;
        // The flag is set just for presses of this frame, so this release would hide one that no
        // query has seen held yet.
        if (s.down[k]) {
            Block({0, k});
            return false;
        }
        s.held[k] = false;
        s.up[k] = true;
        return true;
    }

    bool ApplyKey(const RawEvent& e) {
        const bool press = e.kind == Kind::KeyDown;
        // Must be read before the event is applied, which changes it. Comparing the two tells a
        // real change from a repeated press or a stray release, and only real changes are logged.
        const bool wasHeld = IsHeld(e.key);
        if (!(press ? ApplyPress(e.key) : ApplyRelease(e.key))) return false;
        if (press && !wasHeld) {
            Log(InputFrameEvent::Type::KeyDown, e.key);
            if (e.key == KeyCode::Backspace) s.text += '\b';
            if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) s.text += '\n';
        }
        if (!press && wasHeld) Log(InputFrameEvent::Type::KeyUp, e.key);
        return true;
    }

    bool IsHeld(KeyCode key) const {
        const int k = static_cast<int>(key);
        return k > 0 && k < kKeyCodeCount && s.held[k];
    }

    // Relies on Mouse0 to Mouse6 being consecutive codes: button 2 becomes Mouse0 + 2. Other
    // numbers give None, which ApplyMouseButton drops.
    static KeyCode MouseKey(int button) {
        return button >= 0 && button <= 6 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button) : KeyCode::None;
    }

    bool ApplyMouseButton(const RawEvent& e) {
        const KeyCode key = MouseKey(e.button);
        if (key == KeyCode::None) return true;
        const bool press = e.kind == Kind::MouseDown;
        const bool wasHeld = IsHeld(key);
        if (!(press ? ApplyPress(key) : ApplyRelease(key))) return false;
        if (press == wasHeld) return true;
        Log(press ? InputFrameEvent::Type::MouseDown : InputFrameEvent::Type::MouseUp, KeyCode::None, e.button);
        // End's result can be ignored: a mouse touch begins together with its press, and
        // ApplyRelease has already held back a release from that same frame.
        if (e.button == 0) {
            if (press) BeginMouseTouch();
            else if (TouchRecord* mouse = Find(false, 0, true)) End(*mouse, false);
        }
        return true;
    }

    bool ApplyMouseMove(const RawEvent& e) {
        // Waits with a carried left-button release so the mouse touch ends where it was lifted.
        if (IsBlocked({0, static_cast<int>(KeyCode::Mouse0)})) return false;
        if (e.position == s.mousePosition) return true;
        s.mousePosition = e.position;
        Log(InputFrameEvent::Type::MouseMove);
        if (TouchRecord* mouse = Find(false, 0, true)) Move(*mouse, e.position);
        return true;
    }

    void ApplyText(const std::string& text);
    void ReleaseAll();

    bool Apply(const RawEvent& e) {
        switch (e.kind) {
            case Kind::TouchBegin:
            case Kind::TouchMove:
            case Kind::TouchEnd:
            case Kind::TouchCancel: return ApplyFinger(e);
            case Kind::KeyDown:
            case Kind::KeyUp: return ApplyKey(e);
            case Kind::MouseDown:
            case Kind::MouseUp: return ApplyMouseButton(e);
            case Kind::MouseMove: return ApplyMouseMove(e);
            case Kind::Text: ApplyText(e.text); return true;
            case Kind::Scroll: {
                // Several wheel events in a frame add up for the query, while the GUI gets each
                // one separately.
                s.scroll += e.position;
                InputFrameEvent scroll;
                scroll.type = InputFrameEvent::Type::Scroll;
                scroll.position = s.mousePosition;
                scroll.delta = e.position;
                s.frameEvents.push_back(scroll);
                return true;
            }
            case Kind::ReleaseAll: ReleaseAll(); return true;
        }
        return true;
    }
};

// Decodes UTF-8 leniently: a broken sequence becomes U+FFFD rather than stopping the text.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xE2 starts a sequence of 3. Zero marks a byte that
        // can't start a character.
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Strips the length bits from the lead byte, then each following byte adds 6 bits. E2 82
        // AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = ok && (next >> 6) == 0x2;
            point = (point << 6) | (next & 0x3F);
        }
        out.push_back(ok ? point : 0xFFFD);
        // Skips just one byte after a broken sequence, so good characters behind it survive: E2 41
        // 42 gives U+FFFD, A, B.
        i += ok ? length : 1;
    }
    return out;
}

void FramePass::ApplyText(const std::string& text) {
    s.text += text;
    for (char32_t point : CodePoints(text)) Log(InputFrameEvent::Type::Character, KeyCode::None, 0, point);
}

// Focus went away: nothing may stay held, since its release will never arrive.
void FramePass::ReleaseAll() {
    for (int k = 1; k < kKeyCodeCount; ++k) {
        if (!s.held[k]) continue;
        s.held[k] = false;
        // A key pressed this same frame keeps its down flag too, so it answers both down and up.
        s.up[k] = true;
    }
    if (TouchRecord* mouse = Find(false, 0, true)) {
        // End refuses a touch that began this frame, but losing focus can't wait, so the phase is
        // changed first.
        if (mouse->touch.phase == TouchPhase::Began) mouse->touch.phase = TouchPhase::Stationary;
        End(*mouse, true);
    }
}

// Ended touches go first, while their phase still marks them. The rest start the frame as
// Stationary, which also lets a carried end apply to a touch that began last frame.
void AgeTouches(InputState& s) {
    std::erase_if(s.touches, [](const TouchRecord& r) { return FramePass::IsEnding(r); });
    for (auto& r : s.touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = Vector2::zero();
    }
}

// At 60 frames per second a step is 3 / 60 = 0.05, so a held key takes about 20 frames to reach 1.
// Reversing from 0.6 continues at -0.05, not 0.55.
float StepAxis(float value, float raw, float dt) {
    if (raw == 0.0f) return Mathf::MoveTowards(value, 0.0f, kAxisGravity * dt);
    if (value * raw < 0.0f) value = 0.0f;  // snap: reversing starts from the centre
    return Mathf::MoveTowards(value, raw, kAxisSensitivity * dt);
}
}  // namespace

// Opposite keys held together cancel to 0, and holding both keys of one side still counts as 1.
float RawAxis(const InputState& s, KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) {
    auto held = [&s](KeyCode k) { return s.held[static_cast<int>(k)]; };
    return (held(positive) || held(positiveAlt) ? 1.0f : 0.0f) - (held(negative) || held(negativeAlt) ? 1.0f : 0.0f);
}

// The order matters: last frame's answers are cleared and touches aged before events apply, and
// the axes step last so they already see this frame's keys.
void RunFrame() {
    InputState& s = State();
    s.down.reset();
    s.up.reset();
    s.scroll = Vector2::zero();
    s.text.clear();
    s.frameEvents.clear();
    AgeTouches(s);

    FramePass pass{s, {}};
    std::vector<RawEvent> events;
    // Taking the queue out first means an event queued during the pass can't disturb the loop.
    events.swap(s.queue);
    std::vector<RawEvent> carried;
    for (auto& e : events)
        if (!pass.Apply(e)) carried.push_back(std::move(e));
    // Events queued while the pass ran (none normally) follow the carried ones.
    carried.insert(carried.end(), std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
    // Carried events stand at the front, so whatever is queued before the next frame lands behind
    // them and each key or finger keeps its order.
    s.queue = std::move(carried);

    const float dt = Time::unscaledDeltaTime();
    s.horizontal = StepAxis(s.horizontal, RawAxis(s, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D), dt);
    s.vertical = StepAxis(s.vertical, RawAxis(s, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W), dt);
}

}  // namespace engine::input_internal
