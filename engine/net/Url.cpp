/*
 * Escapes and unescapes URL text and turns local URLs into file paths without touching the disk.
 * LocalPath picks the form by prefix and passes the URL to FilePath or PackagedPath, which strip
 * that prefix, check what is left and either return a path or fill error. The local prefixes are
 * compared case-sensitively, while IsHttp ignores case.
 */
#include "engine/net/Url.h"

#include "engine/core/Application.h"

namespace engine {

namespace {
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == '~';
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, which Unescape uses to spot a
// malformed escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lowers the letters of text but not those of prefix, so prefix must be passed in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

// Stops at one character, so the root "/" survives.
std::string_view TrimTrailingSlashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

// A packaged entry is a relative path that must stay inside the streaming folder.
bool IsSafeEntry(std::string_view entry) {
    if (entry.empty() || entry.front() == '/') return false;
    std::size_t start = 0;
    while (start <= entry.size()) {
        std::size_t end = entry.find('/', start);
        if (end == std::string_view::npos) end = entry.size();
        // Compares whole segments: "a/../b" is refused, while "a..b" passes.
        if (entry.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> FilePath(std::string_view url, std::string& error) {
    std::string_view path = url.substr(Url::FILE_PREFIX.size());
    // System file calls end a path at the first NUL, so a path holding one would name a different
    // file than the full text does.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        error = "Invalid local file URL [" + std::string(url) + "]";
        return std::nullopt;
    }
    return std::string(path);
}

std::optional<std::string> PackagedPath(std::string_view url, std::string& error) {
    std::string_view inner = url.substr(Url::PACKAGE_PREFIX.size());
    std::size_t separator = inner.find(Url::PACKAGE_ASSETS_SEPARATOR);
    if (!inner.starts_with(Url::FILE_PREFIX) || separator == std::string_view::npos) {
        error = "Invalid packaged file URL [" + std::string(url) + "]";
        return std::nullopt;
    }
    std::string_view package = inner.substr(Url::FILE_PREFIX.size(), separator - Url::FILE_PREFIX.size());
    if (TrimTrailingSlashes(package) != TrimTrailingSlashes(Application::dataPath())) {
        error = "Packaged file URL names an unknown package [" + std::string(url) + "]";
        return std::nullopt;
    }
    std::string_view entry = inner.substr(separator + Url::PACKAGE_ASSETS_SEPARATOR.size());
    if (!IsSafeEntry(entry) || entry.find('\0') != std::string_view::npos) {
        error = "Packaged file URL leaves the package [" + std::string(url) + "]";
        return std::nullopt;
    }
    return Application::streamingAssetsPath() + "/" + std::string(entry);
}
}  // namespace

std::string Url::Escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // char may be signed; without this cast a byte above 0x7F could give a negative index into
        // HEX.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0F]);
        }
    }
    return out;
}

std::string Url::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, a slash, and the two digits are then skipped. A "%"
            // with fewer than two characters after it falls to the branch below.
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool Url::IsLocal(std::string_view url) {
    return url.starts_with(FILE_PREFIX) || url.starts_with(PACKAGE_PREFIX);
}

bool Url::IsHttp(std::string_view url) {
    return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

std::optional<std::string> Url::LocalPath(std::string_view url, std::string& error) {
    error.clear();
    if (url.starts_with(FILE_PREFIX)) return FilePath(url, error);
    if (url.starts_with(PACKAGE_PREFIX)) return PackagedPath(url, error);
    error = "Not a local URL [" + std::string(url) + "]";
    return std::nullopt;
}

}  // namespace engine
