#pragma once
// The engine's HTTP client. A request is made by one of the factories, configured, sent, and
// then advanced by WebRequest::UpdateAll(), once per frame on the main thread: the first Send
// hooks it into the frame's Services phase, and code running without the runtime (tests)
// calls it itself. Transfers run inside libcurl's multi interface; local-file ("file://") and
// packaged-file ("jar:") URLs are read from disk by the same step.
//
// Results: an HTTP status of 400 or more is an error (ProtocolError); transport failures are
// ConnectionError with libcurl's text. TLS certificates are always verified. Time-outs are the
// caller's: secondsSinceProgress() says how long the transfer has been silent.
//
// Requests are owned by shared_ptr. Destroying a request (dropping its last owner) aborts its
// transfer without raising completion. Completion callbacks run inside UpdateAll.

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/net/ContentBundle.h"
#include "engine/net/ImageData.h"

struct curl_slist;

namespace engine {

/// One HTTP header, name and value as sent or received.
struct WebHeader {
    std::string name;
    std::string value;
};

/// One field of a form post; both parts are URL-escaped when sent.
struct WebFormField {
    std::string name;
    std::string value;
};

/// Where a request stands; every value but InProgress is final.
enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError, Aborted };

/// How the response body is taken: raw bytes (also readable as text), a decoded image, or a bundle.
enum class WebResponseKind { Bytes, Texture, Bundle };

class WebRequest final : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
    struct Private {};

public:
    /// A GET of `url` (http, https, file:// or the packaged "jar:" form).
    [[nodiscard]] static std::shared_ptr<WebRequest> Get(std::string url);
    /// A POST of `fields` as "application/x-www-form-urlencoded", in the given order.
    [[nodiscard]] static std::shared_ptr<WebRequest> PostForm(std::string url, std::span<const WebFormField> fields);
    /// A POST of `body` as it is; `contentType` empty sends no content type.
    [[nodiscard]] static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body, std::string contentType);

    WebRequest(Private, std::string method, std::string url);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Adds a request header; headers go out in the order added. Only before Send. A name or
    /// value holding a line break or NUL is refused (false, logged) so it cannot add other headers.
    bool SetRequestHeader(std::string name, std::string value);
    /// Chooses how the body is taken when the request finishes (Bytes by default). Only before Send.
    void SetResponseKind(WebResponseKind kind);
    /// Starts the transfer. False (and nothing happens) when the request was already sent.
    bool Send();
    /// Stops the transfer at once: the result becomes Aborted with the error "Request aborted",
    /// and completion is raised at the next UpdateAll. Does nothing once the request finished.
    void Abort();

    /// Advances every sent request: moves transfers on, reads local files, and raises the
    /// completion of every request that finished. Runs once per frame in FramePhase::Services.
    static void UpdateAll();
    /// Requests sent and not yet finished.
    [[nodiscard]] static std::size_t ActiveCount();

    [[nodiscard]] const std::string& url() const { return _url; }
    /// "GET" or "POST".
    [[nodiscard]] const std::string& method() const { return _method; }
    [[nodiscard]] bool isSent() const { return _sent; }
    [[nodiscard]] WebRequestResult result() const { return _result; }
    /// True once the result is final (completion may still be waiting for UpdateAll).
    [[nodiscard]] bool isFinished() const { return _result != WebRequestResult::InProgress; }
    /// True for every final result but Success.
    [[nodiscard]] bool hasError() const { return isFinished() && _result != WebRequestResult::Success; }
    /// Error text: libcurl's for transport failures, "HTTP <code> <reason>" for statuses of 400 or
    /// more, the decoder's for a body that could not be taken; empty otherwise.
    [[nodiscard]] const std::string& error() const { return _error; }
    /// The HTTP status of the last response; 0 before one arrives and for local files.
    [[nodiscard]] long responseCode() const { return _responseCode; }

    /// Share of the body received, in [0, 1]; 0 while the size is unknown, 1 on success.
    [[nodiscard]] float downloadProgress() const;
    /// Share of the request body sent, in [0, 1]; 1 once a request without body is under way.
    [[nodiscard]] float uploadProgress() const;
    /// Body bytes received so far.
    [[nodiscard]] std::uint64_t downloadedBytes() const { return _downloadedNow; }
    /// Request body bytes sent so far.
    [[nodiscard]] std::uint64_t uploadedBytes() const { return _uploadedNow; }
    /// Real seconds since bytes last moved in either direction (or since Send); 0 before Send.
    [[nodiscard]] double secondsSinceProgress() const;

    /// Headers of the final response (after redirects), in the order received.
    [[nodiscard]] const std::vector<WebHeader>& responseHeaders() const { return _responseHeaders; }
    /// The value of the first response header named `name` (case ignored), or null.
    [[nodiscard]] const std::string* GetResponseHeader(std::string_view name) const;

    /// The body as received (kept for every response kind).
    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return _body; }
    /// The body as UTF-8 text.
    [[nodiscard]] std::string_view text() const;
    /// The decoded image of a Texture request that succeeded, else null.
    [[nodiscard]] const ImageData* texture() const;
    /// The opened bundle of a Bundle request that succeeded, else null.
    [[nodiscard]] std::shared_ptr<const ContentBundle> bundle() const { return _bundle; }

private:
    friend struct WebRequestSystem;

    bool StartTransfer();
    void ReadHeaderLine(std::string_view line);
    void ReadLocalFile();
    void FinishTransfer(int curlCode);
    void TakeBody();
    void Fail(WebRequestResult result, std::string error);
    void Finish();
    void Detach();
    void ReleaseTransfer();
    void MarkProgress();

    std::string _method;
    std::string _url;
    std::vector<WebHeader> _requestHeaders;
    std::string _uploadBody;
    std::string _contentType;
    bool _hasBody = false;
    WebResponseKind _responseKind = WebResponseKind::Bytes;

    void* _curl = nullptr;  // libcurl easy handle, kept out of this header
    curl_slist* _headerList = nullptr;
    char _curlError[256] = {};  // CURL_ERROR_SIZE
    bool _sent = false;
    bool _inTransfer = false;
    bool _waitingForLocalRead = false;

    WebRequestResult _result = WebRequestResult::InProgress;
    std::string _error;
    long _responseCode = 0;
    std::string _statusReason;
    std::vector<WebHeader> _responseHeaders;
    std::vector<std::uint8_t> _body;
    std::unique_ptr<ImageData> _texture;
    std::shared_ptr<const ContentBundle> _bundle;

    std::uint64_t _downloadTotal = 0;
    std::uint64_t _downloadedNow = 0;
    std::uint64_t _uploadTotal = 0;
    std::uint64_t _uploadedNow = 0;
    std::chrono::steady_clock::time_point _lastProgress{};
};

}  // namespace engine
