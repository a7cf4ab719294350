#pragma once
// Engine-internal: timed calls of registered methods by name (Behaviour::Invoke and friends).
// Calls that are not yet due sit in a heap and cost nothing per frame.

#include <string_view>

namespace engine {

class Behaviour;

class Invoker {
public:
    /// Schedules `methodName` on `owner` after `seconds`; `repeatRate` > 0 repeats it.
    static void Schedule(Behaviour& owner, std::string_view methodName, float seconds, float repeatRate);
    /// Cancels the owner's calls of `methodName` (all of them when empty).
    static void Cancel(const Behaviour& owner, std::string_view methodName);
    [[nodiscard]] static bool IsInvoking(const Behaviour& owner, std::string_view methodName);
    /// Makes every call that is due.
    static void RunDue();
    [[nodiscard]] static std::size_t PendingCount();
    static void Reset();
};

}  // namespace engine
