#pragma once
// Delayed continuations owned by one object: each runs on the main thread once its delay (whole
// milliseconds of real time) has passed, whether or not the owner is enabled. Destroying the
// holder drops whatever is still pending, so a continuation never outlives its owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

class DelayedCalls {
public:
    DelayedCalls() = default;
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;
    ~DelayedCalls();

    /// Runs `continuation` after `seconds` (truncated to whole milliseconds; 0 or less runs it
    /// at the next frame, never inside this call).
    void After(float seconds, std::function<void()> continuation);
    /// Drops every pending continuation.
    void CancelAll();
    [[nodiscard]] std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Pending {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> continuation;
    };
    void RunDue();

    std::vector<Pending> _pending;
    std::uint64_t _nextOrder = 0;
    engine::EventToken _hook{};
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
