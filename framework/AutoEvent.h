#pragma once
// An event with two kinds of subscriber: persistent ones, called on every raise, and
// next-time ones, called on the next raise only and then dropped. Zero to four arguments:
// AutoEvent<>, AutoEvent<TArg>, ..., AutoEvent<TArg1, TArg2, TArg3, TArg4>.

#include "engine/core/Event.h"

namespace TavikEngine {

template <typename... Args>
class AutoEvent {
    static_assert(sizeof...(Args) <= 4, "AutoEvent takes at most four arguments");

public:
    /// Persistent subscribers (add, remove).
    engine::Event<Args...>& _pOnEvent() { return _onEvent; }
    /// Subscribers for the next raise only (add, remove).
    engine::Event<Args...>& _pOnNextEvent() { return _onNextEvent; }

    /// Calls the persistent subscribers, then the next-time ones, which are dropped first:
    /// a next-time subscription made during the call waits for the following raise.
    void OnEvent(Args... args) {
        _onEvent.Invoke(args...);
        if (_onNextEvent.IsEmpty()) return;
        engine::Event<Args...> taken = _onNextEvent;
        _onNextEvent.Clear();  // keeps its token counter, so old tokens never hit new subscribers
        taken.Invoke(args...);
    }

private:
    engine::Event<Args...> _onEvent;
    engine::Event<Args...> _onNextEvent;
};

}  // namespace TavikEngine
