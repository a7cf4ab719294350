#pragma once
// Internal to engine/prefs: the SQLite file behind engine::Prefs. Use engine::Prefs instead.

#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One stored value: the type is part of the value, so a getter of another type can tell.
using PrefValue = std::variant<int, float, std::string>;
/// Keyed values; std::less<> lets lookups take a string_view.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
/// Pending changes: a value to write, or nothing to delete the key.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

class PrefsDatabase {
public:
    PrefsDatabase() = default;
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;
    /// Closes without committing anything.
    ~PrefsDatabase();

    /// Opens or creates the file and reads every value into `values`. A damaged file is moved
    /// aside whole and a fresh one made, holding the rows that could still be read from it. A
    /// read-only file is read and never written (one warning). False (with a logged error) when
    /// no file could be used.
    bool Open(const std::string& path, PrefMap& values);
    /// Writes the changes in one transaction, deleting every row first when `clearAll`. False,
    /// without a message, for a read-only file.
    bool Commit(bool clearAll, const PrefChanges& changes);
    [[nodiscard]] const std::string& Path() const { return _path; }
    [[nodiscard]] bool ReadOnly() const { return _readOnly; }

private:
    bool OpenConnection(bool readOnly = false);
    /// The rows of the open (damaged) file that can still be read, stepping over bad pages.
    PrefMap Salvage();
    bool Restore(const PrefMap& rows);
    void CloseConnection();
    /// Empty when the file is sound; otherwise why it is not. Sets _inUse when the file could
    /// not be read because another connection holds it locked, which is no damage.
    std::string Inspect();
    bool CreateSchema();
    bool MoveAside(const std::string& reason);
    void Load(PrefMap& values);
    bool Exec(const char* sql);
    bool Prepare();
    bool Write(const std::string& key, const std::optional<PrefValue>& value);
    std::string LastError() const;

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    bool _readOnly = false;
    bool _inUse = false;
};

}  // namespace engine
