#pragma once
// Fetches one text, texture or content bundle named by a URL, trying in turn a copy cached in
// the persistent data folder, a copy packaged with the application, and the URL itself. Remote
// bodies are cached with a header file whose "Cache-Control" and "Date" decide later whether
// the cached copy is still fresh. Every attempt is watched for progress (DEFAULT_TIMEOUT seconds
// of silence is a time-out) and retried up to maxAttempts times per location.
//
// A request is polled once a frame by a persistent scene object of its own ("Download [name]",
// an UpdateForwarder), which also keeps it alive while it runs; callers poll _pCurrentStatus()
// or subscribe to onSuccessCallBack / onFailCallback. Own requests by std::shared_ptr.
//
// Status and callbacks agree: the failure callback always leaves the status FAILED or ERROR, the
// success callback SUCCEEDED. HTTP statuses of 400 or more are failed attempts. A body that is
// rejected (206, an 8 by 8 texture when refused, a bundle that does not open) is never cached.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "services/DownloadHeaders.h"
#include "services/FormDataEntry.h"
#include "services/IWebRequest.h"

enum class DownloadStatus : std::int32_t { NOT_DOWNLOADING = 0, DOWNLOADING = 1, FAILED = 2, SUCCEEDED = 3, ERROR = 4 };
/// Where the copy being read comes from: the URL, the persistent cache, or the package.
enum class DownloadLocation : std::int32_t { REMOTE = 0, LOCAL_PERSISTANT = 1, LOCAL_STREAMING = 2 };
/// The transport; every request uses ENGINE_WEBREQUEST, the other members are names only.
enum class EDownloadLibrary : std::int32_t { ENGINE = 0, EXTERNAL_WEB = 1, ENGINE_WEBREQUEST = 2 };
enum class EDownloadAssetType : std::int32_t { NONE = 0, TEXT = 1, TEXTURE = 2, ASSET_BUNDLE = 3 };

/// Member names, as the log lines print them ("ASSET_BUNDLE").
const char* ToString(DownloadStatus value);
const char* ToString(DownloadLocation value);
const char* ToString(EDownloadLibrary value);
const char* ToString(EDownloadAssetType value);

class DownloadRequest : public IWebRequest, public std::enable_shared_from_this<DownloadRequest> {
public:
    /// Rewrites the URL text in place.
    using DOnParseUrl = std::function<void(std::string& url)>;

    static constexpr char RETURN = '\r';
    static constexpr char NEW_L = '\n';
    static constexpr char TAB = '\t';
    static constexpr char QUOTE = '"';
    static constexpr const char* NEW_LINE = "\r\n";
    static constexpr const char* DATE_KEY = "DATE";
    static constexpr const char* CACHE_CONTROL_KEY = "CACHE-CONTROL";
    static constexpr const char* MAX_AGE_KEY = "max-age";
    static constexpr const char* ASSET_BUNDLE_DEFAULT_FILETYPE = ".engine3d";
    static constexpr const char* ASSET_BUNDLE_MOBILE_FILETYPE = ".assetbundle";
    static constexpr std::int32_t MAX_RETRYS = 3;
    static constexpr float DEFAULT_TIMEOUT = 2.5f;
    static constexpr std::array<const char*, 6> URL_FILENAME_PARTS_TO_REPLACE = {"://", ".", "/", "?", "&", "="};
    static constexpr const char* URL_FILENAME_REPLACEMENT = "_";
    static constexpr std::array<const char*, 10> IMAGE_FILE_EXTENSIONS = {"png", "jpeg", "jpg", "bmp", "gif",
                                                                           "tiff", "ppm", "pgm", "pbm", "pnm"};

    /// Defaults as documented per field; the cache folder is the persistent data folder.
    DownloadRequest();
    ~DownloadRequest() override;
    DownloadRequest(const DownloadRequest&) = delete;
    DownloadRequest& operator=(const DownloadRequest&) = delete;

    // ---- Settings and derived names (set before sending) ----

    /// Cache file name made from the request URL (no "/" or "." in it, so it stays in the folder).
    std::string fileName;
    /// Display name used in log lines.
    std::string requestName;
    /// Cache folder + fileName; for a local-file URL, the file that URL names.
    std::string localFilePath;
    /// Package asset folder + fileName; for a packaged-file URL, the entry that URL names.
    std::string streamingFilePath;
    /// Form fields; non-empty makes the remote request a form post.
    std::vector<FormDataEntry> formData;
    /// Raw body; non-empty (and no form fields) makes the remote request a JSON post.
    std::string _postData;
    /// Request headers sent with every remote request, in this order.
    std::vector<std::pair<std::string, std::string>> formHeaders;
    bool doDebug = false;
    /// Adds per-frame log lines.
    bool doVerboseDebug = false;
    /// Longest time without progress in seconds [Usual: 2.5]; negative disables the time-out.
    float _requestTimeout = DEFAULT_TIMEOUT;
    /// The body request of the current attempt.
    std::shared_ptr<engine::WebRequest> _engineWebRequest;
    /// The request reading a header file.
    std::shared_ptr<engine::WebRequest> _localHeaderInfoDownload_EngineWebRequest;
    bool doRemoteDownload = true;     ///< The URL may be fetched.
    bool doLocalDownload = true;      ///< Local copies may be read.
    bool doLocalHeaderInfo = true;    ///< A local copy's header file is read before it is accepted.
    bool doCacheDownload = true;      ///< A remote body is written to the cache.
    bool doCacheHeaderInfo = true;    ///< Remote response headers are written to the header file.
    bool doUseCacheTimeout = true;    ///< Local copies are checked for freshness.
    bool doFail8x8Textures = false;   ///< An 8 by 8 pixel texture counts as a failed download.
    std::int32_t downloadSize = 0;    ///< Declared; not used by the request.
    std::int32_t numAttempts = 0;     ///< Retries made at the current location.
    std::int32_t maxAttempts = MAX_RETRYS;  ///< Retries allowed after the first try.
    /// Raised on success, with the status SUCCEEDED.
    engine::Event<DownloadRequest&> onSuccessCallBack;
    /// Raised on failure, with the status FAILED or ERROR.
    engine::Event<DownloadRequest&> onFailCallback;
    /// The packaged copy was tried (or passed over).
    bool hasTriedStreamingAssets = false;

    /// URL rewrite hook, called whenever names are derived.
    engine::Event<std::string&>& _pOnParseUrl() { return _onParseUrl; }
    /// Raised every frame while downloading.
    engine::Event<>& _pOnUpdateDownload() { return _onUpdateDownload; }

    /// The derived request URL.
    [[nodiscard]] const std::string& requestUrl() const { return _requestURL; }
    /// Stores a URL different from the raw one and derives every name again.
    void requestUrl(const std::string& url);
    /// The cache folder (ends in "/").
    [[nodiscard]] const std::string& dataPath() const { return _dataPath; }
    void dataPath(const std::string& path);
    /// Logs "[DownloadRequest] Asset type expected: " + the member name, and stores it.
    void SetAssetType(EDownloadAssetType type);

    // ---- Running ----

    /// Starts or restarts the request.
    void download();
    /// Removes the polling object and clears the per-run flags (not the header-read flag).
    void ClearDownload();
    /// Ends the run well (after the header file and freshness checks).
    void success();
    /// Ends the run badly, or moves on from the packaged copy.
    void fail();
    /// For derived classes whose preProcessRequest finishes later.
    void onPreProcessComplete();
    /// For derived classes whose postProcessResponse finishes later.
    void onPostProcessComplete();
    /// For a caller that checked the content and rejects it: retries, else fails.
    void FailedExternalVarification();
    /// The request's per-frame step, called by its polling object.
    void Update();
    /// Re-attaches the response handler to the current body request (before it is sent).
    void CreateDownloadHandler();

    // ---- IWebRequest ----
    void Send() override { download(); }
    /// Runs `callback` on success and on failure.
    engine::EventToken _pOnResultAdd(std::function<void()> callback) override;
    /// Not supported: raises TavikEngine::NotImplementedError.
    void _pOnResultRemove(engine::EventToken token) override;
    [[nodiscard]] std::string ToString() const override { return _typeName; }

    // ---- Results ----
    [[nodiscard]] DownloadStatus _pCurrentStatus() const { return _currentStatus; }
    [[nodiscard]] DownloadLocation _pDownloadLocation() const { return _downloadLocation; }
    [[nodiscard]] bool _pHasBeenDownloaded() const { return _hasBeenDownloaded; }
    [[nodiscard]] bool _pHasEncounteredFatalError() const { return _hasEncounteredFatalError; }
    /// A body request exists.
    [[nodiscard]] bool _pHasResponse() const { return _engineWebRequest != nullptr; }
    /// The body request's download progress in [0, 1]; 0 without one.
    [[nodiscard]] float _pDecimalProgress() const;
    /// No request: nothing; a finished request without error: its text; otherwise empty text.
    [[nodiscard]] std::optional<std::string> _pResponseString() const;
    /// The texture of a finished texture request, else null.
    [[nodiscard]] const engine::ImageData* _pResponseTexture() const;
    /// The bundle built from the response while a body request exists, else null.
    [[nodiscard]] std::shared_ptr<const engine::ContentBundle> _pAssetBundle() const;
    /// "Download request timed out" after a time-out, else the body request's error (or empty).
    [[nodiscard]] std::string _pErrorString() const;
    /// When the copy was produced (its "Date" header, else when it was judged).
    [[nodiscard]] engine::DateTime _pDownloadDate();
    /// How long the copy stays fresh (from "Cache-Control"); zero without that header.
    [[nodiscard]] engine::TimeSpan _pCacheTimeout();
    /// The copy is fresh: a positive span that has not run out.
    [[nodiscard]] bool _pIsCacheInDate();
    /// The response headers, merged with a header file's entries (a name keeps its first value).
    [[nodiscard]] const TavikEngine::DownloadHeaders& _pResponseHeaders() const { return _responseHeaders; }
    [[nodiscard]] bool hasLocalFile() const;
    [[nodiscard]] bool hasLocalHeaderFile() const;
    /// Packaged paths live inside the package, so these are false unless the path is a plain file.
    [[nodiscard]] bool hasLocalStreamingFile() const;
    [[nodiscard]] bool hasLocalStreamingHeaderFile() const;
    /// The request URL, then "?" and "key=value" pairs joined by "&" (not escaped).
    [[nodiscard]] std::string _pRequestURLWithFormData() const;
    /// The value of the first form field keyed `key`, else `defaultValue`.
    [[nodiscard]] std::string FindFormData(std::string_view key, const std::string& defaultValue) const;
    /// The code of an HTTP status line; 0 (logged) when it does not read.
    int parseResponseCode(std::string_view statusLine);

    /// The URL with "://", ".", "/", "?", "&" and "=" replaced by "_", in that order.
    [[nodiscard]] static std::string GenerateFileNameFromURL(std::string_view url);
    /// The header file of a copy: the path cut before an extension of its last part, + "_headerInfo.txt".
    [[nodiscard]] static std::string makeLocalHeaderFilePath(std::string_view path);

protected:
    /// Presets pass their class name (the request's text form).
    explicit DownloadRequest(std::string typeName);
    /// Runs before the first attempt; by default marks itself done and calls download.
    virtual void preProcessRequest();
    /// Runs after a body passed its checks; by default calls success.
    virtual void postProcessResponse();
    /// Writes "DownloadRequest: " + message when doDebug or doVerboseDebug is set.
    void Log(const std::string& message) const;

private:
    void DeriveNames();
    void InferAssetType();
    void startLocalDownload();
    void startRemoteDownload();
    void ensureUpdateObject();
    void destroyUpdateObject();
    void UpdateEngineWebRequestDownload();
    void OnBodyArrived();
    void AttemptFailed(const std::string& message);
    void retry();
    void AbortBodyRequest();
    static std::int64_t ProgressStep(const engine::WebRequest& request);
    bool updateTimeout(std::int64_t progress);
    bool cacheDownload(const std::vector<std::uint8_t>& bytes);
    bool cacheHeaderInfo();
    bool WriteCacheFile(const std::string& path, std::string_view content, std::string& error);
    void fetchLocalHeaderInfo();
    void updateLocalHeaderDownload_EngineWebRequest();
    void EndHeaderRead(bool read);
    void parseDownloadTime();
    [[nodiscard]] std::shared_ptr<engine::WebRequest> SendPlainRequest(const std::string& url, EDownloadAssetType type,
                                                                       bool caching) const;

    std::string _typeName;
    engine::Event<std::string&> _onParseUrl;
    engine::Event<> _onUpdateDownload;
    DownloadLocation _downloadLocation = DownloadLocation::REMOTE;
    TavikEngine::DownloadHeaders _responseHeaders;
    engine::Ref<engine::SceneObject> _updateObject;
    engine::DateTime _downloadTime;
    engine::TimeSpan _cacheTimeout;
    std::string _dataPath;
    std::string _streamingPath;
    std::string _rawURL;
    std::string _requestURL;
    std::string _persistantHeaderInfoFilePath;
    std::string _streamingHeaderInfoFilePath;
    std::int64_t _lastBytes = 0;  // progress step at the last look: a new step resets the time-out
    float _timeoutTimer = 0.0f;
    bool _hasBeenDownloaded = false;
    bool _hasEncounteredFatalError = false;
    bool _hasPreprocessed = false;
    bool _hasCheckedForLocalHeaderInfo = false;
    bool _hasDLDateBeenSet = false;
    bool _hasCacheTimeoutBeenSet = false;
    DownloadStatus _currentStatus = DownloadStatus::NOT_DOWNLOADING;
    EDownloadLibrary _downloadLibrary = EDownloadLibrary::ENGINE_WEBREQUEST;
    EDownloadLibrary _downloadLibraryUsed = EDownloadLibrary::ENGINE_WEBREQUEST;
    EDownloadAssetType _assetTypeExpected = EDownloadAssetType::NONE;
    std::shared_ptr<const engine::ContentBundle> _assetBundleFromEngineWebRequest;
};

/// Local copies only (scene bundles are loaded with it).
class DownloadRequest_LocalOnly : public DownloadRequest {
public:
    DownloadRequest_LocalOnly();
};

/// Always the URL, nothing cached.
class DownloadRequest_RemoteOnly : public DownloadRequest {
public:
    DownloadRequest_RemoteOnly();
};

/// Always the URL, and the body and headers cached.
class DownloadRequest_RemoteWCaching : public DownloadRequest {
public:
    DownloadRequest_RemoteWCaching();
};
