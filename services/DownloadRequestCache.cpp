// DownloadRequest: the cache files (body and "_headerInfo.txt"), reading a copy's header file,
// and the freshness of a copy.

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "services/DownloadCacheControl.h"
#include "framework/FileHelper.h"
#include "services/DownloadRequest.h"

namespace {
// Writes through a temporary file and renames it, so a crash mid-write never leaves a cut copy
// that a later run would take for a whole one.
bool WriteWhole(const std::string& path, std::string_view content, std::string& error) {
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
        file.close();
        if (!file) {
            error = "could not write " + temporary;
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing the cache

bool DownloadRequest::cacheDownload(const std::vector<std::uint8_t>& bytes) {
    if (_downloadLocation != DownloadLocation::REMOTE || !doCacheDownload) return true;
    Log("Download complete. Writing download to file [" + localFilePath + "]");
    std::string error;
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (WriteCacheFile(localFilePath, body, error)) return true;
    if (!error.empty()) engine::Log::Error("Failed to write download [" + requestName + "] to file! Error [" + error + "]");
    return false;
}

bool DownloadRequest::cacheHeaderInfo() {
    if (_downloadLocation != DownloadLocation::REMOTE || !doCacheHeaderInfo) return true;
    const std::string text = TavikEngine::DownloadHeaderFile::Write(_responseHeaders);
    Log("Header info save location [" + _persistantHeaderInfoFilePath + "]");
    std::string error;
    if (WriteCacheFile(_persistantHeaderInfoFilePath, text, error)) return true;
    if (!error.empty()) engine::Log::Error("Failed to write header info to file! Error [" + error + "]");
    // A body without its header file would be taken as fresh forever: drop it too.
    std::error_code ignored;
    if (doCacheDownload) std::filesystem::remove(localFilePath, ignored);
    return false;
}

// False with `error` empty when the folder could not be made (already logged), else with the
// write's error.
bool DownloadRequest::WriteCacheFile(const std::string& path, std::string_view content, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code code;
    if (!folder.empty() && !std::filesystem::is_directory(folder, code)) {
        Log("Directory [" + folder.string() + "] did not exist, attempting to Create.");
        std::filesystem::create_directories(folder, code);
        if (code) {
            engine::Log::Error("Failed to Create directory, EXEPTION: " + folder.string() + ": " + code.message());
            return false;
        }
    }
    return WriteWhole(path, content, error);
}

// ---------------------------------------------------------------------------------------------
// Reading a copy's header file

void DownloadRequest::fetchLocalHeaderInfo() {
    _hasCheckedForLocalHeaderInfo = true;
    _lastBytes = 0;
    _timeoutTimer = 0.0f;
    ensureUpdateObject();
    const std::string url = _downloadLocation == DownloadLocation::LOCAL_STREAMING
                                ? std::string(engine::Url::PACKAGE_PREFIX) + FileHelper::AddLocalFileUrlScheme(_streamingHeaderInfoFilePath)
                                : FileHelper::AddLocalFileUrlScheme(_persistantHeaderInfoFilePath);
    Log("Fetching local header info from [" + url + "]");
    _localHeaderInfoDownload_EngineWebRequest = SendPlainRequest(url, EDownloadAssetType::NONE, false);
}

void DownloadRequest::updateLocalHeaderDownload_EngineWebRequest() {
    const engine::WebRequest& request = *_localHeaderInfoDownload_EngineWebRequest;
    if (request.hasError()) {
        Log("local header file download failed. Error [" + request.error() + "]");
        EndHeaderRead(false);
        return;
    }
    if (!request.isFinished()) {
        if (updateTimeout(ProgressStep(request))) {
            Log("local header file download failed. Timed out.");
            EndHeaderRead(false);
        }
        return;
    }
    const std::string_view text = request.text();
    if (text.empty()) {
        Log("local header file download succeeded but was empty!");
        EndHeaderRead(false);
        return;
    }
    Log("Local header file downloaded. [" + TavikEngine::DownloadHeaderFile::Stripped(text) + "]");
    TavikEngine::DownloadHeaderFile::Read(text, _responseHeaders);
    EndHeaderRead(true);
}

// A missing or unreadable header file is no error: the copy is judged on the headers it has.
void DownloadRequest::EndHeaderRead(bool) {
    if (!_localHeaderInfoDownload_EngineWebRequest->isFinished()) _localHeaderInfoDownload_EngineWebRequest->Abort();
    _localHeaderInfoDownload_EngineWebRequest.reset();
    destroyUpdateObject();
    success();
}

// ---------------------------------------------------------------------------------------------
// Freshness

void DownloadRequest::parseDownloadTime() {
    if (_currentStatus != DownloadStatus::SUCCEEDED) return;
    if (!_hasDLDateBeenSet) {
        _downloadTime = engine::DateTime::Now();
        if (const std::string* date = _responseHeaders.Find(DATE_KEY)) {
            // Invariant forms (RFC 1123 included); a zone such as GMT converts to local time.
            if (auto parsed = engine::DateTime::Parse(*date)) {
                _downloadTime = parsed->Kind() == engine::DateTimeKind::Utc ? parsed->ToLocalTime() : *parsed;
            }
        }
        _hasDLDateBeenSet = true;
    }
    if (!_hasCacheTimeoutBeenSet) {
        if (const std::string* cacheControl = _responseHeaders.Find(CACHE_CONTROL_KEY)) {
            _cacheTimeout = engine::TimeSpan::FromSeconds(TavikEngine::DownloadCacheControl::TimeoutSeconds(*cacheControl));
        } else {
            _cacheTimeout = engine::TimeSpan::Zero();
            doUseCacheTimeout = false;  // without the header a copy is never judged out of date
        }
        _hasCacheTimeoutBeenSet = true;
    }
}

engine::DateTime DownloadRequest::_pDownloadDate() {
    parseDownloadTime();
    return _downloadTime;
}

engine::TimeSpan DownloadRequest::_pCacheTimeout() {
    parseDownloadTime();
    return _cacheTimeout;
}

bool DownloadRequest::_pIsCacheInDate() {
    parseDownloadTime();
    return _cacheTimeout > engine::TimeSpan::Zero() && engine::DateTime::Now() < _downloadTime + _cacheTimeout;
}
