#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

// Marks the file as ours ("ISLE") so a foreign database is told apart from an empty one.
constexpr int kApplicationId = 0x49534C45;
constexpr int kSchemaVersion = 1;
// How long opening waits for another program's write to the file to end. A commit holds its
// lock for milliseconds; only a program that keeps the file locked outlasts this.
constexpr int kOpenLockWaitMs = 2000;
enum TypeCode { kInt = 1, kFloat = 2, kString = 3 };

std::string Tag(const char* operation) { return std::string(Prefs::LOG_TAG) + operation + ": "; }

int PragmaInt(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* stmt = nullptr;
    int value = 0;
    ok = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    if (ok) value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// The value of a row whose key, type and value columns start at `first`.
std::optional<PrefValue> ReadValueAt(sqlite3_stmt* stmt, int first) {
    const int type = sqlite3_column_int(stmt, first + 1);
    const int column = first + 2;
    const int storage = sqlite3_column_type(stmt, column);
    if (type == kInt && storage == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v < INT_MIN || v > INT_MAX) return std::nullopt;
        return PrefValue(static_cast<int>(v));
    }
    if (type == kFloat) {
        // SQLite keeps NaN as NULL.
        if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) return PrefValue(static_cast<float>(sqlite3_column_double(stmt, column)));
        return std::nullopt;
    }
    if (type == kString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) return PrefValue(ColumnText(stmt, column));
    return std::nullopt;
}

std::optional<PrefValue> ReadValue(sqlite3_stmt* stmt) { return ReadValueAt(stmt, 0); }

std::string FreeName(const std::string& base) {
    std::error_code ec;
    std::string name = base;
    for (int n = 2; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { CloseConnection(); }

bool PrefsDatabase::Open(const std::string& path, PrefMap& values) {
    _path = path;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // A file nobody may write to is read as it is: the player's progress still loads.
    const auto status = std::filesystem::status(path, ec);
    const auto writable = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    const bool lockedFile = !ec && std::filesystem::is_regular_file(status) &&
                            (status.permissions() & writable) == std::filesystem::perms::none;
    if (!OpenConnection(lockedFile)) return false;
    // Opening waits out another program's write; commits that meet a lock stay pending for the
    // next one instead, so the guard takes the wait off again however Open ends.
    sqlite3_busy_timeout(_db, kOpenLockWaitMs);
    struct NoWaitAfterOpen {
        PrefsDatabase& store;
        ~NoWaitAfterOpen() {
            if (store._db) sqlite3_busy_timeout(store._db, 0);
        }
    } noWait{*this};
    const std::string damage = Inspect();
    if (_inUse) {
        // Locked is not damaged: moving the file aside would take it from under its writer.
        Log::Error(Tag("Open") + "Preference file " + _path + " is locked by another program (" + damage +
                   "); it is left as it is and preferences are kept in memory only");
        CloseConnection();
        return false;
    }
    std::optional<PrefMap> salvaged;
    if (!damage.empty()) {
        salvaged = Salvage();
        if (!MoveAside(damage) || !OpenConnection()) return false;
    } else if (lockedFile || sqlite3_db_readonly(_db, "main") == 1) {
        _readOnly = true;
        Load(values);
        Log::Warning(Tag("Open") + "Preference file " + _path + " is read-only; its values are loaded but changes can't be saved");
        return true;
    }
    if (!CreateSchema() || !Prepare()) {
        Log::Error(Tag("Open") + "Cannot prepare preference file " + _path + ": " + LastError() +
                   "; preferences are kept in memory only");
        CloseConnection();
        return false;
    }
    if (salvaged) {
        // Kept for this run even if writing them to the new file fails (that failure is logged).
        if (!salvaged->empty()) Restore(*salvaged);
        values = std::move(*salvaged);
        Log::Warning(Tag("Open") + "Recovered " + std::to_string(values.size()) + " readable values from the damaged file");
        return true;
    }
    Load(values);
    return true;
}

bool PrefsDatabase::OpenConnection(bool readOnly) {
    CloseConnection();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        Log::Error(Tag("Open") + "Cannot open preference file " + _path + ": " + LastError() +
                   "; preferences are kept in memory only");
        CloseConnection();
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    return true;
}

void PrefsDatabase::CloseConnection() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

std::string PrefsDatabase::Inspect() {
    const auto locked = [](int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; };
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        _inUse = locked(sqlite3_errcode(_db));
        std::string why = "unreadable: " + LastError();
        sqlite3_finalize(stmt);
        return why;
    }
    int rc = sqlite3_step(stmt);
    _inUse = locked(rc);
    std::string result = rc == SQLITE_ROW ? ColumnText(stmt, 0) : "unreadable: " + LastError();
    sqlite3_finalize(stmt);
    if (result != "ok") return rc == SQLITE_ROW ? "integrity check failed: " + result : result;

    bool ok = false;
    const int appId = PragmaInt(_db, "PRAGMA application_id", ok);
    const int version = PragmaInt(_db, "PRAGMA user_version", ok);
    const int tables = PragmaInt(_db, "SELECT count(*) FROM sqlite_schema", ok);
    if (appId == 0 && version == 0 && tables == 0) return {};  // a new file
    if (appId != kApplicationId || version != kSchemaVersion) return "unknown schema";
    const int columns = PragmaInt(_db,
        "SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'type', 'value')", ok);
    return columns == 3 ? std::string() : "unknown schema";
}

bool PrefsDatabase::CreateSchema() {
    return Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") &&
           Exec(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str()) &&
           Exec(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
}

bool PrefsDatabase::MoveAside(const std::string& reason) {
    CloseConnection();
    const std::string target = FreeName(_path + ".damaged-" + DateTime::UtcNow().ToString("yyyyMMdd-HHmmss"));
    std::error_code ec;
    std::filesystem::rename(_path, target, ec);
    if (ec) {
        Log::Error(Tag("Open") + "Damaged preference file " + _path + " (" + reason + ") could not be moved aside: " +
                   ec.message() + "; preferences are kept in memory only");
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the fresh one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        if (std::filesystem::exists(_path + suffix, ignored)) std::filesystem::rename(_path + suffix, target + suffix, ignored);
    }
    Log::Error(Tag("Open") + "Damaged preference file " + _path + " (" + reason + ") moved to " + target +
               "; starting afresh with the values it still holds");
    return true;
}

void PrefsDatabase::Load(PrefMap& values) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string key = ColumnText(stmt, 0);
        if (std::optional<PrefValue> value = ReadValue(stmt)) {
            values[key] = std::move(*value);
        } else {
            // Left in the file untouched; only a write to the key replaces it.
            Log::Warning(Tag("Open") + "Skipped an unreadable value in " + _path + " for key: " + key);
        }
    }
    sqlite3_finalize(stmt);
}

PrefMap PrefsDatabase::Salvage() {
    // Rows are walked in rowid order. A bad leaf page fails every seek into its range of rowids,
    // so past a failure the next readable rowid is found by probing forward (doubling the step)
    // and then halving back to the first rowid whose seek works again.
    PrefMap rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT rowid, key, type, value FROM prefs WHERE rowid >= ?1 ORDER BY rowid", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rows;
    }
    // The last rowid, read down the right edge of the table; unknown when that edge is bad.
    bool ok = false;
    sqlite3_stmt* maxStmt = nullptr;
    sqlite3_int64 last = 0;
    if (sqlite3_prepare_v2(_db, "SELECT max(rowid) FROM prefs", -1, &maxStmt, nullptr) == SQLITE_OK &&
        sqlite3_step(maxStmt) == SQLITE_ROW) {
        last = sqlite3_column_int64(maxStmt, 0);
        ok = true;
    }
    sqlite3_finalize(maxStmt);
    if (!ok) last = std::numeric_limits<sqlite3_int64>::max() / 4;
    // Moves to the first row at or after `from`: the step's result.
    auto seek = [&](sqlite3_int64 from) {
        sqlite3_reset(stmt);
        sqlite3_bind_int64(stmt, 1, from);
        return sqlite3_step(stmt);
    };
    auto works = [&](sqlite3_int64 at) {
        const int probe = seek(at);
        return probe == SQLITE_ROW || probe == SQLITE_DONE;
    };
    sqlite3_int64 from = 0;  // rowids SQLite picks itself are positive
    int rc = seek(from);
    while (true) {
        while (rc == SQLITE_ROW) {
            from = sqlite3_column_int64(stmt, 0) + 1;
            std::string key = ColumnText(stmt, 1);
            if (std::optional<PrefValue> value = ReadValueAt(stmt, 1)) rows[std::move(key)] = std::move(*value);
            rc = sqlite3_step(stmt);
        }
        if (rc == SQLITE_DONE || from > last) break;
        // The seek at `from` fails; find a later one that works.
        sqlite3_int64 bad = from, good = last, step = 1;
        bool found = false;
        while (true) {
            if (from + step >= last) {
                found = works(last);
                break;
            }
            if (works(from + step)) {
                good = from + step;
                found = true;
                break;
            }
            bad = from + step;
            step *= 2;
        }
        if (!found) break;
        while (good - bad > 1) {
            const sqlite3_int64 middle = bad + (good - bad) / 2;
            (works(middle) ? good : bad) = middle;
        }
        from = good;
        rc = seek(from);
    }
    sqlite3_finalize(stmt);
    return rows;
}

bool PrefsDatabase::Restore(const PrefMap& rows) {
    PrefChanges changes;
    for (const auto& [key, value] : rows) changes.emplace(key, value);
    return Commit(false, changes);
}

bool PrefsDatabase::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PrefsDatabase::Prepare() {
    return sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &_upsert,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Write(const std::string& key, const std::optional<PrefValue>& value) {
    sqlite3_stmt* stmt = value ? _upsert : _delete;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(*value);
            sqlite3_bind_int(stmt, 2, kString);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

bool PrefsDatabase::Commit(bool clearAll, const PrefChanges& changes) {
    if (!_db || _readOnly) return false;  // said once when the file was opened
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && clearAll) ok = Exec("DELETE FROM prefs");
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) ok = Write(it->first, it->second);
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        Log::Error(Tag("Save") + "Commit to " + _path + " failed: " + LastError() + "; changes stay pending");
        Exec("ROLLBACK");
    }
    return ok;
}

std::string PrefsDatabase::LastError() const { return _db ? sqlite3_errmsg(_db) : "out of memory"; }

}  // namespace engine
