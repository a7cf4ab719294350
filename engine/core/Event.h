#pragma once
// Multicast callbacks with add and remove: the engine's and the framework's events.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one subscription so it can be removed again. 0 is never issued.
using EventToken = std::uint64_t;

/// A list of callbacks raised in subscription order. Subscribing or removing while the
/// event is being raised is allowed: additions run from the next raise, removals at once.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes `handler`; keep the token to remove it.
    EventToken Add(Handler handler) {
        EventToken token = ++_nextToken;
        _handlers.push_back({token, std::move(handler)});
        return token;
    }

    /// Removes the subscription `token`; unknown tokens are ignored.
    void Remove(EventToken token) {
        for (auto& entry : _handlers) {
            if (entry.token == token) {
                entry.token = 0;
                entry.handler = nullptr;
            }
        }
        if (_raising == 0) Compact();
    }

    /// Removes every subscription.
    void Clear() {
        for (auto& entry : _handlers) {
            entry.token = 0;
            entry.handler = nullptr;
        }
        if (_raising == 0) Compact();
    }

    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }
    void operator-=(EventToken token) { Remove(token); }

    /// Calls every live subscriber in subscription order.
    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();  // subscribers added now wait for the next raise
        for (std::size_t i = 0; i < count; ++i) {
            if (_handlers[i].token == 0) continue;
            Handler handler = _handlers[i].handler;  // copy: the callback may remove itself
            handler(args...);
        }
        if (--_raising == 0) Compact();
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    /// Number of live subscriptions.
    [[nodiscard]] std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : _handlers) n += entry.token != 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool IsEmpty() const { return Count() == 0; }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };

    void Compact() {
        std::erase_if(_handlers, [](const Entry& e) { return e.token == 0; });
    }

    std::vector<Entry> _handlers;
    EventToken _nextToken = 0;
    int _raising = 0;
};

}  // namespace engine
