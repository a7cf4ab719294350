#pragma once
// The key-value preference store: int, float and string values by key, kept in memory and
// committed to an SQLite file. Writes are visible at once; Save commits every pending change in
// one transaction, and Tick commits on its own about once a second, so a crash loses at most a
// second of play. Without Open the store lives only in memory. An open store runs its own
// frame hooks: Tick in the Services phase, Close in the Quit phase (after the other quit
// hooks). Game code reads and writes saved values through SaveDataFacade, never here.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static constexpr const char* LOG_TAG = "[Prefs] ";

    /// Uses the SQLite file at `filePath` (folders are made as needed), committing and closing
    /// the current file first. A damaged file is moved aside to "<file>.damaged-<time>" with a
    /// logged error and the store starts empty. Returns false when no file could be used; the
    /// store then keeps working in memory only.
    static bool Open(const std::string& filePath);
    /// Drops the file (after committing) and empties the store: values live in memory only.
    static void UseInMemory();
    /// Commits pending changes and closes the file; the store is then empty and in memory.
    static void Close();
    /// The open file's path, or empty in memory.
    [[nodiscard]] static const std::string& FilePath();

    /// The int under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    /// The float under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    /// The string under `key`, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores `value` under `key`, replacing a value of any type. Keys are any UTF-8 text.
    /// The string under `key`, or nothing when the key is absent or holds another type.
    [[nodiscard]] static std::optional<std::string> FindString(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Commits every pending change in one transaction. A failed commit is logged and kept
    /// pending for the next try.
    static void Save();
    /// Called once a frame with the real time since start-up in seconds: commits when changes
    /// are pending and at least a second has passed since the last commit.
    static void Tick(double realTimeSeconds);
    /// Whether changes wait for a commit.
    [[nodiscard]] static bool HasPendingChanges();
};

}  // namespace engine
