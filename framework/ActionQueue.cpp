/*
 * Runs queued actions in order, using `_nextNode` as a cursor: nodes before it were started or
 * skipped, the rest are still to come. A synchronous action completes when its call returns; an
 * asynchronous one stays ACTIVE until OnActionComplete receives its id. After a node is added, its
 * state changes go through SetState, which keeps `_numActive` right and raises the events.
 * Listeners and actions may add, cancel or reset in the middle of these steps, so nodes are held
 * by shared pointer and looked up again after callbacks.
 */
#include "framework/ActionQueue.h"

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "framework/SimpleIntegerIdGenerator.h"

namespace TavikEngine {

namespace {
// Ids are shared by every queue so an id names one action process-wide.
SimpleIntegerIdGenerator& ActionIdGenerator() {
    // Built on first use, so it exists whichever static initialiser asks for it first.
    static SimpleIntegerIdGenerator generator;
    return generator;
}
const bool s_registered = engine::Statics::Register([] { ActionIdGenerator().Reset(); });
}  // namespace

ActionQueue::ActionQueue() : ActionQueue(QUEUE_NAME_DEFAULT) {}

ActionQueue::ActionQueue(std::string name) : _name(std::move(name)) {
    (void)s_registered;
    Reset();
}

// Drops the nodes without raising ended events. An asynchronous action that reports completion
// afterwards is no longer found and just logs a warning.
void ActionQueue::Reset() {
    _nodes.clear();
    _actionGroups.clear();
    _nextNode = 0;
    _numActive = 0;
}

int ActionQueue::AddAction(Action action, const OnActionAdded& onActionAdded, bool isAsyncAction,
                           const std::string& name, GroupId groupId, EActionStart start) {
    // An empty action gets no id and no callback; -1 tells the caller.
    if (!action) return -1;
    auto node = std::make_shared<Node>();
    node->_actionId = ActionIdGenerator()._pNew();
    node->_action = std::move(action);
    node->_isAsync = isAsyncAction;
    node->_name = name.empty() ? ACTION_NAME_DEFAULT : name;
    // The group keeps this id until Reset, even after the node itself is removed.
    if (groupId != nullptr) _actionGroups[groupId].push_back(node->_actionId);
    node->_state = EActionState::WAITING;
    if (start == EActionStart::LAST) {
        _nodes.push_back(node);
    } else {
        // Inserting at the cursor puts the action ahead of those waiting, so two such additions in
        // a row run in reverse order.
        _nodes.insert(_nodes.begin() + _nextNode, node);
    }
    const int id = node->_actionId;
    // The caller learns the id before a NOW start, during which the action may already end.
    if (onActionAdded) onActionAdded(id);
    if (start == EActionStart::NOW) StartNextAction();
    return id;
}

void ActionQueue::DoActions(const std::function<bool()>& isNextActionAllowed) {
    // The size is read again on each pass because an action can add nodes or reset the queue.
    while (_nextNode < static_cast<int>(_nodes.size())) {
        if (isNextActionAllowed && !isNextActionAllowed()) return;
        StartNextAction();
    }
}

void ActionQueue::DoActions(int maxActions) {
    // Counting starts from the actions already active: with two running and a limit of five, at
    // most three more nodes are taken.
    int counter = _numActive;
    DoActions([&counter, maxActions] { return counter++ < maxActions; });
}

void ActionQueue::DoActions(float maxSeconds, const std::function<float()>& getSystemSeconds) {
    if (!getSystemSeconds) {
        DoActions();
        return;
    }
    const float startSeconds = getSystemSeconds();
    // The clock is read between actions, so a long one can overrun the budget. A budget of zero
    // starts nothing.
    DoActions([&] { return getSystemSeconds() - startSeconds < maxSeconds; });
}

void ActionQueue::StartNextAction() {
    // A callback made during AddAction may already have reset or drained the queue.
    if (_nextNode >= static_cast<int>(_nodes.size())) return;
    // The cursor moves before the call, so a nested start takes the following node instead of this
    // one again. The local pointer keeps the node alive through a reset.
    NodePtr node = _nodes[_nextNode++];
    if (node->_state != EActionState::WAITING) return;  // cancelled: skipped silently
    SetState(node, EActionState::ACTIVE);
    Action action = node->_action;  // the call may end the action, which clears the field
    // Empty when a started listener has cancelled the action, in which case it never runs.
    if (action) action();
    // The action may have cancelled itself or reset the queue from inside its call; only a
    // node that is still running and still queued is done now.
    if (!node->_isAsync && node->_state == EActionState::ACTIVE && IndexOfNode(node.get()) >= 0) {
        SetState(node, EActionState::COMPLETE);
    }
}

void ActionQueue::SetState(const NodePtr& node, EActionState state) {
    if (node->_state == state) return;
    // The count drops before the ended event, so the check for all actions having ended doesn't
    // include this one.
    if (node->_state == EActionState::ACTIVE) --_numActive;
    node->_state = state;
    if (state == EActionState::ACTIVE) {
        ++_numActive;
        _onActionStarted.Invoke(node->_actionId);
    } else if (state == EActionState::COMPLETE || state == EActionState::CANCELLED) {
        OnActionEnded(node);
    }
}

void ActionQueue::OnActionEnded(const NodePtr& node) {
    // Releases whatever the action captured, even if the node stays in the list.
    node->_action = nullptr;
    _onActionEnded.Invoke(node->_actionId);
    if (_pIsAllActionsEnded()) {
        _onAllActionsEnded.Invoke();
        if (_removePolicy == EActionRemovePolicy::ON_ALL_ENDED) Reset();
    }
    if (_removePolicy != EActionRemovePolicy::ON_ONE_ENDED) return;
    const int index = IndexOfNode(node.get());  // a listener may have removed it already
    if (index < 0) return;
    _nodes.erase(_nodes.begin() + index);
    // Erasing before the cursor shifts the later nodes down. With the cursor at 3 and index 1
    // erased, the next action is now at 2; without the step it would be skipped.
    if (index < _nextNode) --_nextNode;
}

void ActionQueue::OnActionComplete(int actionId) {
    const int index = IndexOfId(actionId);
    if (index < 0) {
        engine::Log::Warning(Tag() + "Failed to find action " + std::to_string(actionId));
        return;
    }
    NodePtr node = _nodes[index];
    // Completion after a cancel is ignored silently, since asynchronous work may finish after it
    // was cancelled.
    if (node->_state == EActionState::ACTIVE) {
        SetState(node, EActionState::COMPLETE);
    } else if (node->_state != EActionState::CANCELLED) {
        engine::Log::Error(Tag() + "Unexpected action state: " + StateName(node->_state));
    }
}

void ActionQueue::CancelAction(int actionId) {
    const int index = IndexOfId(actionId);
    if (index < 0) return;
    NodePtr node = _nodes[index];
    SetState(node, EActionState::CANCELLED);
}

void ActionQueue::CancelActions(GroupId groupId) {
    auto group = _actionGroups.find(groupId);
    if (group == _actionGroups.end()) return;
    const std::vector<int> ids = group->second;  // a cancel may reset the queue and its groups
    for (int id : ids) CancelAction(id);
}

bool ActionQueue::IsAllActionsEnded(GroupId groupId) const {
    if (groupId == nullptr) return _pIsAllActionsEnded();
    auto group = _actionGroups.find(groupId);
    if (group == _actionGroups.end()) return true;
    for (int id : group->second) {
        const int index = IndexOfId(id);
        // An id without a node was removed from the queue, so it counts as ended.
        if (index < 0) continue;
        const EActionState state = _nodes[index]->_state;
        if (state != EActionState::COMPLETE && state != EActionState::CANCELLED) return false;
    }
    return true;
}

// Means nothing is left to start, not that the list is empty: ended nodes may remain in it.
bool ActionQueue::_pIsEmpty() const { return _nextNode == static_cast<int>(_nodes.size()); }

bool ActionQueue::_pIsAllActionsEnded() const { return _pIsEmpty() && _numActive == 0; }

const char* ActionQueue::StateName(EActionState state) {
    switch (state) {
        case EActionState::NULL_: return "NULL";
        case EActionState::WAITING: return "WAITING";
        case EActionState::ACTIVE: return "ACTIVE";
        case EActionState::COMPLETE: return "COMPLETE";
        case EActionState::CANCELLED: return "CANCELLED";
    }
    return "UNKNOWN";
}

// Searched each time because insertions and removals shift the indices.
int ActionQueue::IndexOfId(int actionId) const {
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i) {
        if (_nodes[i]->_actionId == actionId) return i;
    }
    return -1;
}

int ActionQueue::IndexOfNode(const Node* node) const {
    for (int i = 0; i < static_cast<int>(_nodes.size()); ++i) {
        if (_nodes[i].get() == node) return i;
    }
    return -1;
}

std::string ActionQueue::Tag() const { return "[ActionQueue:" + _name + "] "; }

}  // namespace TavikEngine
