#pragma once
// URL text helpers for the HTTP client: escaping, and the two local URL forms it reads
// without the network (local files and files packaged with the application).

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    /// Scheme prefix of a local-file URL; the path follows it as it is ("file:///data/x").
    static constexpr std::string_view FILE_PREFIX = "file://";
    /// Prefix of a packaged-file URL: "jar:" + local-file URL of the package + "!/assets/" + entry.
    static constexpr std::string_view PACKAGE_PREFIX = "jar:";
    /// Separator between the package path and the entry inside it.
    static constexpr std::string_view PACKAGE_ASSETS_SEPARATOR = "!/assets/";

    /// Percent-encodes every byte but the unreserved A-Z a-z 0-9 - _ . ~ (a space becomes "%20").
    [[nodiscard]] static std::string Escape(std::string_view text);
    /// Undoes Escape: "%XX" becomes its byte and "+" a space; a malformed "%" stays as it is.
    [[nodiscard]] static std::string Unescape(std::string_view text);

    /// True for "file://" and "jar:" URLs, which are read from disk rather than fetched.
    [[nodiscard]] static bool IsLocal(std::string_view url);
    /// True for "http://" and "https://" URLs (scheme compared ignoring case).
    [[nodiscard]] static bool IsHttp(std::string_view url);

    /// The file a local URL names. A "file://" URL gives its path as written (no percent
    /// decoding, matching how local-file URLs are built from paths). A "jar:" URL names an entry
    /// of the application package; here the package is Application::dataPath() and its entries
    /// are the files under Application::streamingAssetsPath(). Returns
    /// nothing and sets `error` for a URL that is not local, names another package, or whose
    /// entry would leave the streaming folder.
    [[nodiscard]] static std::optional<std::string> LocalPath(std::string_view url, std::string& error);
};

}  // namespace engine
