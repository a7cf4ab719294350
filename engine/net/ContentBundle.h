#pragma once
// The game's content-bundle file (".assetbundle"): a set of named data entries (scene JSON,
// text, encoded images) in one file with a SHA-256 content hash. Bundles carry data only,
// never code. Opening checks the header, the table and the hash; a damaged or truncated file
// is refused with a clear error.
//
// Layout (all integers little-endian):
//   header  "ISLEBNDL" | u32 version | u32 entry count | u64 payload size | 32-byte SHA-256 of the payload
//   payload entry table (u32 name length, UTF-8 name, u8 kind, u64 data size per entry),
//           then the entries' data in table order

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentBundle {
public:
    /// What an entry holds; informative only, the bytes are never executed.
    enum class EntryKind : std::uint8_t { Scene = 1, Text = 2, Image = 3 };

    struct Entry {
        std::string name;
        EntryKind kind = EntryKind::Text;
        std::vector<std::uint8_t> data;
    };

    /// File extension of bundle files.
    static constexpr std::string_view FILE_EXTENSION = ".assetbundle";
    /// Format version this code writes and reads.
    static constexpr std::uint32_t VERSION = 1;
    /// Longest entry name in bytes.
    static constexpr std::size_t MAX_NAME_LENGTH = 1024;

    /// Adds an entry. Refuses (false, logged) an empty, overlong or already used name.
    bool Add(std::string name, EntryKind kind, std::vector<std::uint8_t> data);
    /// Adds an entry holding `text` as UTF-8 bytes.
    bool AddText(std::string name, EntryKind kind, std::string_view text);

    /// The entry named exactly `name`, or null.
    [[nodiscard]] const Entry* Find(std::string_view name) const;
    /// The entry's bytes as text, or nothing when there is no such entry.
    [[nodiscard]] std::optional<std::string> FindText(std::string_view name) const;
    /// Every entry, in the order added or stored.
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }

    /// The bundle as file bytes.
    [[nodiscard]] std::vector<std::uint8_t> Serialize() const;
    /// Writes the bundle to `path`, replacing any file; false with `error` set on failure.
    [[nodiscard]] bool WriteFile(const std::filesystem::path& path, std::string& error) const;

    /// Reads a bundle from file bytes; nothing with `error` set when they are not a sound bundle.
    [[nodiscard]] static std::optional<ContentBundle> Open(std::span<const std::uint8_t> bytes, std::string& error);
    /// Reads the bundle file at `path`; nothing with `error` set (naming the file) on failure.
    [[nodiscard]] static std::optional<ContentBundle> OpenFile(const std::filesystem::path& path, std::string& error);

private:
    std::vector<Entry> _entries;
};

}  // namespace engine
