/*
 * Keeps a list of continuations with their due times and runs the due ones from a per-frame hook.
 * The hook is added by the first After and stays until the destructor removes it.
 */
#include "game/world/DelayedCalls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

DelayedCalls::~DelayedCalls() {
    *_alive = false;
    engine::Runtime::RemoveHook(engine::FramePhase::Tweens, _hook);
}

void DelayedCalls::After(float seconds, std::function<void()> continuation) {
    if (!continuation) return;
    // Whole milliseconds, as the waits are counted.
    const double delay = std::max(0.0, std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0);
    _pending.push_back({engine::Time::realtimeSinceStartupAsDouble() + delay, _nextOrder++, std::move(continuation)});
    if (_hook == 0) {
        _hook = engine::Runtime::AddHook(engine::FramePhase::Tweens, [this] { RunDue(); });
    }
}

void DelayedCalls::CancelAll() { _pending.clear(); }

void DelayedCalls::RunDue() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // A continuation may schedule more or destroy the owner: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Equal due times fall back to the scheduling order, which std::sort alone would not keep.
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // This copy keeps the flag readable after a continuation has destroyed the holder; the loop
    // then stops before the next call.
    const std::shared_ptr<bool> alive = _alive;
    for (Pending& call : due) {
        if (!*alive) return;
        call.continuation();
    }
}
