/*
 * Keeps a list of on/off requests and turns it into one boolean that goes out through the setter
 * callback. Each change to the list or the default ends in Refresh, which has Decide pick the
 * winning state and skips the write if the getter already reports it. The highest priority wins,
 * and opposite states at that priority go to the overridable ResolveConflict.
 */
#include "framework/BooleanStateRequests.h"

#include <vector>

#include "engine/core/Log.h"

namespace {
bool HasField(BooleanStateRequests::ERequestField fields, BooleanStateRequests::ERequestField f) {
    return (static_cast<int>(fields) & static_cast<int>(f)) != 0;
}
}  // namespace

BooleanStateRequests::BooleanStateRequests(DSetState setState, DGetState getState,
                                           bool defaultState, ERequestField requestIdFields)
    : _setState(std::move(setState)),
      _getState(std::move(getState)),
      _defaultState(defaultState),
      _requestIdFields(requestIdFields) {
    // No request stands yet, so this applies the default state.
    Refresh();
}

void BooleanStateRequests::RequestState(bool wantRequest, const void* source, int priority,
                                        bool wantState) {
    if (wantRequest) {
        Add(source, priority, wantState);
    } else {
        Remove(source, priority, wantState);
    }
}

void BooleanStateRequests::SetDefaultState(bool defaultState) {
    _defaultState = defaultState;
    Refresh();
}

void BooleanStateRequests::Clear() {
    _requests.clear();
    Refresh();
}

void BooleanStateRequests::ForEachStateRequest(const ForEachCallback& callback) const {
    if (!callback) return;
    // Walk a copy so the callback may withdraw any request, its own included.
    const std::vector<Request> snapshot(_requests.begin(), _requests.end());
    // A request withdrawn by an earlier callback is still visited, since the copy doesn't change.
    for (const Request& r : snapshot) callback(r._source, r._priority, r._state);
}

bool BooleanStateRequests::ResolveConflict(int /*priority*/) { return _defaultState; }

void BooleanStateRequests::Add(const void* source, int priority, bool state) {
    if (source == nullptr) {
        engine::Log::Error(std::string(LOG_TAG) + "Can not add request with null source!");
        return;
    }
    // With the default SOURCE identity, a second call from the same source finds its old request
    // even if priority or state differ.
    auto found = Find(source, priority, state);
    if (found == _requests.end()) {
        _requests.emplace_back(source, priority, state);
        Refresh();
        return;
    }
    // Updated in place: the request keeps its place in the arrival order.
    const bool changed =
        found->_source != source || found->_priority != priority || found->_state != state;
    found->_source = source;
    found->_priority = priority;
    found->_state = state;
    if (changed) Refresh();
}

void BooleanStateRequests::Remove(const void* source, int priority, bool state) {
    if (source == nullptr) {
        engine::Log::Warning(std::string(LOG_TAG) + "Removing request with null source!");
    }
    auto found = Find(source, priority, state);
    if (found == _requests.end()) return;
    _requests.erase(found);
    Refresh();
}

std::list<BooleanStateRequests::Request>::iterator BooleanStateRequests::Find(
    const void* source, int priority, bool state) {
    for (auto it = _requests.begin(); it != _requests.end(); ++it) {
        if (Matches(*it, source, priority, state)) return it;
    }
    return _requests.end();
}

// Only fields flagged in _requestIdFields are compared. With SOURCE | PRIORITY (1 | 2 = 3), the
// STATE bit (4) is absent, so requests differing only in state count as the same.
bool BooleanStateRequests::Matches(const Request& request, const void* source, int priority,
                                   bool state) const {
    if (HasField(_requestIdFields, ERequestField::SOURCE) && request._source != source) return false;
    if (HasField(_requestIdFields, ERequestField::PRIORITY) && request._priority != priority) {
        return false;
    }
    if (HasField(_requestIdFields, ERequestField::STATE) && request._state != state) return false;
    return true;
}

bool BooleanStateRequests::Decide() {
    if (_requests.empty()) return _defaultState;
    int bestPriority = INT_MIN;
    bool candidate = _defaultState;
    bool conflict = false;
    for (const Request& r : _requests) {
        if (r._priority > bestPriority) {
            bestPriority = r._priority;
            candidate = r._state;
            // A higher priority voids any disagreement below it. Priorities 0 (on), 0 (off), 5
            // (on) set the conflict at the second request and clear it at the third, giving on.
            conflict = false;
        } else if (r._priority == bestPriority && r._state != candidate) {
            conflict = true;
        }
    }
    return conflict ? ResolveConflict(bestPriority) : candidate;
}

void BooleanStateRequests::Refresh() {
    const bool decided = Decide();
    // Without a getter the current value is unknown, so the setter runs on every refresh.
    if (_getState && _getState() == decided) return;
    if (_setState) _setState(decided);
}
