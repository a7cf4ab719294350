/*
 * Runs HTTP transfers and local file reads from the frame loop. Send puts a request in the live
 * list, then queues a local read or hands a curl handle to the shared multi handle; UpdateAll
 * moves both forward. Success and failure alike end in Finish, which releases the transfer and
 * moves the request from live to finishing, where RaiseCompletions picks it up. The lists hold raw
 * pointers, so the destructor must take the request out of them. They are shared without locks, so
 * requests must be used from one thread.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/Url.h"

namespace engine {

namespace {
// Only called once a transfer exists, so the library is loaded.
const CurlLibrary& Curl() { return *CurlLibrary::Get(); }
}  // namespace

namespace {
constexpr long MAX_REDIRECTS = 8;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// The length 3 is given because a view built from the bare literal would stop at its NUL and miss
// it.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

void Erase(std::vector<WebRequest*>& list, WebRequest* request) { std::erase(list, request); }
}  // namespace

// The one set of requests in flight, stepped by UpdateAll. Lives for the whole run (never
// destroyed, so no request can outlive it at exit).
struct WebRequestSystem {
    CURLM* multi = nullptr;
    std::vector<WebRequest*> live;        // sent and not yet finished
    std::vector<WebRequest*> localReads;  // local URLs waiting to be read
    std::vector<WebRequest*> finishing;   // finished; completion not yet raised
    std::vector<WebRequest*> scratch;     // reused every frame so the step does not allocate
    bool hooked = false;                  // UpdateAll runs in the frame's Services phase

    void EnsureFrameHook() {
        if (hooked) return;
        hooked = true;
        Runtime::AddHook(FramePhase::Services, HookOrder::WebRequests, &WebRequest::UpdateAll);
    }

    static WebRequestSystem& Get() {
        static auto* system = new WebRequestSystem();
        return *system;
    }

    CURLM* Multi() {
        if (multi == nullptr) {
            Curl().global_init(CURL_GLOBAL_DEFAULT);
            multi = Curl().multi_init();
        }
        return multi;
    }

    // Curl takes a return value other than the byte count it passed as a write error and ends the
    // transfer.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto* request = static_cast<WebRequest*>(self);
        request->_body.insert(request->_body.end(), data, data + size * count);
        return size * count;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        static_cast<WebRequest*>(self)->ReadHeaderLine(std::string_view(data, size * count));
        return size * count;
    }

    // Curl also calls this when nothing has moved. A changed byte count alone refreshes the
    // progress time, so a stalled transfer lets secondsSinceProgress grow. Returning 0 lets the
    // transfer go on.
    static int OnProgress(void* self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow) {
        auto* request = static_cast<WebRequest*>(self);
        const auto down = static_cast<std::uint64_t>(std::max<curl_off_t>(downNow, 0));
        const auto up = static_cast<std::uint64_t>(std::max<curl_off_t>(upNow, 0));
        if (down != request->_downloadedNow || up != request->_uploadedNow) request->MarkProgress();
        request->_downloadTotal = static_cast<std::uint64_t>(std::max<curl_off_t>(downTotal, 0));
        request->_uploadTotal = static_cast<std::uint64_t>(std::max<curl_off_t>(upTotal, 0));
        request->_downloadedNow = down;
        request->_uploadedNow = up;
        return 0;
    }

    void ReadLocalFiles() {
        scratch.swap(localReads);
        localReads.clear();
        for (WebRequest* request : scratch) {
            request->_waitingForLocalRead = false;
            request->ReadLocalFile();
        }
        scratch.clear();
    }

    void StepTransfers() {
        if (multi == nullptr) return;
        int running = 0;
        Curl().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            char* self = nullptr;
            Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &self);
            // The result is read from message before FinishTransfer runs, because removing the
            // handle from the multi handle invalidates the message.
            reinterpret_cast<WebRequest*>(self)->FinishTransfer(static_cast<int>(message->data.result));
        }
    }

    // Callbacks may send, abort or drop requests; entries of dropped ones read as null.
    void RaiseCompletions() {
        // Uses an index and re-reads size() because a callback can append to finishing, which may
        // move the vector; a request added that way is completed in this same pass.
        for (std::size_t i = 0; i < finishing.size(); ++i) {
            WebRequest* request = finishing[i];
            if (request == nullptr) continue;
            // The slot is emptied and a shared reference taken before Complete, so a callback that
            // drops the last outside owner does not destroy the request while it is still running.
            finishing[i] = nullptr;
            std::shared_ptr<WebRequest> keepAlive = request->weak_from_this().lock();
            request->SetProgress(request->downloadProgress());
            request->Complete();
        }
        finishing.clear();
    }

    // Ends the live requests as aborted without going through Fail, so their completions are not
    // raised. It walks a copy because Detach erases from live.
    void Reset() {
        scratch = live;
        for (WebRequest* request : scratch) {
            request->_result = WebRequestResult::Aborted;
            request->_error = "Request aborted";
            request->Detach();
        }
        scratch.clear();
        live.clear();
        localReads.clear();
        finishing.clear();
        hooked = false;  // the runtime drops its hooks on the same reset
    }
};

namespace {
const bool s_registered = Statics::Register([] { WebRequestSystem::Get().Reset(); });
}  // namespace

// ---------------------------------------------------------------------------------------------
// Creating and sending

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // make_shared gives weak_from_this an owner to find, which RaiseCompletions needs to keep the
    // request alive.
    return std::make_shared<WebRequest>(Private{}, "GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, std::span<const WebFormField> fields) {
    std::string body;
    for (const auto& field : fields) {
        // Each pair adds at least "=", so an empty body marks the first field. Fields a = 1 and "b
        // c" = "x&y" give "a=1&b%20c=x%26y".
        if (!body.empty()) body += '&';
        body += Url::Escape(field.name) + '=' + Url::Escape(field.value);
    }
    return PostRaw(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(Private{}, "POST", std::move(url));
    request->_uploadBody = std::move(body);
    request->_contentType = std::move(contentType);
    request->_hasBody = true;
    return request;
}

WebRequest::WebRequest(Private, std::string method, std::string url) : _method(std::move(method)), _url(std::move(url)) {}

WebRequest::~WebRequest() {
    Detach();
    // Detach does not touch finishing. The entry is nulled instead of erased because
    // RaiseCompletions may be walking the list by index and would skip one.
    std::replace(WebRequestSystem::Get().finishing.begin(), WebRequestSystem::Get().finishing.end(), this,
                 static_cast<WebRequest*>(nullptr));
}

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (_sent) {
        Log::Error("WebRequest: header [" + name + "] set after Send on [" + _url + "]");
        return false;
    }
    // A line break would end the header early and let the rest pass as further headers; a colon in
    // the name would move the split between name and value.
    if (name.empty() || HasLineBreakOrNul(name) || HasLineBreakOrNul(value) || name.find(':') != std::string::npos) {
        Log::Error("WebRequest: refused request header [" + name + "]: invalid characters");
        return false;
    }
    _requestHeaders.push_back({std::move(name), std::move(value)});
    return true;
}

void WebRequest::SetResponseKind(WebResponseKind kind) {
    if (_sent) {
        Log::Error("WebRequest: response kind set after Send on [" + _url + "]");
        return;
    }
    _responseKind = kind;
}

// True means the request was accepted, not that it started: when StartTransfer fails, that outcome
// arrives through the completion, like any other. A second call returns false and changes nothing.
bool WebRequest::Send() {
    if (_sent) return false;
    _sent = true;
    MarkProgress();
    auto& system = WebRequestSystem::Get();
    system.EnsureFrameHook();
    // Listed before the transfer starts, because a failure inside StartTransfer already runs
    // Finish, which takes the request out again.
    system.live.push_back(this);
    if (Url::IsLocal(_url)) {
        _waitingForLocalRead = true;
        system.localReads.push_back(this);
        return true;
    }
    StartTransfer();
    return true;
}

bool WebRequest::StartTransfer() {
    if (CurlLibrary::Get() == nullptr) {
        Fail(WebRequestResult::ConnectionError, "No HTTP library for [" + _url + "]");
        return false;
    }
    CURL* curl = Curl().easy_init();
    _curl = curl;
    if (curl == nullptr) {
        Fail(WebRequestResult::ConnectionError, "Could not create a transfer for [" + _url + "]");
        return false;
    }
    Curl().easy_setopt(curl, CURLOPT_URL, _url.c_str());
    // Curl keeps this pointer and the error buffer's address until the handle is cleaned up, so
    // the request must outlive the handle; the destructor releases it through Detach.
    Curl().easy_setopt(curl, CURLOPT_PRIVATE, this);
    Curl().easy_setopt(curl, CURLOPT_ERRORBUFFER, _curlError);
    Curl().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Only the web: a server must not redirect us to a local file or any other protocol.
    Curl().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // A certificate from an unknown authority, or one naming another host, ends the transfer with
    // a curl error.
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequestSystem::OnBody);
    Curl().easy_setopt(curl, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WebRequestSystem::OnHeader);
    Curl().easy_setopt(curl, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequestSystem::OnProgress);
    Curl().easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    Curl().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (_hasBody) {
        Curl().easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain NUL bytes. Curl does not copy the POSTFIELDS
        // data, so _uploadBody must stay unchanged until the handle is released.
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_uploadBody.size()));
        Curl().easy_setopt(curl, CURLOPT_POSTFIELDS, _uploadBody.data());
    }

    bool ownContentType = false;
    for (const auto& header : _requestHeaders) {
        ownContentType = ownContentType || EqualsIgnoringCase(header.name, "Content-Type");
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        // slist_append copies the text, so line can go out of scope, but the list itself must live
        // as long as the transfer.
        _headerList = Curl().slist_append(_headerList, line.c_str());
    }
    if (_hasBody && !ownContentType) {
        // Curl adds a form content type to a POST by default; a bare "Content-Type:" removes that
        // header when no type was given.
        std::string line = _contentType.empty() ? "Content-Type:" : "Content-Type: " + _contentType;
        _headerList = Curl().slist_append(_headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip before large bodies.
    _headerList = Curl().slist_append(_headerList, "Expect:");
    Curl().easy_setopt(curl, CURLOPT_HTTPHEADER, _headerList);

    if (Curl().multi_add_handle(WebRequestSystem::Get().Multi(), curl) != CURLM_OK) {
        // _inTransfer is still false here, so ReleaseTransfer frees the handle without removing it
        // from the multi handle.
        Fail(WebRequestResult::ConnectionError, "Could not start the transfer for [" + _url + "]");
        return false;
    }
    _inTransfer = true;
    return true;
}

// The completion is still raised for an aborted request, by UpdateAll and not inside this call.
void WebRequest::Abort() {
    if (!_sent || isFinished()) return;
    Fail(WebRequestResult::Aborted, "Request aborted");
}

// Requests that end in the first two steps have left live, so the loop updates the running ones
// alone, and RaiseCompletions reports the ended ones within the same call.
void WebRequest::UpdateAll() {
    auto& system = WebRequestSystem::Get();
    system.ReadLocalFiles();
    system.StepTransfers();
    for (WebRequest* request : system.live) request->SetProgress(request->downloadProgress());
    system.RaiseCompletions();
}

std::size_t WebRequest::ActiveCount() { return WebRequestSystem::Get().live.size(); }

// ---------------------------------------------------------------------------------------------
// Receiving

void WebRequest::ReadHeaderLine(std::string_view line) {
    line = Trim(line);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim 1xx) replaces the headers so far.
        _responseHeaders.clear();
        // In "HTTP/1.1 404 Not Found" the spaces at 8 and 12 leave "Not Found" as the reason;
        // "HTTP/2 404" has no second space and gives an empty one.
        std::size_t codeStart = line.find(' ');
        std::size_t reasonStart = codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
        _statusReason = reasonStart == std::string_view::npos ? std::string() : std::string(Trim(line.substr(reasonStart)));
        return;
    }
    if (line.empty()) return;
    if ((line.front() == ' ' || line.front() == '\t') && !_responseHeaders.empty()) {
        _responseHeaders.back().value += ' ';
        _responseHeaders.back().value += Trim(line);
        return;
    }
    // Splits at the first colon, so a value such as a URL keeps its own. Repeated names are stored
    // as separate entries.
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return;
    _responseHeaders.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
}

void WebRequest::ReadLocalFile() {
    std::string error;
    auto path = Url::LocalPath(_url, error);
    if (!path) {
        Fail(WebRequestResult::ConnectionError, error);
        return;
    }
    std::error_code code;
    if (!std::filesystem::is_regular_file(*path, code)) {
        Fail(WebRequestResult::ConnectionError, "Cannot read local file [" + *path + "]: no such file");
        return;
    }
    std::ifstream file(*path, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so the position is its size, or -1 if the open failed. An
    // empty file succeeds with an empty body; a short read sets the fail state tested below.
    const auto size = static_cast<std::streamoff>(file.tellg());
    _body.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(_body.data()), static_cast<std::streamsize>(_body.size()));
    if (!file || size < 0) {
        _body.clear();
        Fail(WebRequestResult::ConnectionError, "Cannot read local file [" + *path + "]");
        return;
    }
    _downloadTotal = _downloadedNow = _body.size();
    MarkProgress();
    TakeBody();
}

void WebRequest::FinishTransfer(int curlCode) {
    // Read before anything below reaches Finish, which destroys the easy handle.
    Curl().easy_getinfo(static_cast<CURL*>(_curl), CURLINFO_RESPONSE_CODE, &_responseCode);
    const auto code = static_cast<CURLcode>(curlCode);
    if (code != CURLE_OK) {
        Fail(WebRequestResult::ConnectionError, _curlError[0] != '\0' ? _curlError : Curl().easy_strerror(code));
        return;
    }
    // To curl a 404 is a completed transfer, so the status is tested here. The error reads "HTTP
    // 404 Not Found", or "HTTP 404" without a reason, and the received bytes stay in _body.
    if (_responseCode >= 400) {
        std::string text = "HTTP " + std::to_string(_responseCode);
        if (!_statusReason.empty()) text += " " + _statusReason;
        Fail(WebRequestResult::ProtocolError, std::move(text));
        return;
    }
    TakeBody();
}

// Shared end of local reads and transfers. Decoding runs inside UpdateAll, so a large image or
// bundle takes its time from the frame.
void WebRequest::TakeBody() {
    std::string error;
    if (_responseKind == WebResponseKind::Texture) {
        auto image = DecodeImage(_body, error);
        if (!image) {
            Fail(WebRequestResult::DataProcessingError, error);
            return;
        }
        _texture = std::make_unique<ImageData>(std::move(*image));
    } else if (_responseKind == WebResponseKind::Bundle) {
        auto bundle = ContentBundle::Open(_body, error);
        if (!bundle) {
            Fail(WebRequestResult::DataProcessingError, error);
            return;
        }
        _bundle = std::make_shared<const ContentBundle>(std::move(*bundle));
    }
    _result = WebRequestResult::Success;
    Finish();
}

// ---------------------------------------------------------------------------------------------
// Ending

void WebRequest::Fail(WebRequestResult result, std::string error) {
    _result = result;
    _error = std::move(error);
    Finish();
}

// Leaves the completion to RaiseCompletions, so callbacks do not run in the middle of Send, Abort
// or the loop over curl's messages.
void WebRequest::Finish() {
    Detach();
    WebRequestSystem::Get().finishing.push_back(this);
}

// May run again on a request already detached, as when the destructor follows Finish: the handles
// are null by then and the erases find nothing.
void WebRequest::Detach() {
    auto& system = WebRequestSystem::Get();
    ReleaseTransfer();
    if (_waitingForLocalRead) {
        _waitingForLocalRead = false;
        Erase(system.localReads, this);
    }
    Erase(system.live, this);
}

void WebRequest::ReleaseTransfer() {
    if (_inTransfer) {
        // Curl wants the easy handle out of the multi handle before cleanup, and the header list
        // kept until the handle no longer uses it, hence this order.
        Curl().multi_remove_handle(WebRequestSystem::Get().multi, static_cast<CURL*>(_curl));
        _inTransfer = false;
    }
    if (_curl != nullptr) {
        Curl().easy_cleanup(static_cast<CURL*>(_curl));
        _curl = nullptr;
    }
    if (_headerList != nullptr) {
        Curl().slist_free_all(_headerList);
        _headerList = nullptr;
    }
}

void WebRequest::MarkProgress() { _lastProgress = std::chrono::steady_clock::now(); }

// ---------------------------------------------------------------------------------------------
// Reading results

float WebRequest::downloadProgress() const {
    // Covers responses whose total stayed unknown, which would otherwise end at 0.
    if (_result == WebRequestResult::Success) return 1.0f;
    if (_downloadTotal == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(_downloadedNow) / static_cast<double>(_downloadTotal)));
}

float WebRequest::uploadProgress() const {
    if (!_sent) return 0.0f;
    // Without a body there is nothing to upload, so this counts as complete once Send was called.
    if (!_hasBody || _result == WebRequestResult::Success) return 1.0f;
    if (_uploadTotal == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(_uploadedNow) / static_cast<double>(_uploadTotal)));
}

double WebRequest::secondsSinceProgress() const {
    if (!_sent) return 0.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _lastProgress).count();
}

// Returns the first match. The pointer refers into _responseHeaders and becomes invalid when a new
// status line clears the list.
const std::string* WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& header : _responseHeaders) {
        if (EqualsIgnoringCase(header.name, name)) return &header.value;
    }
    return nullptr;
}

// A view into _body without a copy or a terminating NUL; it must not outlive the request.
std::string_view WebRequest::text() const {
    return std::string_view(reinterpret_cast<const char*>(_body.data()), _body.size());
}

const ImageData* WebRequest::texture() const {
    return _result == WebRequestResult::Success ? _texture.get() : nullptr;
}

}  // namespace engine
