#pragma once
// An ordered queue of named actions, synchronous (done when their call returns) or
// asynchronous (done when the owner reports completion by id). The owner drains it with
// DoActions, which starts waiting actions in order while a caller-supplied test allows.
// Action ids are unique across every queue of the process.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace TavikEngine {

class ActionQueue {
public:
    static constexpr const char* LOG_TAG = "[ActionQueue] ";
    static constexpr const char* QUEUE_NAME_DEFAULT = "unnamed queue";
    static constexpr const char* ACTION_NAME_DEFAULT = "unnamed action";

    /// `NULL_` is the "unset" member; the C macro NULL takes the plain name.
    enum class EActionState { NULL_ = 0, WAITING = 1, ACTIVE = 2, COMPLETE = 3, CANCELLED = 4 };
    /// Where a new action goes: at the end, in front of every waiting action, or in front
    /// and started at once.
    enum class EActionStart { LAST = 0, NEXT = 1, NOW = 2 };
    /// When ended actions leave the queue.
    enum class EActionRemovePolicy { ON_ALL_ENDED = 0, ON_ONE_ENDED = 1, UNMANAGED = 2 };

    using Action = std::function<void()>;
    using OnActionAdded = std::function<void(int actionId)>;
    /// Group keys identify any object by address; null means "no group".
    using GroupId = const void*;

    /// One queued action.
    struct Node {
        int _actionId = -1;
        Action _action;  // cleared when the action ends
        bool _isAsync = false;
        std::string _name;
        EActionState _state = EActionState::NULL_;
    };

    /// A queue named "unnamed queue".
    ActionQueue();
    explicit ActionQueue(std::string name);

    /// Empties the queue and its groups without raising events; active actions are forgotten.
    void Reset();
    void SetActionRemovePolicy(EActionRemovePolicy removePolicy) { _removePolicy = removePolicy; }

    /// Queues `action` and returns its id, or -1 when `action` is empty. `onActionAdded`
    /// learns the id before a NOW action runs.
    int AddAction(Action action, const OnActionAdded& onActionAdded = nullptr,
                  bool isAsyncAction = false, const std::string& name = "",
                  GroupId groupId = nullptr, EActionStart start = EActionStart::LAST);
    /// An asynchronous action reports that it has finished.
    void OnActionComplete(int actionId);

    /// Starts waiting actions in order while `isNextActionAllowed` (empty: always) says yes.
    void DoActions(const std::function<bool()>& isNextActionAllowed = nullptr);
    /// Starts actions until `maxActions` are active.
    void DoActions(int maxActions);
    /// Starts actions while less than `maxSeconds` (by `getSystemSeconds`) have passed.
    void DoActions(float maxSeconds, const std::function<float()>& getSystemSeconds);

    /// Cancels the action with that id if it is queued; unknown ids are ignored.
    void CancelAction(int actionId);
    /// Cancels every action of the group, in the order they joined it.
    void CancelActions(GroupId groupId);
    /// With null: _pIsAllActionsEnded. Otherwise whether every action of the group has ended
    /// or left the queue (true for an unknown or empty group).
    [[nodiscard]] bool IsAllActionsEnded(GroupId groupId) const;

    /// No action is waiting to start.
    [[nodiscard]] bool _pIsEmpty() const;
    /// No action is waiting and none is active.
    [[nodiscard]] bool _pIsAllActionsEnded() const;
    /// Actions not yet removed, started or not.
    [[nodiscard]] int _pTotalCount() const { return static_cast<int>(_nodes.size()); }
    [[nodiscard]] int _pActiveCount() const { return _numActive; }

    /// Raised with the id when an action starts.
    engine::Event<int>& _pOnActionStarted() { return _onActionStarted; }
    /// Raised with the id when an action completes or is cancelled.
    engine::Event<int>& _pOnActionEnded() { return _onActionEnded; }
    /// Raised when no action is waiting or active any more.
    engine::Event<>& _pOnAllActionsEnded() { return _onAllActionsEnded; }

    /// The member name of a state, as used in log texts ("NULL", "WAITING", ...).
    static const char* StateName(EActionState state);

private:
    using NodePtr = std::shared_ptr<Node>;

    void StartNextAction();
    void SetState(const NodePtr& node, EActionState state);
    void OnActionEnded(const NodePtr& node);
    [[nodiscard]] int IndexOfId(int actionId) const;
    [[nodiscard]] int IndexOfNode(const Node* node) const;
    [[nodiscard]] std::string Tag() const;

    std::string _name;
    EActionRemovePolicy _removePolicy = EActionRemovePolicy::ON_ALL_ENDED;
    // Shared so a node stays alive while its own action runs, even if that call resets
    // the queue or removes the node.
    std::vector<NodePtr> _nodes;
    std::map<GroupId, std::vector<int>> _actionGroups;
    int _nextNode = 0;  // every node before it has been started or skipped
    int _numActive = 0;
    engine::Event<int> _onActionStarted;
    engine::Event<int> _onActionEnded;
    engine::Event<> _onAllActionsEnded;
};

}  // namespace TavikEngine
