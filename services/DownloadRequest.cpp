// DownloadRequest: construction, derived names, results and the presets. The run itself is in
// DownloadRequestRun.cpp, the cache and its header files in DownloadRequestCache.cpp.

#include "services/DownloadRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "framework/NotImplementedError.h"
#include "framework/UpdateForwarder.h"

// The switches in these ToString functions have no default label, so a compiler that warns about
// unhandled enumerators can point out a new one. The return after the switch serves values outside
// the enumeration.
const char* ToString(DownloadStatus value) {
    switch (value) {
        case DownloadStatus::NOT_DOWNLOADING: return "NOT_DOWNLOADING";
        case DownloadStatus::DOWNLOADING: return "DOWNLOADING";
        case DownloadStatus::FAILED: return "FAILED";
        case DownloadStatus::SUCCEEDED: return "SUCCEEDED";
        case DownloadStatus::ERROR: return "ERROR";
    }
    return "UNKNOWN";
}

const char* ToString(DownloadLocation value) {
    switch (value) {
        case DownloadLocation::REMOTE: return "REMOTE";
        case DownloadLocation::LOCAL_PERSISTANT: return "LOCAL_PERSISTANT";
        case DownloadLocation::LOCAL_STREAMING: return "LOCAL_STREAMING";
    }
    return "UNKNOWN";
}

const char* ToString(EDownloadLibrary value) {
    switch (value) {
        case EDownloadLibrary::ENGINE: return "ENGINE";
        case EDownloadLibrary::EXTERNAL_WEB: return "EXTERNAL_WEB";
        case EDownloadLibrary::ENGINE_WEBREQUEST: return "ENGINE_WEBREQUEST";
    }
    return "UNKNOWN";
}

const char* ToString(EDownloadAssetType value) {
    switch (value) {
        case EDownloadAssetType::NONE: return "NONE";
        case EDownloadAssetType::TEXT: return "TEXT";
        case EDownloadAssetType::TEXTURE: return "TEXTURE";
        case EDownloadAssetType::ASSET_BUNDLE: return "ASSET_BUNDLE";
    }
    return "UNKNOWN";
}

namespace {
// Continues after the inserted text, so a replacement that contains `from` is not replaced again:
// "a" to "aa" turns "ba" into "baa". `from` must not be empty, since it would match at each
// position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// With the error_code overload, a path that cannot be examined counts as no file instead of
// throwing. Directories do not count either.
bool IsPlainFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and names

DownloadRequest::DownloadRequest() : DownloadRequest("DownloadRequest") {}

DownloadRequest::DownloadRequest(std::string typeName) : _typeName(std::move(typeName)) {
    _dataPath = engine::Application::persistentDataPath();
    // DeriveNames joins folder and file name without a separator, so the folder has to end in a
    // slash.
    if (_dataPath.empty() || _dataPath.back() != '/') _dataPath += '/';
    _streamingPath = engine::Application::dataPath() + std::string(engine::Url::PACKAGE_ASSETS_SEPARATOR);
}

DownloadRequest::~DownloadRequest() {
    // Only reached with a live polling object when nothing shared-owns this request: unhook it
    // so the object cannot call back into a destroyed request.
    if (auto* object = _updateObject.get()) {
        if (auto* forwarder = object->GetComponent<UpdateForwarder>()) forwarder->OnUpdateFunction = nullptr;
    }
    destroyUpdateObject();
}

void DownloadRequest::requestUrl(const std::string& url) {
    // The same URL again leaves everything as it is: the names are not rebuilt and onParseUrl is
    // not invoked.
    if (url == _rawURL) return;
    _rawURL = url;
    DeriveNames();
}

// The path is used as given. Unlike the constructor, this adds no slash, so the caller supplies
// the trailing one. A changed path rebuilds all names from the current URL.
void DownloadRequest::dataPath(const std::string& path) {
    if (path == _dataPath) return;
    _dataPath = path;
    DeriveNames();
}

void DownloadRequest::DeriveNames() {
    // Starts from the raw URL each time, so that a second run, after a change of data path, does
    // not rewrite an already rewritten URL.
    _requestURL = _rawURL;
    // Comes before the replacement and the names, so that these are built from whatever the
    // callbacks leave in _requestURL.
    _onParseUrl.Invoke(_requestURL);
    ReplaceAll(_requestURL, ASSET_BUNDLE_DEFAULT_FILETYPE, ASSET_BUNDLE_MOBILE_FILETYPE);
    fileName = GenerateFileNameFromURL(_requestURL);
    localFilePath = _dataPath + fileName;
    streamingFilePath = _streamingPath + fileName;
    // A local URL names its own file: read that, not a cached copy named after the URL.
    if (_requestURL.starts_with(engine::Url::FILE_PREFIX)) {
        localFilePath = _requestURL.substr(engine::Url::FILE_PREFIX.size());
    } else if (_requestURL.starts_with(std::string(engine::Url::PACKAGE_PREFIX) + std::string(engine::Url::FILE_PREFIX))) {
        streamingFilePath = _requestURL.substr(engine::Url::PACKAGE_PREFIX.size() + engine::Url::FILE_PREFIX.size());
    }
    // The header paths must follow the overrides above, so that the header file is looked for
    // beside the file really read.
    _persistantHeaderInfoFilePath = makeLocalHeaderFilePath(localFilePath);
    _streamingHeaderInfoFilePath = makeLocalHeaderFilePath(streamingFilePath);
    InferAssetType();
}

void DownloadRequest::InferAssetType() {
    const std::size_t dot = _requestURL.rfind('.');
    const std::size_t slash = _requestURL.rfind('/');
    // A dot counts only after the last slash: "pics.v2/cover" has no extension. Such a URL, or one
    // whose extension is not an image's, leaves the expected type as it was before.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return;
    std::string extension = _requestURL.substr(dot + 1);
    // The list is compared exactly, so "cover.PNG" is looked up as "png". The lambda takes
    // unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* image : IMAGE_FILE_EXTENSIONS) {
        if (extension == image) {
            SetAssetType(EDownloadAssetType::TEXTURE);
            return;
        }
    }
}

void DownloadRequest::SetAssetType(EDownloadAssetType type) {
    engine::Log::Info(std::string("[DownloadRequest] Asset type expected: ") + ::ToString(type));
    _assetTypeExpected = type;
}

std::string DownloadRequest::GenerateFileNameFromURL(std::string_view url) {
    std::string name(url);
    // Parts are replaced in list order, each pass working on the result of the one before, so the
    // order matters if one part contains another.
    for (const char* part : URL_FILENAME_PARTS_TO_REPLACE) ReplaceAll(name, part, URL_FILENAME_REPLACEMENT);
    return name;
}

std::string DownloadRequest::makeLocalHeaderFilePath(std::string_view path) {
    std::string result(path);
    const std::size_t dot = result.rfind('.');
    const std::size_t slash = result.rfind('/');
    // Cuts the extension only when its dot belongs to the last path component: "a.b/cover.png" and
    // "a.b/cover" both give "a.b/cover_headerInfo.txt".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
    return result + std::string(TavikEngine::DownloadHeaderFile::SUFFIX);
}

void DownloadRequest::Log(const std::string& message) const {
    if (doDebug || doVerboseDebug) engine::Log::Info("DownloadRequest: " + message);
}

// ---------------------------------------------------------------------------------------------
// IWebRequest

engine::EventToken DownloadRequest::_pOnResultAdd(std::function<void()> callback) {
    // The callback is hooked to both outcomes and is not told which one occurred. The token
    // returned is that of the success registration.
    onFailCallback.Add([callback](DownloadRequest&) { callback(); });
    return onSuccessCallBack.Add([callback](DownloadRequest&) { callback(); });
}

void DownloadRequest::_pOnResultRemove(engine::EventToken) {
    throw TavikEngine::NotImplementedError("DownloadRequest does not support removing a result callback");
}

// ---------------------------------------------------------------------------------------------
// Results

float DownloadRequest::_pDecimalProgress() const {
    return _engineWebRequest ? _engineWebRequest->downloadProgress() : 0.0f;
}

// Nothing means that no web request exists; an empty text means that it is still running or has
// failed, or that the response itself is empty.
std::optional<std::string> DownloadRequest::_pResponseString() const {
    if (!_engineWebRequest) return std::nullopt;
    if (_engineWebRequest->isFinished() && !_engineWebRequest->hasError()) return std::string(_engineWebRequest->text());
    return std::string();
}

const engine::ImageData* DownloadRequest::_pResponseTexture() const {
    return _engineWebRequest ? _engineWebRequest->texture() : nullptr;
}

std::shared_ptr<const engine::ContentBundle> DownloadRequest::_pAssetBundle() const {
    // The bundle has its own member, but it is handed out only while there is a web request.
    return _engineWebRequest ? _assetBundleFromEngineWebRequest : nullptr;
}

std::string DownloadRequest::_pErrorString() const {
    // A timeout takes precedence over the web request's own error. A negative limit switches the
    // check off, and the timer must pass the limit: with 10, a timer of 10 is still in time and
    // 10.5 is not.
    if (_requestTimeout >= 0.0f && _timeoutTimer > _requestTimeout) return "Download request timed out";
    return _engineWebRequest ? _engineWebRequest->error() : std::string();
}

// These four checks ask the file system at each call and remember nothing, so the answer can
// change while files are written or deleted.
bool DownloadRequest::hasLocalFile() const { return IsPlainFile(localFilePath); }
bool DownloadRequest::hasLocalHeaderFile() const { return IsPlainFile(_persistantHeaderInfoFilePath); }
bool DownloadRequest::hasLocalStreamingFile() const { return IsPlainFile(streamingFilePath); }
bool DownloadRequest::hasLocalStreamingHeaderFile() const { return IsPlainFile(_streamingHeaderInfoFilePath); }

std::string DownloadRequest::_pRequestURLWithFormData() const {
    if (formData.empty()) return _requestURL;
    std::string url = _requestURL + "?";
    // Keys and values are joined as they stand, without URL encoding. Fields a=1 and b without a
    // value give "?a=1&b=", after the last "&" is removed.
    for (const auto& field : formData) url += field.key + "=" + field.value.value_or("") + "&";
    url.pop_back();
    return url;
}

std::string DownloadRequest::FindFormData(std::string_view key, const std::string& defaultValue) const {
    for (const auto& field : formData) {
        // The first field with the key decides. One without a value gives an empty text, not the
        // default, which is only for a missing key.
        if (field.key == key) return field.value.value_or("");
    }
    return defaultValue;
}

// "HTTP/1.1 404 Not Found" splits into four parts, of which the second gives 404. A result of 0
// means that the line could not be read.
int DownloadRequest::parseResponseCode(std::string_view statusLine) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The "<=" keeps an empty last part, so "HTTP/1.1 200 " with its trailing space and no reason
    // text still has the three parts needed. Two spaces in a row also make an empty part, which
    // fails as a code if it comes second.
    while (start <= statusLine.size()) {
        std::size_t end = statusLine.find(' ', start);
        if (end == std::string_view::npos) end = statusLine.size();
        parts.push_back(statusLine.substr(start, end - start));
        start = end + 1;
    }
    if (parts.size() < 3) {
        Log("invalid response status: " + std::string(statusLine));
        return 0;
    }
    int code = 0;
    auto [end, error] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), code);
    // The number must fill the whole part, so "20x" is refused although from_chars reads 20 from
    // it.
    if (error != std::errc() || end != parts[1].data() + parts[1].size()) {
        Log("invalid response code: " + std::string(parts[1]));
        return 0;
    }
    return code;
}

// ---------------------------------------------------------------------------------------------
// Presets

DownloadRequest_LocalOnly::DownloadRequest_LocalOnly() : DownloadRequest("DownloadRequest_LocalOnly") {
    // The base constructor has already run, so these presets only change switches from its values.
    // Without a remote download there is nothing new to store, hence both caching switches go off
    // too.
    doRemoteDownload = false;
    doCacheDownload = false;
    doCacheHeaderInfo = false;
}

DownloadRequest_RemoteOnly::DownloadRequest_RemoteOnly() : DownloadRequest("DownloadRequest_RemoteOnly") {
    doLocalDownload = false;
    doLocalHeaderInfo = false;
    doCacheDownload = false;
    doCacheHeaderInfo = false;
}

DownloadRequest_RemoteWCaching::DownloadRequest_RemoteWCaching() : DownloadRequest("DownloadRequest_RemoteWCaching") {
    // Only the local switches are turned off here; the two caching switches keep the values they
    // have from DownloadRequest.
    doLocalDownload = false;
    doLocalHeaderInfo = false;
}
