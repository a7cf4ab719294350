#pragma once
// Builds a URL part by part (scheme, authority, path, query) and refuses parts in the wrong
// order. Appends return the builder, so calls chain.

#include <string>
#include <string_view>

namespace TavikEngine {

class UrlBuilder {
public:
    static constexpr const char* LOG_TAG = "[UrlBuilder] ";
    enum class EPart { NULL_ = 0, SCHEME = 1, AUTH = 2, PATH = 3, QUERY = 4 };
    [[nodiscard]] static const char* Name(EPart part);

    UrlBuilder() = default;
    /// Starts from `url` (see SetUrl).
    explicit UrlBuilder(std::string_view url) { SetUrl(url); }

    /// Replaces the URL; its last part is taken from what it ends with. A "/" at position 0 or 1
    /// is a programming error (std::invalid_argument "Invalid slash placement: <position>").
    UrlBuilder& SetUrl(std::string_view url);
    UrlBuilder& Reset();
    /// Allowed only on an empty builder: scheme + ":".
    UrlBuilder& AppendScheme(std::string_view scheme);
    /// Allowed right after the scheme: "//", "user@" when given, the host, ":port" when port >= 0.
    UrlBuilder& AppendAuthority(std::string_view host, std::string_view user = {}, int port = -1);
    /// Allowed after the scheme, the authority or a path: "/" unless the path starts with one.
    UrlBuilder& AppendPath(std::string_view path);
    /// Allowed after a path or a query: "?" or "&", key "=" value, URL-escaped unless asked not to.
    UrlBuilder& AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode = true);
    /// The URL built so far.
    [[nodiscard]] const std::string& ToString() const { return _sb; }
    [[nodiscard]] EPart _pLastPart() const { return _lastPart; }

private:
    /// A call out of order is a programming error: std::logic_error "Invalid call. _lastPart = <part>".
    void Require(bool allowed) const;
    static EPart GetLastPart(std::string_view url);

    std::string _sb;
    EPart _lastPart = EPart::NULL_;
};

}  // namespace TavikEngine
