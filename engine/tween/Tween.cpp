/*
 * Carries calls on tween handles to the cores that hold their state. A handle is resolved through
 * TweenTable on each call, and a null result turns the call into a no-op or a neutral answer.
 * Settings and playback controls demand a root tween, while callbacks, ids and queries also reach
 * tweens nested in a sequence. The Sequence methods move root tweens onto a timeline, with
 * `duration` marking its end and `lastStart` the point where Join places the next tween.
 */
#include "engine/tween/Tween.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace detail {
TweenCore* ResolveTween(TweenHandle handle) { return TweenTable::Get().Resolve(handle); }

TweenCore* ResolveRootTween(TweenHandle handle) {
    TweenCore* core = ResolveTween(handle);
    // A nested tween comes back null just like a dead one, so callers can't tell the two apart.
    return core != nullptr && core->parent == nullptr ? core : nullptr;
}
}  // namespace detail

using detail::ResolveRootTween;
using detail::ResolveTween;
using detail::TweenTable;

// Settings apply to root tweens only: inside a sequence the sequence decides.
#define ISLE_TWEEN_SET(statement)                               \
    if (detail::TweenCore* core = ResolveRootTween(_handle)) { \
        statement;                                              \
    }                                                           \
    return self();

template <typename Self>
Self& TweenSettings<Self>::SetEase(Ease ease, float overshoot, float period) {
    // Unset is stored as Linear. The statements are joined by semicolons because a bare comma
    // would split the macro argument.
    ISLE_TWEEN_SET(core->ease = ease == Ease::Unset ? Ease::Linear : ease; core->overshoot = overshoot; core->period = period)
}
template <typename Self>
Self& TweenSettings<Self>::SetDelay(float seconds) {
    // A negative or NaN delay fails the comparison and becomes 0.
    ISLE_TWEEN_SET(core->delay = seconds > 0.0f ? seconds : 0.0f)
}
template <typename Self>
Self& TweenSettings<Self>::SetLoops(int loops, LoopType type) {
    // -1 is the single stored value for endless looping: -5 becomes -1, 0 becomes 1, 3 stays 3.
    ISLE_TWEEN_SET(core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops); core->loopType = type)
}
template <typename Self>
Self& TweenSettings<Self>::SetUpdate(bool unscaledTime) {
    ISLE_TWEEN_SET(core->unscaled = unscaledTime)
}
template <typename Self>
Self& TweenSettings<Self>::SetRelative(bool relative) {
    ISLE_TWEEN_SET(core->relative = relative)
}
template <typename Self>
Self& TweenSettings<Self>::SetAutoKill(bool autoKill) {
    ISLE_TWEEN_SET(core->autoKill = autoKill)
}
template <typename Self>
Self& TweenSettings<Self>::SetTarget(const Object* target) {
    // Keeps a handle, not the pointer. `hasTarget` separates a tween that was given no target from
    // one whose target has been destroyed.
    ISLE_TWEEN_SET(core->hasTarget = target != nullptr; core->target = target != nullptr ? target->handle() : ObjectHandle{})
}
template <typename Self>
Self& TweenSettings<Self>::SetId(const Variant& id) {
    if (detail::TweenCore* core = ResolveTween(_handle)) core->id = id;
    return self();
}

// Callbacks can be set on nested tweens too: a sequence calls them as it plays them.
#define ISLE_TWEEN_CALLBACK(member)                                                  \
    if (detail::TweenCore* core = ResolveTween(_handle)) core->member = std::move(callback); \
    return self();

template <typename Self>
Self& TweenSettings<Self>::OnStart(std::function<void()> callback) { ISLE_TWEEN_CALLBACK(onStart) }
template <typename Self>
Self& TweenSettings<Self>::OnUpdate(std::function<void()> callback) { ISLE_TWEEN_CALLBACK(onUpdate) }
template <typename Self>
Self& TweenSettings<Self>::OnStepComplete(std::function<void()> callback) { ISLE_TWEEN_CALLBACK(onStepComplete) }
template <typename Self>
Self& TweenSettings<Self>::OnComplete(std::function<void()> callback) { ISLE_TWEEN_CALLBACK(onComplete) }
template <typename Self>
Self& TweenSettings<Self>::OnKill(std::function<void()> callback) { ISLE_TWEEN_CALLBACK(onKill) }

#undef ISLE_TWEEN_SET
#undef ISLE_TWEEN_CALLBACK

template <typename Self>
void TweenSettings<Self>::Kill(bool complete) {
    TweenTable::Scope scope;
    detail::TweenCore* core = ResolveRootTween(_handle);
    if (core == nullptr) return;
    if (complete) TweenTable::Get().Complete(*core);
    // Complete may already have killed the tween, by auto-kill or from a callback; the flag keeps
    // Kill from running twice.
    if (!core->killed) TweenTable::Get().Kill(*core);
}

template <typename Self>
void TweenSettings<Self>::Complete() {
    TweenTable::Scope scope;
    if (detail::TweenCore* core = ResolveRootTween(_handle)) TweenTable::Get().Complete(*core);
}

template <typename Self>
void TweenSettings<Self>::Pause() {
    // Only the flag changes; position and elapsed delay stay, so Play resumes from the same spot.
    if (detail::TweenCore* core = ResolveRootTween(_handle)) core->playing = false;
}

template <typename Self>
void TweenSettings<Self>::Play() {
    if (detail::TweenCore* core = ResolveRootTween(_handle)) core->playing = true;
}

template <typename Self>
void TweenSettings<Self>::Restart(bool includeDelay) {
    TweenTable::Scope scope;
    detail::TweenCore* core = ResolveRootTween(_handle);
    if (core == nullptr) return;
    // Counting the whole delay as already elapsed skips it: with a 2 s delay, false stores 2 and
    // true stores 0.
    core->delayElapsed = includeDelay ? 0.0 : core->delay;
    core->complete = false;
    core->completedLoops = 0;
    core->playing = true;
    // A tween that hasn't started has nothing to rewind; clearing the counters above is enough.
    if (core->started) {
        core->OnLoopRestart();
        core->GotoPosition(0.0);
    }
}

template <typename Self>
bool TweenSettings<Self>::IsActive() const {
    return ResolveTween(_handle) != nullptr;
}

template <typename Self>
bool TweenSettings<Self>::IsPlaying() const {
    const detail::TweenCore* core = ResolveTween(_handle);
    if (core == nullptr || core->complete) return false;
    // Walks up the parents, so pausing an outer sequence makes the tweens inside it report false
    // too.
    for (const detail::TweenCore* c = core; c != nullptr; c = c->parent) {
        if (!c->playing || c->complete) return false;
    }
    return true;
}

template <typename Self>
bool TweenSettings<Self>::IsComplete() const {
    const detail::TweenCore* core = ResolveTween(_handle);
    return core != nullptr && core->complete;
}

template <typename Self>
float TweenSettings<Self>::Duration(bool includeLoops) const {
    const detail::TweenCore* core = ResolveTween(_handle);
    if (core == nullptr) return 0.0f;
    return static_cast<float>(includeLoops ? core->FullDuration() : core->duration);
}

template <typename Self>
float TweenSettings<Self>::Elapsed(bool includeLoops) const {
    const detail::TweenCore* core = ResolveTween(_handle);
    if (core == nullptr) return 0.0f;
    if (includeLoops || core->duration <= 0.0) return static_cast<float>(core->position);
    // `position` runs over all loops: at 5 s with 2 s loops and two completed, this gives 5 - 4 =
    // 1. A complete tween reports the full duration instead, as subtracting every loop would leave
    // 0.
    const double inLoop = core->position - core->duration * core->completedLoops;
    return static_cast<float>(core->complete ? core->duration : inLoop);
}

template <typename Self>
Variant TweenSettings<Self>::id() const {
    const detail::TweenCore* core = ResolveTween(_handle);
    return core != nullptr ? core->id : Variant();
}

// The member bodies live in this file, so a new Self type needs its own line here or calls on it
// won't link.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

// [SECTION] Sequences ------------------------------------------------------------------------

namespace {
detail::SequenceCore* Editable(detail::TweenHandle handle) {
    // Null for a dead handle, a plain tween, or a sequence already nested in another, so nesting
    // ends editing.
    return dynamic_cast<detail::SequenceCore*>(ResolveRootTween(handle));
}

// Takes `tween` out of the frame's update into `sequence`; null when it can't be nested.
detail::TweenCore* Adopt(detail::SequenceCore& sequence, const Tween& tween) {
    detail::TweenCore* child = ResolveRootTween(tween.handle());
    // As `sequence` is itself a root, accepting only other roots also rules out cycles.
    if (child == nullptr || child == &sequence) return nullptr;
    if (child->loops < 0) child->loops = 1;  // a timeline needs an end
    TweenTable::Get().Nest(*child, sequence);
    return child;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    detail::SequenceCore* sequence = Editable(_handle);
    if (sequence == nullptr) return *this;
    if (detail::TweenCore* child = Adopt(*sequence, tween)) {
        // Taken before Add, which can lengthen the timeline. Append a 2 s tween, then a 1 s one:
        // the second starts at 2, and a Join after it starts at 2 as well.
        sequence->lastStart = sequence->duration;
        sequence->Add(sequence->duration, child, nullptr);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    detail::SequenceCore* sequence = Editable(_handle);
    if (sequence == nullptr) return *this;
    // `lastStart` is left alone, so several joins in a row share one start.
    if (detail::TweenCore* child = Adopt(*sequence, tween)) sequence->Add(sequence->lastStart, child, nullptr);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    detail::SequenceCore* sequence = Editable(_handle);
    if (sequence == nullptr) return *this;
    if (detail::TweenCore* child = Adopt(*sequence, tween)) {
        // Moves the join point too, so a following Join lines up with the inserted tween. Negative
        // times become 0.
        sequence->lastStart = std::max(0.0f, atSeconds);
        sequence->Add(sequence->lastStart, child, nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceCore* sequence = Editable(_handle)) {
        // An interval is extra duration without an item. A Join right after it starts together
        // with the gap, not behind it.
        sequence->lastStart = sequence->duration;
        sequence->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceCore* sequence = Editable(_handle)) {
        const double shift = std::max(0.0f, seconds);
        // Items, join point and end move by the same amount, so relative timing holds: starts 0
        // and 2 shifted by 1 become 1 and 3.
        for (auto& item : sequence->items) item.start += shift;
        sequence->lastStart += shift;
        sequence->duration += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // A null child marks the item as a callback. `lastStart` stays put, so a later Join still
    // aligns with the preceding tween or interval.
    if (detail::SequenceCore* sequence = Editable(_handle)) sequence->Add(sequence->duration, nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (detail::SequenceCore* sequence = Editable(_handle)) sequence->Add(std::max(0.0f, atSeconds), nullptr, std::move(callback));
    return *this;
}

}  // namespace engine
