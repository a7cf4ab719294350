#pragma once
// The response headers a download keeps, and the "_headerInfo.txt" file that stores them next
// to a cached copy.
//
// The file reads as a JSON object, one "name":"value" pair per line:
//   {CR LF TAB "Date":"Tue, 01 Jul 2025 10:00:00 GMT",CR LF TAB "Cache-Control":"max-age=300"CR LF}
// Names and values are written with JSON string escapes, so a header value holding quotes or
// line breaks cannot add entries of its own when the file is read back.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TavikEngine {

/// Headers in arrival order. A name (compared ignoring case, as HTTP does) keeps its first value.
class DownloadHeaders {
public:
    using Entry = std::pair<std::string, std::string>;

    /// Adds the pair unless `name` is already there; true when added.
    bool Add(std::string name, std::string value);
    /// The value stored under `name` (case ignored), or null.
    [[nodiscard]] const std::string* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }
    [[nodiscard]] bool empty() const { return _entries.empty(); }
    [[nodiscard]] std::size_t size() const { return _entries.size(); }
    void clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

/// The header file's text form.
class DownloadHeaderFile {
public:
    /// Name suffix of a copy's header file.
    static constexpr std::string_view SUFFIX = "_headerInfo.txt";

    /// The file text for `headers`; no headers gives CR LF and "}" only.
    [[nodiscard]] static std::string Write(const DownloadHeaders& headers);
    /// Adds the pairs of a header file's text to `headers` (names already there keep their
    /// value). Quoted stretches are taken in pairs, name then value; an empty stretch where a
    /// name belongs is skipped.
    static void Read(std::string_view text, DownloadHeaders& headers);
    /// The text with CR LF pairs, tabs and braces removed, as the download log shows it.
    [[nodiscard]] static std::string Stripped(std::string_view text);
};

}  // namespace TavikEngine
