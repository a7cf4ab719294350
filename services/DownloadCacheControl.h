#pragma once
// How long a cached download stays fresh, read from its "Cache-Control" header.

#include <string_view>

namespace TavikEngine {

class DownloadCacheControl {
public:
    /// Seconds a copy stays fresh under the header value `cacheControl`; 0 or less means stale.
    /// Directives are read in order, each one that matches replacing the ones before: "max-age=N"
    /// gives N (0, or a number that does not read, gives -1); "no-cache" or "no-store" gives -1.
    /// No matching directive gives -1.
    [[nodiscard]] static int TimeoutSeconds(std::string_view cacheControl);
};

}  // namespace TavikEngine
