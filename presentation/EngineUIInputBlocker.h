#pragma once
// Switches all UI pointer input off and on by disabling the current event system. Several
// parties can want the block at once; input stays blocked while any of them holds a request.

#include <string_view>

namespace engine {
class EventSystem;
class Object;
}  // namespace engine

namespace TavikEngine {

class EngineUIInputBlocker {
public:
    static constexpr const char* LOG_TAG = "[EngineUIInputBlocker] ";

    /// An event system was disabled here and still exists.
    [[nodiscard]] static bool _pIsInputBlocked();
    /// Adds (wantBlocked) or withdraws `requester`'s block; the priority is kept but every
    /// request asks for the block, so it never outweighs another.
    static void RequestInputBlocked(bool wantBlocked, const engine::Object* requester, int priority = 0);
    /// For requesters that are not engine objects; logged by address.
    static void RequestInputBlocked(bool wantBlocked, const void* requester, int priority = 0);

    /// The event system the block disabled, or null.
    [[nodiscard]] static engine::EventSystem* _pBlockedEventSystem();

private:
    static void Request(bool wantBlocked, const void* requester, int priority, std::string_view requesterText);
    static void SetInputBlocked(bool wantBlocked);
};

}  // namespace TavikEngine
