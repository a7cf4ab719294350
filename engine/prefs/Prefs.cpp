/*
 * Keeps preferences in a map in memory and passes changes on to an optional database file. Reads
 * look only at the map; setters and deletions change the map at once and, with a file open, note
 * the change as pending. Tick calls Save when the interval has passed, and Save hands the pending
 * set to the file as one commit. Open and Close both commit the old file before they replace or
 * empty the state.
 */
#include "engine/prefs/Prefs.h"

#include <memory>

#include "engine/base/Statics.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {

namespace {

constexpr double kCommitInterval = 1.0;  // seconds of real time

// `pending` holds the latest change per key, with nullopt for a deletion, and gets entries only
// while `file` is set. `pendingClear` is carried out before them in the same commit.
struct PrefsState {
    PrefMap values;
    std::unique_ptr<PrefsDatabase> file;  // null: memory only
    PrefChanges pending;
    bool pendingClear = false;
    double lastCommitTime = 0.0;
    double lastTickTime = 0.0;
    bool hooked = false;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// A reset ends a run as a crash would: what was not committed is dropped.
const bool s_registered = Statics::Register([] { State() = PrefsState{}; });

const std::string kNoPath;

// The store keeps its own hours: it commits from the Services phase and closes last on the
// quit path. Only a store with a file has anything to commit, so Open adds them.
void EnsureHooks() {
    PrefsState& s = State();
    // Close leaves this flag set, so opening another file doesn't add the hooks twice.
    if (s.hooked) return;
    s.hooked = true;
    Runtime::AddHook(FramePhase::Services, HookOrder::PrefsCommit,
                     [] { Prefs::Tick(Time::realtimeSinceStartupAsDouble()); });
    Runtime::AddHook(FramePhase::Quit, HookOrder::PrefsClose, [] { Prefs::Close(); });
}

void Record(std::string_view key, std::optional<PrefValue> value) {
    PrefsState& s = State();
    if (!s.file) return;
    // Later changes to a key replace earlier ones: setting 1, then 2, then deleting leaves a
    // single deletion to commit.
    s.pending.insert_or_assign(std::string(key), std::move(value));
}

void Store(std::string_view key, PrefValue value) {
    PrefsState& s = State();
    auto it = s.values.find(key);
    // Writing an equal value costs no commit. The comparison includes the type, so int 1 over
    // float 1.0 is a change, and a NaN is never equal to itself.
    if (it != s.values.end() && it->second == value) return;
    if (it != s.values.end()) {
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    Record(key, std::move(value));
}

// Gives null for an absent key or another type, with no conversion: after SetInt("a", 3),
// GetFloat("a", 1.5f) returns 1.5. The pointer leads into the map, so callers copy the value
// before anything changes it.
template <typename T>
const T* Find(std::string_view key) {
    const PrefsState& s = State();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool Prefs::Open(const std::string& filePath) {
    Close();
    auto file = std::make_unique<PrefsDatabase>();
    // Loaded into a local map, so a failed Open leaves the store empty and in memory.
    PrefMap values;
    if (!file->Open(filePath, values)) return false;
    PrefsState& s = State();
    s.values = std::move(values);
    s.file = std::move(file);
    // The interval starts at the opening: after a last tick at 12.0, changes wait for a tick at
    // 13.0 or later.
    s.lastCommitTime = s.lastTickTime;
    EnsureHooks();
    return true;
}

void Prefs::UseInMemory() { Close(); }

void Prefs::Close() {
    Save();
    PrefsState& s = State();
    s.file.reset();
    s.values.clear();
    // Cleared even when the commit above failed, so one file's changes can't end up in the next.
    s.pending.clear();
    s.pendingClear = false;
}

const std::string& Prefs::FilePath() { return State().file ? State().file->Path() : kNoPath; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

std::optional<std::string> Prefs::FindString(std::string_view key) {
    const std::string* value = Find<std::string>(key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

void Prefs::SetInt(std::string_view key, int value) { Store(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Store(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Store(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return State().values.find(key) != State().values.end(); }

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    Record(key, std::nullopt);
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    s.values.clear();
    // The clear covers these older changes. Set a, DeleteAll, set b commits as a wipe followed by
    // b alone.
    s.pending.clear();
    if (s.file) s.pendingClear = true;
}

void Prefs::Save() {
    PrefsState& s = State();
    if (!s.file || !HasPendingChanges()) return;
    // Set before the commit is tried, so a failing file is tried again after an interval and not
    // on every frame.
    s.lastCommitTime = s.lastTickTime;
    if (!s.file->Commit(s.pendingClear, s.pending)) return;
    s.pending.clear();
    s.pendingClear = false;
}

void Prefs::Tick(double realTimeSeconds) {
    PrefsState& s = State();
    // Stored before Save can run, because Save takes its commit time from here.
    s.lastTickTime = realTimeSeconds;
    // A clock that went back (a new run in tests) counts as time passed.
    const double since = realTimeSeconds - s.lastCommitTime;
    // With a last commit at 40.0 and a tick at 0.5, `since` is -39.5 and the changes are committed
    // at once.
    if (HasPendingChanges() && (since >= kCommitInterval || since < 0.0)) Save();
}

bool Prefs::HasPendingChanges() { return State().pendingClear || !State().pending.empty(); }

}  // namespace engine
