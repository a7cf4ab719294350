/*
 * Turns block requests into disabling and enabling an event system. Both public overloads only
 * prepare a text for the log and pass on to Request, which hands the requester and priority to a
 * shared BooleanStateRequests. That object calls back into SetInputBlocked, which does the
 * switching and remembers the event system it disabled. The request object and that reference live
 * in one static state for all callers.
 */
#include "presentation/EngineUIInputBlocker.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "framework/BooleanStateRequests.h"
#include "framework/Extensions.h"

namespace TavikEngine {

namespace {
struct BlockerState {
    std::unique_ptr<BooleanStateRequests> requests;
    engine::Ref<engine::EventSystem> blocked;
};

BlockerState& State() {
    static BlockerState state;
    // The static initialiser registers the cleanup once, however often State is called. The
    // cleanup drops the requests and the reference without enabling the event system again.
    static const bool registered = engine::Statics::Register([] {
        state.requests.reset();
        state.blocked = nullptr;
    });
    (void)registered;
    return state;
}

const char* Bool(bool value) { return value ? "True" : "False"; }
}  // namespace

bool EngineUIInputBlocker::_pIsInputBlocked() { return static_cast<bool>(State().blocked); }

engine::EventSystem* EngineUIInputBlocker::_pBlockedEventSystem() { return State().blocked.get(); }

void EngineUIInputBlocker::RequestInputBlocked(bool wantBlocked, const engine::Object* requester, int priority) {
    // A null requester is accepted here, and its name is not read.
    Request(wantBlocked, requester, priority, requester != nullptr ? std::string_view(requester->name()) : std::string_view());
}

void EngineUIInputBlocker::RequestInputBlocked(bool wantBlocked, const void* requester, int priority) {
    char text[32] = "";
    if (requester != nullptr) std::snprintf(text, sizeof text, "%p", requester);
    Request(wantBlocked, requester, priority, text);
}

void EngineUIInputBlocker::Request(bool wantBlocked, const void* requester, int priority, std::string_view requesterText) {
    engine::Log::Info(std::string(LOG_TAG) + "RequestInputBlocked: " + Bool(wantBlocked) + " from: " + std::string(requesterText) +
                      ", priority: " + std::to_string(priority));
    BlockerState& state = State();
    // Created on first use, and again after the cleanup has reset it. It gets a setter and a
    // getter, so the blocked reference stays the one record of the actual state.
    if (!state.requests) {
        state.requests = std::make_unique<BooleanStateRequests>([](bool blocked) { SetInputBlocked(blocked); },
                                                                [] { return _pIsInputBlocked(); }, false);
    }
    state.requests->RequestState(wantBlocked, requester, priority, true);
}

void EngineUIInputBlocker::SetInputBlocked(bool wantBlocked) {
    engine::Log::Info(std::string(LOG_TAG) + "SetInputBlocked: " + Bool(wantBlocked));
    BlockerState& state = State();
    if (wantBlocked) {
        engine::EventSystem* current = engine::EventSystem::current();
        if (current == nullptr) {
            engine::Log::Error(std::string(LOG_TAG) + "SetInputBlocked: No current EventSystem");
            return;
        }
        engine::Log::Info(std::string(LOG_TAG) + "SetInputBlocked: Blocking EventSystem: " + Extensions::GetFullName(*current));
        // The disabled event system is remembered because the current one may be another, or none,
        // by the time the block ends.
        state.blocked = current;
        current->enabled(false);
        return;
    }
    // This also happens when the disabled event system has been destroyed in the meantime.
    if (!state.blocked) {
        engine::Log::Error(std::string(LOG_TAG) + "SetInputBlocked: No blocked EventSystem");
        return;
    }
    engine::EventSystem* blocked = state.blocked.get();
    engine::Log::Info(std::string(LOG_TAG) + "SetInputBlocked: Unblocking EventSystem: " + Extensions::GetFullName(*blocked));
    blocked->enabled(true);
    // Clearing the reference is what makes _pIsInputBlocked report false again.
    state.blocked = nullptr;
}

}  // namespace TavikEngine
