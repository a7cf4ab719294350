/*
 * Plays tweens by position: Update advances each playing root by the frame's time, GotoPosition
 * turns the seconds played into a loop index and a time inside that loop, and the virtual Apply
 * shows the result before onUpdate and the later callbacks fire. A sequence is a tween whose Apply
 * drives its children through GotoInSequence, so Update skips nested ones. The table owns the
 * cores in numbered slots; Kill moves a core to a graveyard and Compact frees it once the
 * outermost Scope ends, because a callback may kill the very tween that is running it.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine::detail {

namespace {
const bool s_registered = Statics::Register([] { TweenTable::Get().Clear(); });

// Runs a callback; the tween may not survive it.
bool Call(const TweenCore& core, const std::function<void()>& callback) {
    if (callback) {
        std::function<void()> copy = callback;  // the callback may replace itself
        copy();
    }
    return !core.killed;
}
}  // namespace

// [SECTION] One tween ------------------------------------------------------------------------

double TweenCore::FullDuration() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
}

// An endless tween counts one loop so that a sequence's duration stays finite: delay 0.5 and
// duration 2 give 2.5 when endless, 6.5 with three loops.
double TweenCore::Span() const { return delay + (loops < 0 ? duration : duration * loops); }

bool TweenCore::TargetAlive() const {
    if (!hasTarget) return true;
    const Object* object = Object::Resolve(target);
    return object != nullptr && object->IsAlive();
}

float TweenCore::Eased(double loopTime) const {
    const float t = duration > 0.0 ? static_cast<float>(loopTime / duration) : 1.0f;
    return EaseEvaluate(ease, t, overshoot, period);
}

// With 2 s loops and loops = 3, 5 s gives loop 2 and local 1, while 6 s is the end. Each callback
// may kill the tween, so the result of every Call is checked before going on.
bool TweenCore::GotoPosition(double seconds) {
    if (!TargetAlive()) {
        TweenTable::Get().Kill(*this);
        return false;
    }
    if (!started) {
        started = true;
        if (!Startup()) {
            TweenTable::Get().Kill(*this);
            return false;
        }
        if (!Call(*this, onStart)) return false;
    }
    const double full = FullDuration();
    seconds = std::clamp(seconds, 0.0, full);
    int loop = 0;
    double local = 0.0;
    const bool atEnd = seconds >= full;
    if (duration <= 0.0) {
        loop = loops < 0 ? 0 : std::max(0, loops - 1);
    } else if (atEnd) {
        // Dividing here would give 6 / 2 = loop 3 at local 0, one past the last, so the end is
        // pinned to loop 2 at its full duration.
        loop = loops - 1;
        local = duration;
    } else {
        loop = static_cast<int>(std::floor(seconds / duration));
        local = seconds - loop * duration;
    }
    const int before = completedLoops;
    completedLoops = atEnd ? std::max(loops, 1) : loop;
    if (loop != before && completedLoops > before && loopType == LoopType::Restart) OnLoopRestart();
    const bool reversed = loopType == LoopType::Yoyo && (loop % 2) == 1;
    position = seconds;
    Apply(reversed ? duration - local : local, loop);
    if (!Call(*this, onUpdate)) return false;
    // A long step can cross several loops and reports each one; moving backwards reports none.
    for (int i = before; i < completedLoops; ++i) {
        if (!Call(*this, onStepComplete)) return false;
    }
    if (atEnd && !complete) {
        complete = true;
        if (!Call(*this, onComplete)) return false;
    }
    return true;
}

bool TweenCore::GotoInSequence(double seconds) {
    if (seconds < delay) {
        if (!started) return true;
        seconds = delay;  // rewound into the delay: show the start
    }
    return GotoPosition(seconds - delay);
}

// [SECTION] Sequences ------------------------------------------------------------------------

void SequenceCore::Add(double start, TweenCore* tween, std::function<void()> callback) {
    Item item;
    item.start = start;
    item.tween = tween;
    item.callback = std::move(callback);
    items.push_back(std::move(item));
    const double end = start + (tween != nullptr ? tween->Span() : 0.0);
    duration = std::max(duration, end);
}

// Walks backwards so the first-added child writes last, leaving a value shared by several children
// at its earliest start. The children stay started, so Startup does not capture new start values.
void SequenceCore::OnLoopRestart() {
    // Children play again from their start values.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->fired = false;
        if (it->tween == nullptr || !it->tween->started) continue;
        it->tween->complete = false;
        it->tween->completedLoops = 0;
        if (!it->tween->killed) it->tween->GotoInSequence(0.0);
    }
}

void SequenceCore::Apply(double loopTime, int loopIndex) {
    // Yoyo and incremental loops do not call OnLoopRestart, so this is where their callbacks are
    // armed again.
    if (loopIndex != lastLoop) {
        for (Item& item : items) item.fired = false;
        lastLoop = loopIndex;
    }
    const double time = ease == Ease::Linear ? loopTime : static_cast<double>(Eased(loopTime)) * duration;
    for (std::size_t i = 0; i < items.size() && !killed; ++i) {
        Item& item = items[i];
        if (item.tween == nullptr) {
            if (!item.fired && time >= item.start) {
                item.fired = true;
                // Copied, with fired set beforehand, because the callback may add items and so
                // move this one in memory.
                std::function<void()> callback = item.callback;
                if (callback) callback();
            }
            continue;
        }
        TweenCore& child = *item.tween;
        if (child.killed) continue;
        const double local = time - item.start;
        // A child not yet reached stays unstarted, so it reads its start values only when its turn
        // comes; one already started is held at its start instead.
        if (local < 0.0 && !child.started) continue;
        if (!child.TargetAlive()) continue;  // its object is gone; the rest plays on
        child.GotoInSequence(std::clamp(local, 0.0, child.Span()));
    }
}

// [SECTION] The table ------------------------------------------------------------------------

TweenTable& TweenTable::Get() {
    static TweenTable table;
    return table;
}

TweenHandle TweenTable::Add(std::unique_ptr<TweenCore> core, Ease defaultEase) {
    if (!_hooked) {
        _hooked = true;
        Runtime::AddHook(FramePhase::Tweens, HookOrder::Tweens, [] { TweenTable::Get().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    }
    if (core->ease == Ease::Unset) core->ease = defaultEase;
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    core->handle = {index, slot.generation};
    _roots.push_back(core.get());
    slot.core = std::move(core);
    return slot.core->handle;
}

TweenCore* TweenTable::Resolve(TweenHandle handle) const {
    if (handle.index == 0 || handle.index >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle.index];
    if (slot.generation != handle.generation || !slot.core || slot.core->killed) return nullptr;
    return slot.core.get();
}

void TweenTable::Kill(TweenCore& core) {
    if (core.killed) return;
    core.killed = true;
    core.playing = false;
    if (auto* sequence = dynamic_cast<SequenceCore*>(&core)) {
        for (auto& item : sequence->items) {
            if (item.tween != nullptr) Kill(*item.tween);
        }
    }
    // Looked up after the children died, since their onKill may add tweens and reallocate _slots.
    Slot& slot = _slots[core.handle.index];
    // Outdates the handles given out for this slot: after {3, 1} is killed, the next tween there
    // gets {3, 2} and the old handle resolves to null.
    ++slot.generation;
    std::function<void()> onKill = std::move(core.onKill);
    _graveyard.push_back(std::move(slot.core));
    _free.push_back(core.handle.index);
    if (onKill) onKill();
}

void TweenTable::Nest(TweenCore& core, SequenceCore& parent) { core.parent = &parent; }

void TweenTable::Complete(TweenCore& core) {
    if (core.killed) return;
    // For an endless tween the target is the next loop boundary: 5 s played in 2 s loops gives (2
    // + 1) * 2 = 6.
    const double end = core.loops < 0 ? (std::floor(core.position / std::max(core.duration, 1e-9)) + 1.0) * core.duration
                                      : core.FullDuration();
    core.delayElapsed = core.delay;
    if (!core.GotoPosition(end)) return;
    if (!core.complete) {  // looping forever never reaches its end by itself
        core.complete = true;
        std::function<void()> callback = core.onComplete;
        if (callback) callback();
    }
    if (!core.killed && core.autoKill) Kill(core);
}

void TweenTable::Advance(TweenCore& core, double step) {
    if (core.delayElapsed < core.delay) {
        core.delayElapsed += step;
        if (core.delayElapsed < core.delay) return;
        // Only the time beyond the delay is played: with 0.45 of 0.5 s waited, a step of 0.1 plays
        // 0.05.
        step = core.delayElapsed - core.delay;
        core.delayElapsed = core.delay;
    }
    if (!core.GotoPosition(core.position + step)) return;
    if (core.complete && core.autoKill) Kill(core);
}

void TweenTable::Update(float deltaTime, float unscaledDeltaTime) {
    // Keeps Compact from shrinking _roots while the loop below indexes it, even if a callback
    // opens and closes its own Scope.
    Scope scope;
    // Tweens created by callbacks during the pass start with the next frame.
    const std::size_t count = _roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& core = *_roots[i];
        if (core.killed || core.parent != nullptr || !core.playing || core.complete) continue;
        if (!core.TargetAlive()) {
            Kill(core);
            continue;
        }
        Advance(core, core.unscaled ? unscaledDeltaTime : deltaTime);
    }
}

void TweenTable::Compact() {
    // Must come before the graveyard is cleared, as the test reads cores that live there.
    std::erase_if(_roots, [](const TweenCore* core) { return core->killed || core->parent != nullptr; });
    _graveyard.clear();
}

void TweenTable::Clear() {
    // A reset drops everything silently: no callbacks into torn-down game code.
    _slots.clear();
    _slots.emplace_back();
    _free.clear();
    _roots.clear();
    _graveyard.clear();
    _updating = 0;
    // Lets the next Add register the frame hook again.
    _hooked = false;
}

}  // namespace engine::detail
