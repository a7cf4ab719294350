#include "services/DownloadCacheControl.h"

#include "engine/core/Format.h"

namespace TavikEngine {

namespace {
constexpr int STALE = -1;

// "max-age=N" with exactly one "=" gives its seconds; anything else is ignored (nothing).
bool ReadMaxAge(std::string_view directive, int& seconds) {
    const std::size_t equals = directive.find('=');
    if (equals == std::string_view::npos || directive.find('=', equals + 1) != std::string_view::npos) return false;
    // Blanks and a sign are allowed around the number; one that does not read counts as 0.
    const int value = engine::Format::ParseInt(directive.substr(equals + 1), engine::NumberParse::Lenient).value_or(0);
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
