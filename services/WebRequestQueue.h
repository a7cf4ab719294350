#pragma once
// Runs web requests as asynchronous entries of an action queue: at most a set number at a time,
// in queue order, with pausing by several parties at once. The owner calls Update every frame.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "framework/ActionQueue.h"
#include "framework/BooleanStateRequests.h"
#include "services/IWebRequest.h"

namespace TavikEngine {

class WebRequestQueue {
public:
    static constexpr const char* LOG_TAG = "[WebRequestQueue] ";
    using GroupId = ActionQueue::GroupId;

    /// A queue whose action queue is called `name`, with a limit of one request at a time.
    explicit WebRequestQueue(std::string name);
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    /// Most requests running at once; negative means no limit, 0 starts only NOW entries.
    /// Takes effect at the next start decision.
    void SetMaxConcurrentDownloads(int maxConcurrent) { _maxConcurrent = maxConcurrent; }

    /// Queues `request` at the end; returns the entry id, or -1 when refused.
    int SendRequest(std::shared_ptr<IWebRequest> request, GroupId groupId = nullptr);
    /// Queues `request` as the next entry to start.
    int SendRequestNext(std::shared_ptr<IWebRequest> request, GroupId groupId = nullptr);
    /// Queues `request` as the next entry and starts it at once, whatever the limit or pause.
    int SendRequestNow(std::shared_ptr<IWebRequest> request, GroupId groupId = nullptr);

    /// Ends the entry as cancelled; a request already sent runs on and its result is ignored.
    void CancelRequest(int downloadId);
    /// With a group, cancels each of its entries; without, empties the queue with no events.
    void CancelRequests(GroupId groupId = nullptr);
    /// With a group, whether all its entries ended (true for an unknown group); without, whether
    /// every entry was started and none is active (true for an empty queue).
    [[nodiscard]] bool IsAllResponsesReceived(GroupId groupId = nullptr) const;

    /// Starts waiting entries while the limit allows and the queue is not paused.
    void Update();
    /// Adds (true) or withdraws (false) `requester`'s wish to pause; the queue stays paused while
    /// any wish stands. Requests already started go on.
    void PauseRequests(bool wantPaused, const void* requester);

    /// Raised with the entry id when a request is started.
    engine::Event<int>& _pOnRequestSent() { return _onRequestSent; }
    /// Raised with the entry id when an entry ends (complete or cancelled).
    engine::Event<int>& _pOnResponseReceived() { return _onResponseReceived; }
    /// Raised when every entry has ended.
    engine::Event<>& _pOnAllResponsesReceived() { return _onAllResponsesReceived; }

private:
    int AddRequest(std::shared_ptr<IWebRequest> request, ActionQueue::EActionStart start, GroupId groupId);
    [[nodiscard]] bool CanStartNextRequest() const;

    // Shared so the result callbacks left on requests can tell the queue is gone.
    std::shared_ptr<ActionQueue> _actionQueue;
    int _maxConcurrent = 1;
    bool _isPaused = false;
    BooleanStateRequests _isPausedRequests;
    engine::Event<int> _onRequestSent;
    engine::Event<int> _onResponseReceived;
    engine::Event<> _onAllResponsesReceived;
};

}  // namespace TavikEngine
