#pragma once
// The application-wide queue of download requests: a scene singleton that survives scene
// changes and steps its WebRequestQueue ("GlobalDownloadQueue") every frame.

#include <memory>

#include "engine/core/Event.h"
#include "framework/TavikMonoSingleton.h"
#include "services/DownloadRequest.h"
#include "services/WebRequestQueue.h"

class GlobalDownloadQueue : public TavikMonoSingleton<GlobalDownloadQueue> {
public:
    static constexpr const char* LOG_TAG = "[GlobalDownloadQueue] ";
    using GroupId = TavikEngine::WebRequestQueue::GroupId;

    /// Most downloads at once [Usual: 1]; negative means no limit. Set in the scene editor; read
    /// when the queue is built.
    int _maxConcurrentDownloads = 1;

    /// Queues at the end; the entry id, or -1 when the queue has not been built.
    int Download(std::shared_ptr<DownloadRequest> request, GroupId groupId = nullptr);
    /// Queues as the next entry.
    int DownloadNext(std::shared_ptr<DownloadRequest> request, GroupId groupId = nullptr);
    /// Queues as the next entry and sends it at once, whatever the limit or pause.
    int DownloadNow(std::shared_ptr<DownloadRequest> request, GroupId groupId = nullptr);
    void CancelDownload(int downloadId);
    /// With a group, cancels its entries; without, empties the queue.
    void CancelDownloads(GroupId groupId = nullptr);
    void PauseDownloads(bool wantPaused, const void* requester);
    /// True without a queue.
    [[nodiscard]] bool IsAllDownloadsEnded(GroupId groupId = nullptr) const;

    engine::Event<int>& _pOnDownloadStarted() { return _onDownloadStarted; }
    engine::Event<int>& _pOnDownloadEnded() { return _onDownloadEnded; }
    engine::Event<>& _pOnAllDownloadsEnded() { return _onAllDownloadsEnded; }

protected:
    friend class TavikMonoSingleton<GlobalDownloadQueue>;  // calls the hooks through T

    /// Builds the queue, forwards its events and gives it the limit.
    void OnInitialise() override;
    /// Takes the newcomer's limit into the field (the running queue keeps its own) and destroys
    /// the newcomer's object.
    bool OnResolveSingletonConflict(GlobalDownloadQueue* newInstance) override;
    void Update() override;

private:
    std::unique_ptr<TavikEngine::WebRequestQueue> _downloadQueue;
    engine::Event<int> _onDownloadStarted;
    engine::Event<int> _onDownloadEnded;
    engine::Event<> _onAllDownloadsEnded;
};
