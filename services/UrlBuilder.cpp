/*
 * Assembles a URL in _sb while _lastPart records which part was added last. Each append first
 * checks that state through Require, then extends the text and moves the state on. SetUrl and
 * Reset are accepted in any state and set both fields together.
 */
#include "services/UrlBuilder.h"

#include <stdexcept>

#include "engine/net/Url.h"

namespace TavikEngine {

const char* UrlBuilder::Name(EPart part) {
    switch (part) {
        case EPart::NULL_: return "NULL";
        case EPart::SCHEME: return "SCHEME";
        case EPart::AUTH: return "AUTH";
        case EPart::PATH: return "PATH";
        case EPart::QUERY: return "QUERY";
    }
    return "?";
}

// Called before an append touches _sb, so a refused call leaves text and state unchanged.
void UrlBuilder::Require(bool allowed) const {
    if (!allowed) throw std::logic_error(std::string("Invalid call. _lastPart = ") + Name(_lastPart));
}

UrlBuilder::EPart UrlBuilder::GetLastPart(std::string_view url) {
    if (url.find('?') != std::string_view::npos) return EPart::QUERY;
    const std::size_t slash = url.rfind('/');
    if (slash == std::string_view::npos) return url.find(':') != std::string_view::npos ? EPart::SCHEME : EPart::NULL_;
    // Also keeps the index slash - 1 below from wrapping around at 0.
    if (slash <= 1) throw std::invalid_argument("Invalid slash placement: " + std::to_string(slash));
    return url[slash - 1] == '/' ? EPart::AUTH : EPart::PATH;
}

UrlBuilder& UrlBuilder::SetUrl(std::string_view url) {
    EPart part = GetLastPart(url);  // may throw: the builder stays as it was
    _sb.assign(url);
    _lastPart = part;
    return *this;
}

UrlBuilder& UrlBuilder::Reset() {
    _sb.clear();
    _lastPart = EPart::NULL_;
    return *this;
}

UrlBuilder& UrlBuilder::AppendScheme(std::string_view scheme) {
    Require(_lastPart == EPart::NULL_);
    _sb.append(scheme).append(":");
    _lastPart = EPart::SCHEME;
    return *this;
}

UrlBuilder& UrlBuilder::AppendAuthority(std::string_view host, std::string_view user, int port) {
    Require(_lastPart == EPart::SCHEME);
    _sb.append("//");
    if (!user.empty()) _sb.append(user).append("@");
    _sb.append(host);
    // Port 0 is written as ":0"; the default -1 leaves the port out.
    if (port >= 0) _sb.append(":").append(std::to_string(port));
    _lastPart = EPart::AUTH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendPath(std::string_view path) {
    Require(_lastPart == EPart::SCHEME || _lastPart == EPart::AUTH || _lastPart == EPart::PATH);
    // An empty path adds a lone "/", and appending "b" after "/a" gives "/a/b".
    if (path.empty() || path.front() != '/') _sb.push_back('/');
    _sb.append(path);
    _lastPart = EPart::PATH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode) {
    // A query cannot directly follow the authority; AppendPath with an empty path supplies the "/"
    // needed in between.
    Require(_lastPart == EPart::PATH || _lastPart == EPart::QUERY);
    // The first pair opens the query and later ones extend it: "?a=1", then "&b=2".
    _sb.push_back(_lastPart == EPart::PATH ? '?' : '&');
    _sb.append(doUrlEncode ? engine::Url::Escape(key) : std::string(key)).append("=");
    _sb.append(doUrlEncode ? engine::Url::Escape(value) : std::string(value));
    _lastPart = EPart::QUERY;
    return *this;
}

}  // namespace TavikEngine
