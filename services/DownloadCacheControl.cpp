#include "services/DownloadCacheControl.h"

#include <charconv>

namespace TavikEngine {

namespace {
constexpr int STALE = -1;

std::string_view TrimWhiteSpace(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A 32-bit integer with optional sign and surrounding white space; 0 when it does not read.
int ReadInteger(std::string_view text) {
    text = TrimWhiteSpace(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// "max-age=N" with exactly one "=" gives its seconds; anything else is ignored (nothing).
bool ReadMaxAge(std::string_view directive, int& seconds) {
    const std::size_t equals = directive.find('=');
    if (equals == std::string_view::npos || directive.find('=', equals + 1) != std::string_view::npos) return false;
    const int value = ReadInteger(directive.substr(equals + 1));
    seconds = value == 0 ? STALE : value;
    return true;
}
}  // namespace

int DownloadCacheControl::TimeoutSeconds(std::string_view cacheControl) {
    int seconds = STALE;
    std::size_t start = 0;
    while (start <= cacheControl.size()) {
        std::size_t end = cacheControl.find(',', start);
        if (end == std::string_view::npos) end = cacheControl.size();
        const std::string_view directive = cacheControl.substr(start, end - start);
        if (directive.find("max-age") != std::string_view::npos) {
            ReadMaxAge(directive, seconds);
        } else if (directive.find("no-cache") != std::string_view::npos ||
                   directive.find("no-store") != std::string_view::npos) {
            seconds = STALE;
        }
        start = end + 1;
    }
    return seconds;
}

}  // namespace TavikEngine
