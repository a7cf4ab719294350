// DownloadRequest: one run, from download() through its attempts to success() or fail().

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Url.h"
#include "framework/UpdateForwarder.h"
#include "framework/FileHelper.h"
#include "services/DownloadRequest.h"

namespace {
// Picks a source for the body, the cached file first, then the packaged copy, then the URL, and
// steps the transfer frame by frame until it ends. download() chooses, startLocalDownload or
// startRemoteDownload sends, and Update hands the outcome to OnBodyArrived or AttemptFailed.
// _downloadLocation and _currentStatus carry the state between frames and decide where a retry
// goes and whether fail() ends the run or moves on. A stale or failed local copy leads back into
// download(), so the flags that steer its choice must be changed before that call.
constexpr long HTTP_PARTIAL_CONTENT = 206;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Starting

void DownloadRequest::download() {
    // The preprocessing step calls back into download() when it is done, so this first pass only
    // hands over to it.
    if (!_hasPreprocessed) {
        preProcessRequest();
        return;
    }
    // Each pass through here starts with a full set of retries, so attempts spent on the packaged
    // copy do not count against the URL.
    numAttempts = 0;
    Log("Starting download...");
    if (hasLocalFile() && doLocalDownload) {
        Log("Downloading local file.");
        startLocalDownload();
        return;
    }
    // Reached without a usable cached file. The packaged copy is still due unless it was tried
    // before or local copies are switched off.
    if (hasTriedStreamingAssets || !doLocalDownload) {
        if (!doRemoteDownload) {
            // REMOTE is the initial location, so it is replaced here to keep a run that may not
            // use the URL from reporting it as its source.
            if (_downloadLocation == DownloadLocation::REMOTE) _downloadLocation = DownloadLocation::LOCAL_PERSISTANT;
            Log("Unable to download local file.");
            fail();
            return;
        }
        if (doLocalDownload) {
            Log("File locations [" + localFilePath + "] and [" + streamingFilePath +
                "] were checked for existing asset and none were found.");
            Log("No local copy of asset [" + requestName + "] exists. Starting download from [" + _requestURL + "]");
        } else {
            Log("Forcing new download from [" + _requestURL + "]");
        }
        startRemoteDownload();
        return;
    }
    Log("Downloading local file from streaming assets");
    startLocalDownload();
}

void DownloadRequest::preProcessRequest() {
    // Must be set before download(), or the two methods would call each other without end.
    _hasPreprocessed = true;
    download();
}

void DownloadRequest::onPreProcessComplete() {
    _hasPreprocessed = true;
    download();
}

void DownloadRequest::postProcessResponse() { success(); }

void DownloadRequest::onPostProcessComplete() { success(); }

// Makes the next download() a fresh run: preprocessing happens again, and the date and cache span
// are worked out from the next copy's headers. Callers that want hasTriedStreamingAssets set must
// set it after this call.
void DownloadRequest::ClearDownload() {
    destroyUpdateObject();
    hasTriedStreamingAssets = false;
    _hasPreprocessed = false;
    _hasDLDateBeenSet = false;
    _hasCacheTimeoutBeenSet = false;
    _hasBeenDownloaded = false;
    _hasEncounteredFatalError = false;
}

void DownloadRequest::startLocalDownload() {
    _currentStatus = DownloadStatus::DOWNLOADING;
    _lastBytes = 0;
    _timeoutTimer = 0.0f;
    // Chosen anew on each attempt, so a retry reads the cached file if one has appeared since the
    // last try.
    _downloadLocation = hasLocalFile() ? DownloadLocation::LOCAL_PERSISTANT : DownloadLocation::LOCAL_STREAMING;
    ensureUpdateObject();
    const std::string url = _downloadLocation == DownloadLocation::LOCAL_PERSISTANT
                                ? FileHelper::AddLocalFileUrlScheme(localFilePath)
                                : std::string(engine::Url::PACKAGE_PREFIX) + FileHelper::AddLocalFileUrlScheme(streamingFilePath);
    Log("Downloading from Local file path [" + url + "]");
    // The old transfer has to be stopped before its pointer is overwritten below.
    AbortBodyRequest();
    _downloadLibraryUsed = _downloadLibrary;
    _engineWebRequest = SendPlainRequest(url, _assetTypeExpected, doCacheDownload);
}

void DownloadRequest::startRemoteDownload() {
    _lastBytes = 0;
    _timeoutTimer = 0.0f;
    _currentStatus = DownloadStatus::DOWNLOADING;
    _downloadLocation = DownloadLocation::REMOTE;
    ensureUpdateObject();
    AbortBodyRequest();
    std::shared_ptr<engine::WebRequest> request;
    // Form fields win over a raw body: with both set, _postData is not sent.
    if (!formData.empty()) {
        std::vector<engine::WebFormField> fields;
        // A field without a value is still sent, as an empty string.
        for (const auto& field : formData) fields.push_back({field.key, field.value.value_or("")});
        request = engine::WebRequest::PostForm(_requestURL, fields);
    } else if (_postData.empty()) {
        request = engine::WebRequest::Get(_requestURL);
    } else {
        request = engine::WebRequest::PostRaw(_requestURL, _postData, "application/json");
    }
    for (const auto& [name, value] : formHeaders) request->SetRequestHeader(name, value);
    // A bundle response is used only when nothing is cached, because cacheDownload needs the raw
    // bytes to write the file. With caching on, the bundle arrives as bytes and OnBodyArrived
    // opens it.
    const bool bundleHandler = _assetTypeExpected == EDownloadAssetType::ASSET_BUNDLE && !doCacheDownload;
    request->SetResponseKind(bundleHandler ? engine::WebResponseKind::Bundle
                             : _assetTypeExpected == EDownloadAssetType::TEXTURE ? engine::WebResponseKind::Texture
                                                                                 : engine::WebResponseKind::Bytes);
    _downloadLibraryUsed = _downloadLibrary;
    request->Send();
    _engineWebRequest = std::move(request);
    Log("Request sent [" + _requestURL + "]");
}

std::shared_ptr<engine::WebRequest> DownloadRequest::SendPlainRequest(const std::string& url, EDownloadAssetType type,
                                                                      bool caching) const {
    auto request = engine::WebRequest::Get(url);
    if (type == EDownloadAssetType::ASSET_BUNDLE && !caching) {
        request->SetResponseKind(engine::WebResponseKind::Bundle);
    } else if (type == EDownloadAssetType::TEXTURE) {
        request->SetResponseKind(engine::WebResponseKind::Texture);
    }
    request->Send();
    return request;
}

void DownloadRequest::CreateDownloadHandler() {
    if (!_engineWebRequest) {
        engine::Log::Error("[DownloadRequest] _engineWebRequest is null");
        return;
    }
    const bool bundleHandler = _assetTypeExpected == EDownloadAssetType::ASSET_BUNDLE && !doCacheDownload;
    _engineWebRequest->SetResponseKind(bundleHandler ? engine::WebResponseKind::Bundle
                                       : _assetTypeExpected == EDownloadAssetType::TEXTURE
                                           ? engine::WebResponseKind::Texture
                                           : engine::WebResponseKind::Bytes);
}

// ---------------------------------------------------------------------------------------------
// The polling object

void DownloadRequest::ensureUpdateObject() {
    // Called at the start of every attempt; a live object is reused and only renamed, so retries
    // do not pile up objects.
    const std::string name = "Download [" + fileName + "]";
    if (auto* object = _updateObject.get()) {
        object->name(name);
        return;
    }
    engine::SceneObject* object = engine::SceneObject::Create(name);
    auto* forwarder = object->AddComponent<UpdateForwarder>();
    // The object keeps a shared-owned request alive while it runs, as a running download
    // must not vanish with its caller. An object left over from an earlier attempt (destroyed
    // at the end of the frame) no longer steps the request.
    std::shared_ptr<DownloadRequest> keepAlive = weak_from_this().lock();
    engine::Ref<engine::SceneObject> self(object);
    forwarder->OnUpdateFunction = [keepAlive, request = this, self] {
        if (request->_updateObject == self.get()) request->Update();
    };
    _updateObject = object;
}

void DownloadRequest::destroyUpdateObject() {
    if (auto* object = _updateObject.get()) {
        // Destroy leaves the object in place until the end of the frame, so it may still be
        // stepped once more.
        if (engine::Application::isPlaying()) {
            engine::Destroy(object);
        } else {
            engine::DestroyImmediate(object);
        }
    }
    // Clearing the reference at once makes the old object's check in the forwarder fail and lets
    // the next attempt create its own.
    _updateObject.reset();
}

// ---------------------------------------------------------------------------------------------
// Every frame

void DownloadRequest::Update() {
    if (doVerboseDebug) {
        Log(std::string("Updating [") + ::ToString(_downloadLocation) + "] download using [" +
            ::ToString(_downloadLibraryUsed) + "]. Current status [" + ::ToString(_currentStatus) + "]");
    }
    // While a header file is being read the status is already SUCCEEDED, so the body step below is
    // skipped. If the copy proves stale, this call may start a new download, and the same frame
    // then goes on to step it.
    if (_localHeaderInfoDownload_EngineWebRequest) updateLocalHeaderDownload_EngineWebRequest();
    if (_currentStatus != DownloadStatus::DOWNLOADING) return;
    UpdateEngineWebRequestDownload();
    _onUpdateDownload.Invoke();
}

void DownloadRequest::UpdateEngineWebRequestDownload() {
    if (!_engineWebRequest) {
        _currentStatus = DownloadStatus::FAILED;
        Log("Download became null.");
        fail();
        return;
    }
    const engine::WebRequest& request = *_engineWebRequest;
    // Called once per frame, since each call adds the frame's time to the timer.
    const bool timedOut = updateTimeout(ProgressStep(request));
    const bool finished = request.isFinished();
    if (!timedOut && !finished) return;
    // A time-out takes precedence over a body that finishes in the same frame.
    if (finished && !request.hasError() && !timedOut) {
        OnBodyArrived();
    } else if (timedOut) {
        AttemptFailed("Timed out after [" + engine::Format::ToString(_requestTimeout) + "] seconds.");
    } else {
        AttemptFailed("Error [" + request.error() + "]");
    }
}

// Progress in steps of 1/100000 of the whole: a trickle too small to move it does not keep a
// stalled transfer alive.
std::int64_t DownloadRequest::ProgressStep(const engine::WebRequest& request) {
    // For example, a progress of 0.5 gives step 50000, while 0.123451 and 0.123459 both give 12345
    // and count as no progress.
    return static_cast<std::int64_t>(std::floor(static_cast<double>(request.downloadProgress()) * 100000.0));
}

bool DownloadRequest::updateTimeout(std::int64_t progress) {
    if (progress == _lastBytes) {
        // Unscaled time keeps the time-out running at real speed when the game is slowed or
        // paused.
        _timeoutTimer += engine::Time::unscaledDeltaTime();
        if (doVerboseDebug) {
            Log("Updating timeout [" + engine::Format::ToString(std::floor(_timeoutTimer * 10.0f) / 10.0f) + "/" +
                engine::Format::ToString(_requestTimeout) + "]");
        }
    } else {
        _timeoutTimer = 0.0f;
        // 100000 steps make 100 percent, so step 50000 prints as 50%.
        if (doVerboseDebug) Log("Updating progress [" + engine::Format::ToString(progress / 1000) + "%]");
    }
    _lastBytes = progress;
    // With the usual 2.5, a timer at exactly 2.5 is still accepted; a negative limit never times
    // out.
    return _requestTimeout >= 0.0f && _timeoutTimer > _requestTimeout;
}

// A body is judged before anything is written, so a rejected one never reaches the cache.
void DownloadRequest::OnBodyArrived() {
    // AttemptFailed may replace _engineWebRequest and so end this object's life, which is why each
    // call to it below is followed by a return.
    const engine::WebRequest& request = *_engineWebRequest;
    // Means that a body arrived, not that it was accepted; the checks come after.
    _hasBeenDownloaded = true;
    Log("Download complete. Response code [" + std::to_string(request.responseCode()) + "]");
    // Headers of an earlier attempt must go first, since a name keeps its first value and an old
    // date would hide the new one.
    _responseHeaders.clear();
    for (const auto& header : request.responseHeaders()) _responseHeaders.Add(header.name, header.value);

    if (_assetTypeExpected == EDownloadAssetType::ASSET_BUNDLE) {
        _assetBundleFromEngineWebRequest = request.bundle();
        // Null when the response came as raw bytes; opening them here also tests the bundle before
        // it can be cached.
        if (!_assetBundleFromEngineWebRequest) {
            std::string error;
            auto bundle = engine::ContentBundle::Open(request.bytes(), error);
            if (!bundle) {
                AttemptFailed("Error [" + error + "]");
                return;
            }
            _assetBundleFromEngineWebRequest = std::make_shared<const engine::ContentBundle>(std::move(*bundle));
        }
    }
    if (request.responseCode() == HTTP_PARTIAL_CONTENT) {
        AttemptFailed("Download had response code 206 ( partial content )");
        return;
    }
    const engine::ImageData* texture = request.texture();
    if (doFail8x8Textures && texture != nullptr && texture->width == 8 && texture->height == 8) {
        AttemptFailed("Download had 8x8 pixel texture. Assuming failed/corrupt download.");
        return;
    }
    const bool bundleHandler = request.bundle() != nullptr;
    // The body is written first, and the header file only if that worked. For local copies both
    // calls return true without writing.
    if ((!bundleHandler && !cacheDownload(request.bytes())) || !cacheHeaderInfo()) {
        // A failed cache write is not retried: the status ERROR sets it apart from a failed
        // transfer.
        _hasEncounteredFatalError = true;
        _currentStatus = DownloadStatus::ERROR;
        fail();
        return;
    }
    // Has to come before postProcessResponse, because parseDownloadTime does nothing until the
    // status is SUCCEEDED.
    _currentStatus = DownloadStatus::SUCCEEDED;
    postProcessResponse();
}

// ---------------------------------------------------------------------------------------------
// Failed attempts

void DownloadRequest::AttemptFailed(const std::string& message) {
    Log(message);
    // With maxAttempts at 3, the counter goes from 0 to 3 over three retries, so a location gets
    // four tries before the run fails there.
    if (numAttempts < maxAttempts) {
        retry();
        return;
    }
    AbortBodyRequest();
    _currentStatus = DownloadStatus::FAILED;
    fail();
}

// Shares numAttempts with transfer failures, so both draw on the same allowance. The retry reads
// the same kind of location again and creates a new polling object if success() has removed the
// old one.
void DownloadRequest::FailedExternalVarification() {
    Log("Download has failed external verification.");
    if (numAttempts < maxAttempts) {
        retry();
        return;
    }
    _currentStatus = DownloadStatus::FAILED;
    fail();
}

// Goes straight to the start methods, because download() would reset numAttempts and the retries
// would never run out.
void DownloadRequest::retry() {
    Log("Retrying download...");
    ++numAttempts;
    if (_downloadLocation == DownloadLocation::REMOTE) {
        startRemoteDownload();
    } else {
        startLocalDownload();
    }
}

// An abandoned transfer is stopped, not left to run on in the background.
void DownloadRequest::AbortBodyRequest() {
    if (_engineWebRequest && !_engineWebRequest->isFinished()) _engineWebRequest->Abort();
}

// ---------------------------------------------------------------------------------------------
// Ending

void DownloadRequest::success() {
    // Runs twice for a local copy with header reading on: the first call starts the read, and the
    // end of that read calls success() again with the flag set.
    if (doLocalHeaderInfo && !_hasCheckedForLocalHeaderInfo && _downloadLocation != DownloadLocation::REMOTE) {
        fetchLocalHeaderInfo();
        return;
    }
    // Must precede the checks below: it turns doUseCacheTimeout off when the copy has no cache
    // header, and such a copy is then accepted at any age.
    parseDownloadTime();
    // For example, a copy dated 12:00 with a span of one hour is used at 12:59 and passed over at
    // 13:00.
    if (_downloadLocation == DownloadLocation::LOCAL_STREAMING && doUseCacheTimeout && !_pIsCacheInDate()) {
        Log("Streaming assets copy was out of date. Checking persistant location");
        ClearDownload();
        // Set after ClearDownload, which resets it; otherwise download() would pick the same
        // packaged copy again.
        hasTriedStreamingAssets = true;
        download();
        return;
    }
    if (_downloadLocation == DownloadLocation::LOCAL_PERSISTANT && doUseCacheTimeout && !_pIsCacheInDate()) {
        Log("Locally cached copy was out of date. Downloading remotely");
        ClearDownload();
        // The stale file is still on disk, so without this download() would find it and come back
        // here endlessly.
        doLocalDownload = false;
        doLocalHeaderInfo = false;
        download();
        return;
    }
    // Removed before the callback, so a handler that starts the request again gets a polling
    // object that is not destroyed under it.
    destroyUpdateObject();
    onSuccessCallBack.Invoke(*this);
}

void DownloadRequest::fail() {
    // A failed packaged copy does not end the run: download() is entered once more with the flag
    // set, and no failure callback is raised for this step. Preprocessing is not repeated, since
    // ClearDownload is not called.
    if (!hasTriedStreamingAssets && _downloadLocation == DownloadLocation::LOCAL_STREAMING) {
        hasTriedStreamingAssets = true;
        download();
        return;
    }
    Log("Request failed [" + _pErrorString() + "]");
    destroyUpdateObject();
    // A run that ends in failure reads as failed, whatever copy it held on the way.
    if (_currentStatus != DownloadStatus::ERROR) _currentStatus = DownloadStatus::FAILED;
    onFailCallback.Invoke(*this);
}
