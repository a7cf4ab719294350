/*
 * Puts a scene singleton in front of one WebRequestQueue: calls go down to the queue, and its
 * events come back up under the download names. OnInitialise creates the queue and Update steps
 * it. Until it exists, new requests give -1, cancelling and pausing do nothing, and all downloads
 * count as ended.
 */
#include "services/GlobalDownloadQueue.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(GlobalDownloadQueue, "GlobalDownloadQueue") {
    type.Base<engine::Behaviour>().Field("_maxConcurrentDownloads", &GlobalDownloadQueue::_maxConcurrentDownloads);
}

void GlobalDownloadQueue::OnInitialise() {
    TavikMonoSingleton::OnInitialise();
    _downloadQueue = std::make_unique<TavikEngine::WebRequestQueue>("GlobalDownloadQueue");
    // The handlers are attached before the queue can be given a request, so no event is missed.
    // Ids are passed on unchanged.
    _downloadQueue->_pOnRequestSent().Add([this](int id) { _onDownloadStarted.Invoke(id); });
    _downloadQueue->_pOnResponseReceived().Add([this](int id) { _onDownloadEnded.Invoke(id); });
    _downloadQueue->_pOnAllResponsesReceived().Add([this] { _onAllDownloadsEnded.Invoke(); });
    _downloadQueue->SetMaxConcurrentDownloads(_maxConcurrentDownloads);
}

// Runs on the instance that stays. Only its field takes the new limit, since
// SetMaxConcurrentDownloads is called just once, in OnInitialise.
bool GlobalDownloadQueue::OnResolveSingletonConflict(GlobalDownloadQueue* newInstance) {
    _maxConcurrentDownloads = newInstance->_maxConcurrentDownloads;
    // This removes the newcomer's scene object and not just the component, so whatever else sits
    // on that object goes too.
    engine::Destroy(&newInstance->sceneObject());
    return true;  // handled here: the base must not destroy it again
}

void GlobalDownloadQueue::Update() {
    if (_downloadQueue) _downloadQueue->Update();
}

int GlobalDownloadQueue::Download(std::shared_ptr<DownloadRequest> request, GroupId groupId) {
    return _downloadQueue ? _downloadQueue->SendRequest(std::move(request), groupId) : -1;
}

int GlobalDownloadQueue::DownloadNext(std::shared_ptr<DownloadRequest> request, GroupId groupId) {
    return _downloadQueue ? _downloadQueue->SendRequestNext(std::move(request), groupId) : -1;
}

int GlobalDownloadQueue::DownloadNow(std::shared_ptr<DownloadRequest> request, GroupId groupId) {
    return _downloadQueue ? _downloadQueue->SendRequestNow(std::move(request), groupId) : -1;
}

void GlobalDownloadQueue::CancelDownload(int downloadId) {
    if (_downloadQueue) _downloadQueue->CancelRequest(downloadId);
}

void GlobalDownloadQueue::CancelDownloads(GroupId groupId) {
    if (_downloadQueue) _downloadQueue->CancelRequests(groupId);
}

void GlobalDownloadQueue::PauseDownloads(bool wantPaused, const void* requester) {
    if (_downloadQueue) _downloadQueue->PauseRequests(wantPaused, requester);
}

bool GlobalDownloadQueue::IsAllDownloadsEnded(GroupId groupId) const {
    // Without a queue nothing can be outstanding, so code that waits for the end isn't held up.
    return !_downloadQueue || _downloadQueue->IsAllResponsesReceived(groupId);
}
