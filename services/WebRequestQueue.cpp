/*
 * Queues web requests as asynchronous entries of an action queue and relays that queue's start and
 * end events as its own. The Send calls differ only in the start mode they pass to AddRequest,
 * which subscribes to the request's result so that a result ends the entry. Waiting entries move
 * on only through Update, which first checks the pause flag and then asks CanStartNextRequest
 * before starting more. The pause flag is written by the set of pause wishes, not by PauseRequests
 * itself.
 */
#include "services/WebRequestQueue.h"

namespace TavikEngine {

WebRequestQueue::WebRequestQueue(std::string name)
    : _actionQueue(std::make_shared<ActionQueue>(std::move(name))),
      _isPausedRequests([this](bool paused) { _isPaused = paused; }, [this] { return _isPaused; }, false,
                        BooleanStateRequests::ERequestField::SOURCE) {
    // The handlers capture this, so the object must stay at one address; the deleted copy
    // operations ensure that.
    _actionQueue->_pOnActionStarted().Add([this](int id) { _onRequestSent.Invoke(id); });
    _actionQueue->_pOnActionEnded().Add([this](int id) { _onResponseReceived.Invoke(id); });
    _actionQueue->_pOnAllActionsEnded().Add([this] { _onAllResponsesReceived.Invoke(); });
}

int WebRequestQueue::SendRequest(std::shared_ptr<IWebRequest> request, GroupId groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::LAST, groupId);
}

int WebRequestQueue::SendRequestNext(std::shared_ptr<IWebRequest> request, GroupId groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::NEXT, groupId);
}

int WebRequestQueue::SendRequestNow(std::shared_ptr<IWebRequest> request, GroupId groupId) {
    return AddRequest(std::move(request), ActionQueue::EActionStart::NOW, groupId);
}

int WebRequestQueue::AddRequest(std::shared_ptr<IWebRequest> request, ActionQueue::EActionStart start,
                                GroupId groupId) {
    // A null request must be refused here, before ToString would dereference it.
    if (!request) return -1;
    const std::string name = request->ToString();
    // A strong pointer would let a request that outlives this object keep the action queue alive,
    // along with handlers that capture a destroyed this.
    std::weak_ptr<ActionQueue> queue = _actionQueue;
    // The result callback is subscribed as soon as the id is known, before a NOW entry starts.
    auto onAdded = [request, queue](int id) {
        request->_pOnResultAdd([queue, id] {
            if (auto alive = queue.lock()) alive->OnActionComplete(id);
        });
    };
    // The entry owns the request until it starts; the action is dropped when the entry ends.
    return _actionQueue->AddAction([request] { request->Send(); }, onAdded, true, name, groupId, start);
}

void WebRequestQueue::CancelRequest(int downloadId) { _actionQueue->CancelAction(downloadId); }

void WebRequestQueue::CancelRequests(GroupId groupId) {
    if (groupId != nullptr) {
        _actionQueue->CancelActions(groupId);
    } else {
        _actionQueue->Reset();
    }
}

bool WebRequestQueue::IsAllResponsesReceived(GroupId groupId) const { return _actionQueue->IsAllActionsEnded(groupId); }

void WebRequestQueue::Update() {
    if (_isPaused) return;
    _actionQueue->DoActions([this] { return CanStartNextRequest(); });
}

bool WebRequestQueue::CanStartNextRequest() const {
    // With a limit of 1 and one active entry, 1 < 1 is false and nothing starts; a limit of -1
    // skips the count.
    return _maxConcurrent < 0 || _actionQueue->_pActiveCount() < _maxConcurrent;
}

void WebRequestQueue::PauseRequests(bool wantPaused, const void* requester) {
    _isPausedRequests.RequestState(wantPaused, requester, 0, true);
}

}  // namespace TavikEngine
