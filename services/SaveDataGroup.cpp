/*
 * Keeps typed values in a backend and tracks their keys in two parallel containers, a list for
 * order and a map for lookup. A write checks the key, the backend and the locks, makes sure a
 * record exists, then stores the value. Adding or removing a record leads to OnKeyListChanged,
 * which saves the list through the group's own SetString, so the list is itself a recorded key.
 * Whenever a backend comes into effect, the records are rebuilt from the list stored there, and
 * keys without a value are dropped. Reads may adopt stored keys that the list lacks.
 */
#include "services/SaveDataGroup.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "services/SaveDataBackendExtensions.h"
#include "services/SimpleDataSerializer.h"

namespace TavikEngine::SaveData {

using engine::Log;

namespace {

// The one table of value types: each member's name, which is also the id the key list
// stores it under. NULL has a name but is never listed.
struct ValueTypeName {
    SaveDataGroup::EValueType type;
    const char* name;
    bool listed;
};
constexpr ValueTypeName kValueTypeNames[] = {
    {SaveDataGroup::EValueType::UNKNOWN, "UNKNOWN", true}, {SaveDataGroup::EValueType::NULL_, "NULL", false},
    {SaveDataGroup::EValueType::INT, "INT", true},         {SaveDataGroup::EValueType::FLOAT, "FLOAT", true},
    {SaveDataGroup::EValueType::STRING, "STRING", true},   {SaveDataGroup::EValueType::BOOL, "BOOL", true},
    {SaveDataGroup::EValueType::LONG, "LONG", true},       {SaveDataGroup::EValueType::ULONG, "ULONG", true},
    {SaveDataGroup::EValueType::DOUBLE, "DOUBLE", true},   {SaveDataGroup::EValueType::DATE_TIME, "DATE_TIME", true},
};

// Built once from the listed rows and never changed afterwards, so the pointers GetValueTypeData
// returns stay valid. The NULL row is left out, so looking up that type or the id "NULL" finds
// nothing.
const std::vector<SaveDataGroup::ValueTypeData>& ValueTypeTable() {
    static const std::vector<SaveDataGroup::ValueTypeData> table = [] {
        std::vector<SaveDataGroup::ValueTypeData> listed;
        for (const ValueTypeName& entry : kValueTypeNames) {
            if (entry.listed) listed.push_back({entry.type, entry.name});
        }
        return listed;
    }();
    return table;
}

// One serializer for every group's key list.
SimpleDataSerializer& KeyListSerializer() {
    // Both separators are characters ValidateKey bans from keys, so a key cannot break the list
    // apart. The last argument is the text that stands for an absent type id.
    static SimpleDataSerializer serializer(SaveDataGroup::KEY_LIST_KEY_SEPARATOR, SaveDataGroup::KEY_LIST_TYPE_SEPARATOR,
                                           std::string("null"));
    return serializer;
}

}  // namespace

// Searches the full table, so NULL has a name here too. A value outside the enum comes back as its
// number, such as "42", which keeps log lines readable.
std::string SaveDataGroup::EValueTypeName(EValueType type) {
    for (const ValueTypeName& entry : kValueTypeNames) {
        if (entry.type == type) return entry.name;
    }
    return std::to_string(static_cast<int>(type));
}

const SaveDataGroup::ValueTypeData* SaveDataGroup::GetValueTypeData(EValueType valueType) {
    for (const auto& entry : ValueTypeTable()) {
        if (entry._valueType == valueType) return &entry;
    }
    return nullptr;
}

// The match is exact and case-sensitive: "INT" is found, "int" gives null.
const SaveDataGroup::ValueTypeData* SaveDataGroup::GetValueTypeData(std::string_view serializedValueTypeId) {
    for (const auto& entry : ValueTypeTable()) {
        if (entry._serializedTypeId == serializedValueTypeId) return &entry;
    }
    return nullptr;
}

// ---- construction and backend ----

SaveDataGroup::SaveDataGroup(std::string groupId, bool isPrefixKeys, std::shared_ptr<ISaveDataBackend> defaultBackend,
                             std::shared_ptr<ISaveDataBackend> nonDefaultBackend)
    : _groupId(std::move(groupId)), _isPrefixKeys(isPrefixKeys), _defaultBackend(std::move(defaultBackend)),
      _nonDefaultBackend(std::move(nonDefaultBackend)),
      _keyListChanges(std::make_unique<JobCounter>([this] { OnKeyListChanged(); })) {
    if (_nonDefaultBackend) Log::Info(LOG_TAG() + "_pNonDefaultBackend_set: " + _nonDefaultBackend->_pSaveDataBackendId());
    // Runs last because reading the list can already write it back through SetString, which needs
    // the members ready. No shared_ptr owns the group yet, so nothing on this path may call
    // shared_from_this.
    CheckInitKeyData();
}

std::string SaveDataGroup::LOG_TAG() const { return "[SaveDataGroup(" + _groupId + ")] "; }

void SaveDataGroup::_pDefaultBackend(std::shared_ptr<ISaveDataBackend> backend) {
    if (backend == _defaultBackend) return;
    // Stored even when the group has its own backend, so that clearing that one later falls back
    // to the newest default. The records are re-read only if the default is the one in use.
    _defaultBackend = std::move(backend);
    if (!_nonDefaultBackend) OnBackendChanged();
}

void SaveDataGroup::_pNonDefaultBackend(std::shared_ptr<ISaveDataBackend> backend) {
    Log::Info(LOG_TAG() + "_pNonDefaultBackend_set: " + (backend ? backend->_pSaveDataBackendId() : "null"));
    SetNonDefaultBackend(std::move(backend));
}

void SaveDataGroup::SetNonDefaultBackend(std::shared_ptr<ISaveDataBackend> newBackend) {
    if (newBackend == _nonDefaultBackend) return;
    // Assigned before OnBackendChanged, which asks _pBackend() for the backend now in effect.
    _nonDefaultBackend = std::move(newBackend);
    OnBackendChanged();
}

// With no backend left the records stay as they are; typed reads then give their defaults, and
// writes, deletes and Save stop at their own null checks.
void SaveDataGroup::OnBackendChanged() {
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    Log::Info(LOG_TAG() + "OnBackendChanged: " + (backend ? backend->_pSaveDataBackendId() : "null"));
    CheckInitKeyData();
}

// In group "shop" the key "coins" becomes "shop_coins" and the key list itself "shop_SDGKLK";
// without prefixes both stay bare. This keeps the lists of several groups in one store apart.
std::string SaveDataGroup::GetFullKey(std::string_view key) const {
    return _isPrefixKeys ? _groupId + "_" + std::string(key) : std::string(key);
}

// The two characters are the key list's separators and must change together with
// KEY_LIST_KEY_SEPARATOR and KEY_LIST_TYPE_SEPARATOR.
void SaveDataGroup::ValidateKey(std::string_view key) {
    if (key.find_first_of(":;") != std::string_view::npos) {
        throw std::invalid_argument("Invalid save data key: " + std::string(key));
    }
}

// ---- records ----

std::shared_ptr<SaveDataGroup::KeyData> SaveDataGroup::FindKeyData(std::string_view key) {
    // A known record answers without asking the backend. Only an unknown key goes to the store,
    // and finding it there adds a record, so even a read can cause the key list to be rewritten.
    if (auto it = _keyDataDict.find(key); it != _keyDataDict.end()) return it->second;
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    if (!backend) return nullptr;
    std::string fullKey = GetFullKey(key);
    if (!backend->HasKey(fullKey)) return nullptr;
    // Stored by an older build or another writer: adopt it, type unknown until written.
    auto kd = std::make_shared<KeyData>(KeyData{std::string(key), fullKey, EValueType::UNKNOWN, false});
    AddKeyData(kd);
    return kd;
}

// Returns a record of the wanted type. An UNKNOWN one takes the type on, a matching one is reused,
// and a mismatch is replaced: after SetInt, a SetString on the same key drops the INT record and
// appends a STRING one at the end of the list.
std::shared_ptr<SaveDataGroup::KeyData> SaveDataGroup::EnsureKeyData(std::string_view key, EValueType valueType) {
    if (std::shared_ptr<KeyData> kd = FindKeyData(key)) {
        if (kd->_valueType == EValueType::UNKNOWN) {
            kd->_valueType = valueType;  // no list rewrite for the type alone
            return kd;
        }
        if (kd->_valueType == valueType) return kd;
        Log::Error(LOG_TAG() + "EnsureKeyData: Value type mismatch for key: " + std::string(key) + "(" +
                   EValueTypeName(kd->_valueType) + " != " + EValueTypeName(valueType) + ")");
        // AddKeyData ignores a key that is already listed, so the old record has to go first or
        // the new type would be lost.
        RemoveKeyData(key);
    }
    auto kd = std::make_shared<KeyData>(KeyData{std::string(key), GetFullKey(key), valueType, false});
    AddKeyData(kd);
    return kd;
}

// Adding and removing records happens between these two calls, with OnKeyListChanged as the
// counter's callback. InitKeyData clears without them, because there the stored list is about to
// be read, not replaced.
void SaveDataGroup::BeginKeyListChange() { _keyListChanges->BeginJob(); }
void SaveDataGroup::EndKeyListChange() { _keyListChanges->EndJob(); }

void SaveDataGroup::AddKeyData(const std::shared_ptr<KeyData>& kd) {
    // A key already listed stays where it is (a refused debug delete re-adds its own record).
    if (_keyDataDict.find(kd->_key) != _keyDataDict.end()) return;
    // List and map change inside one pair, so the list is not written while the two disagree.
    BeginKeyListChange();
    _keyDataList.push_back(kd);
    _keyDataDict.emplace(kd->_key, kd);
    EndKeyListChange();
}

void SaveDataGroup::RemoveKeyData(std::string_view key) {
    auto it = _keyDataDict.find(key);
    if (it == _keyDataDict.end()) return;
    // The size serves as "not in the list": with three records a miss gives index 3, which the
    // last overload treats as invalid, so it erases the map entry alone.
    int index = static_cast<int>(_keyDataList.size());
    for (std::size_t i = 0; i < _keyDataList.size(); ++i) {
        if (_keyDataList[i] == it->second) {
            index = static_cast<int>(i);
            break;
        }
    }
    RemoveKeyData(std::string(key), true, index, index < static_cast<int>(_keyDataList.size()));
}

void SaveDataGroup::RemoveKeyData(int keyIdx) {
    if (keyIdx < 0 || keyIdx >= static_cast<int>(_keyDataList.size())) return;
    // Copied, so the name does not depend on the record being removed.
    const std::string key = _keyDataList[keyIdx]->_key;
    RemoveKeyData(key, _keyDataDict.find(key) != _keyDataDict.end(), keyIdx, true);
}

// Shared last step of both overloads. It checks the map and the index again itself, and returns
// before opening a change when there is nothing to remove, so the stored list is not rewritten for
// nothing.
void SaveDataGroup::RemoveKeyData(const std::string& key, bool dictContains, int keyIdx, bool listContains) {
    Log::Info(LOG_TAG() + "RemoveKeyData: " + key + " @ " + std::to_string(keyIdx));
    const bool validIndex = keyIdx >= 0 && keyIdx < static_cast<int>(_keyDataList.size());
    const bool inDict = _keyDataDict.find(key) != _keyDataDict.end();
    if (!(dictContains || inDict) && !(listContains && validIndex)) return;
    BeginKeyListChange();
    if (dictContains || inDict) _keyDataDict.erase(key);
    if (validIndex) _keyDataList.erase(_keyDataList.begin() + keyIdx);
    EndKeyListChange();
}

void SaveDataGroup::RemoveAllKeyData() {
    Log::Info(LOG_TAG() + "RemoveAllKeyData");
    if (_keyDataList.empty() && _keyDataDict.empty()) return;
    BeginKeyListChange();
    _keyDataList.clear();
    _keyDataDict.clear();
    EndKeyListChange();
}

// ---- the stored key list ----

std::string SaveDataGroup::SerializeKeyList() const {
    // Pairs are written in list order, so reading them back restores the order in which keys
    // became known.
    return KeyListSerializer().SerializePairs(
        static_cast<int>(_keyDataList.size()), [&](int i) -> SimpleDataSerializer::Text { return _keyDataList[i]->_key; },
        [&](int i) -> SimpleDataSerializer::Text {
            const ValueTypeData* data = GetValueTypeData(_keyDataList[i]->_valueType);
            if (data) return data->_serializedTypeId;
            Log::Error(LOG_TAG() + "SerializeKeyList: Failed to find value type data for value type: " +
                       EValueTypeName(_keyDataList[i]->_valueType));
            return std::nullopt;  // written as "null"
        });
}

// Saving the list can change it. When "coins" is the first key in an empty store, the first pass
// writes a list holding just "coins", and its SetString registers SDGKLK. That nested call only
// sets the dirty flag, so a second pass writes both keys. By then SDGKLK is known as STRING,
// nothing changes, and the loop ends.
void SaveDataGroup::OnKeyListChanged() {
    if (_writingKeyList) {
        _keyListDirty = true;
        return;
    }
    _writingKeyList = true;
    do {
        _keyListDirty = false;
        const std::string text = SerializeKeyList();
        Log::Info(LOG_TAG() + "OnKeyListChanged: " + text);
        if (!text.empty()) SetString(KEY_LIST_KEY, text);  // an empty list leaves the stored one
    } while (_keyListDirty);
    _writingKeyList = false;
}

// InitKeyData uses the backend without a null check of its own, so it must be reached through
// here.
void SaveDataGroup::CheckInitKeyData() {
    if (_pBackend()) InitKeyData();
}

void SaveDataGroup::InitKeyData() {
    Log::Info(LOG_TAG() + "InitKeyData");
    _keyDataList.clear();
    _keyDataDict.clear();
    _keyListChanges = std::make_unique<JobCounter>([this] { OnKeyListChanged(); });
    // Read straight from the backend, not through GetString. That would adopt SDGKLK as a new
    // record and so write a one-key list over the stored one before it was read.
    std::optional<std::string> text = _pBackend()->GetString(GetFullKey(KEY_LIST_KEY), std::nullopt);
    // Without a stored list the group starts empty, and stored keys are adopted as they are used.
    if (!text || text->empty()) return;
    Log::Info(LOG_TAG() + "InitKeyData: " + *text);
    DeserializeKeyList(*text);
    ValidateKeyList();
}

void SaveDataGroup::DeserializeKeyList(const std::string& text) {
    // Held open over the whole read, so the stored list is not rewritten from a half-filled one
    // after each key.
    BeginKeyListChange();
    bool readable = KeyListSerializer().DeserializePairs(
        text, nullptr, [&](int, const std::string& key, const SimpleDataSerializer::Text& id) {
            const ValueTypeData* data = id ? GetValueTypeData(*id) : nullptr;
            // An entry with an unreadable type is skipped, not fatal: its value stays in the store
            // and is adopted as UNKNOWN at the next lookup.
            if (!data) {
                Log::Error(LOG_TAG() + "DeserializeKeyList: Failed to find value type data for deserialized value type: " +
                           id.value_or("null"));
                return;
            }
            EnsureKeyData(key, data->_valueType);
        });
    if (!readable) {
        // Only a damaged store gets here; the keys read so far stay, later ones are adopted on use.
        Log::Error(LOG_TAG() + "DeserializeKeyList: Damaged key list, kept the keys before the damage: " + text);
    }
    EndKeyListChange();
}

// Drops records whose value is gone from the backend. The index stands still after a removal
// because the next record moves into its place: in A, B, C with B missing, B goes at index 1 and C
// is then checked at index 1.
void SaveDataGroup::ValidateKeyList() {
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    bool opened = false;
    for (std::size_t i = 0; i < _keyDataList.size();) {
        if (backend->HasKey(_keyDataList[i]->_fullKey)) {
            ++i;
            continue;
        }
        // Opened at the first missing key only, so a complete list causes no rewrite here.
        if (!opened) BeginKeyListChange();
        opened = true;
        RemoveKeyData(static_cast<int>(i));
    }
    if (opened) EndKeyListChange();
}

// ---- typed reads and writes ----

void SaveDataGroup::Write(const char* opening, std::string_view key, EValueType valueType, const BackendWrite& write) {
    // Comes first, so a bad key throws even when there is no backend or the group is locked.
    ValidateKey(key);
    const std::string head = LOG_TAG() + opening + std::string(key);
    // A copy of the pointer keeps this backend alive until the write is done.
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    if (!backend) {
        Log::Error(head + " ): No backend");
        return;
    }
    if (_isDebugLocked) {
        Log::Warning(head + " ): Group debug locked");
        return;
    }
    // The record, and with it the stored key list, is updated before the value is written. If the
    // value never arrives, ValidateKeyList removes the key at the next read of the list. The key's
    // lock lives on the record, so it can only be tested after this.
    std::shared_ptr<KeyData> kd = EnsureKeyData(key, valueType);
    if (kd->_isDebugLocked) {
        Log::Warning(head + " ): Key debug locked");
        return;
    }
    write(*backend, kd->_fullKey);
}

bool SaveDataGroup::HasKey(std::string_view key) { return FindKeyData(key) != nullptr; }

// The typed reads ignore both locks and the recorded type: GetInt on a key recorded as STRING
// still asks the backend for an int.
bool SaveDataGroup::GetBool(std::string_view key, bool defaultValue) {
    return ReadValue(key, defaultValue, [](ISaveDataBackend& b, const std::string& k, bool d) { return b.GetBool(k, d); });
}
int SaveDataGroup::GetInt(std::string_view key, int defaultValue) {
    return ReadValue(key, defaultValue, [](ISaveDataBackend& b, const std::string& k, int d) { return b.GetInt(k, d); });
}
std::int64_t SaveDataGroup::GetLong(std::string_view key, std::int64_t defaultValue) {
    return ReadValue(key, defaultValue,
                     [](ISaveDataBackend& b, const std::string& k, std::int64_t d) { return b.GetLong(k, d); });
}
std::uint64_t SaveDataGroup::GetULong(std::string_view key, std::uint64_t defaultValue) {
    return ReadValue(key, defaultValue,
                     [](ISaveDataBackend& b, const std::string& k, std::uint64_t d) { return b.GetULong(k, d); });
}
float SaveDataGroup::GetFloat(std::string_view key, float defaultValue) {
    return ReadValue(key, defaultValue, [](ISaveDataBackend& b, const std::string& k, float d) { return b.GetFloat(k, d); });
}
double SaveDataGroup::GetDouble(std::string_view key, double defaultValue) {
    return ReadValue(key, defaultValue, [](ISaveDataBackend& b, const std::string& k, double d) { return b.GetDouble(k, d); });
}
// The default is passed down to the backend; if that still answers with nothing, the result is an
// empty string.
std::string SaveDataGroup::GetString(std::string_view key, std::string_view defaultValue) {
    return ReadValue(key, std::string(defaultValue), [](ISaveDataBackend& b, const std::string& k, std::string d) {
        return b.GetString(k, d).value_or(std::string());
    });
}
engine::DateTime SaveDataGroup::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
    return ReadValue(key, defaultValue, [](ISaveDataBackend& b, const std::string& k, engine::DateTime d) {
        return SaveDataBackendExtensions::GetDateTime(b, k, d);
    });
}

// The setters capture by reference because Write runs the lambda before it returns. The opening
// text starts the log line, as in "SetBool( muted ): Key debug locked".
void SaveDataGroup::SetBool(std::string_view key, bool value) {
    Write("SetBool( ", key, EValueType::BOOL, [&](ISaveDataBackend& b, const std::string& k) { b.SetBool(k, value); });
}
void SaveDataGroup::SetInt(std::string_view key, int value) {
    Write("SetInt( ", key, EValueType::INT, [&](ISaveDataBackend& b, const std::string& k) { b.SetInt(k, value); });
}
void SaveDataGroup::SetLong(std::string_view key, std::int64_t value) {
    Write("SetLong( ", key, EValueType::LONG, [&](ISaveDataBackend& b, const std::string& k) { b.SetLong(k, value); });
}
void SaveDataGroup::SetULong(std::string_view key, std::uint64_t value) {
    Write("SetULong( ", key, EValueType::ULONG, [&](ISaveDataBackend& b, const std::string& k) { b.SetULong(k, value); });
}
void SaveDataGroup::SetFloat(std::string_view key, float value) {
    Write("SetFloat( ", key, EValueType::FLOAT, [&](ISaveDataBackend& b, const std::string& k) { b.SetFloat(k, value); });
}
void SaveDataGroup::SetDouble(std::string_view key, double value) {
    Write("SetDouble( ", key, EValueType::DOUBLE, [&](ISaveDataBackend& b, const std::string& k) { b.SetDouble(k, value); });
}
// OnKeyListChanged stores the key list through here as well, so that write passes the same checks
// as a caller's.
void SaveDataGroup::SetString(std::string_view key, std::string_view value) {
    Write("SetString( ", key, EValueType::STRING, [&](ISaveDataBackend& b, const std::string& k) { b.SetString(k, value); });
}
// Dates go through SaveDataBackendExtensions in both directions; GetDateTime has to read the form
// written here.
void SaveDataGroup::SetDateTime(std::string_view key, engine::DateTime value) {
    Write("SetDateTime( ", key, EValueType::DATE_TIME, [&](ISaveDataBackend& b, const std::string& k) {
        SaveDataBackendExtensions::SetDateTime(b, k, value);
    });
}

// ---- deleting and saving ----

void SaveDataGroup::DeleteKey(std::string_view key) {
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    if (!backend) return;
    if (_isDebugLocked) {
        Log::Warning(LOG_TAG() + "DeleteKey( " + std::string(key) + " ): Group debug locked");
        return;
    }
    // Looking the key up adopts a stored but unlisted one, so such a key can be deleted too.
    std::shared_ptr<KeyData> kd = FindKeyData(key);
    if (!kd) return;
    if (kd->_isDebugLocked) {
        Log::Warning(LOG_TAG() + "DeleteKey( " + std::string(key) + " ): Key debug locked");
        return;
    }
    backend->DeleteKey(kd->_fullKey);
    RemoveKeyData(key);
}

void SaveDataGroup::DeleteAll() {
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    if (!backend) return;
    if (_isDebugLocked) {
        Log::Warning(LOG_TAG() + "DeleteAll: Group debug locked");
        return;
    }
    // Covers listed keys only, which include SDGKLK once a list has been written, so the stored
    // list goes too. Records are removed after the loop, since erasing inside it would invalidate
    // the iteration.
    for (const auto& kd : _keyDataList) {
        if (kd->_isDebugLocked) {
            Log::Warning(LOG_TAG() + "DeleteAll: Key debug locked: " + kd->_key);
        } else {
            backend->DeleteKey(kd->_fullKey);
        }
    }
    // Locked keys lose their record as well; their stored value is adopted again as UNKNOWN at the
    // next lookup.
    RemoveAllKeyData();
}

void SaveDataGroup::Save() {
    // Chosen before the listeners run, so one that swaps the backend does not change which store
    // is written in this call.
    std::shared_ptr<ISaveDataBackend> backend = _pBackend();
    if (!backend) return;
    // Must precede the backend's Save, so that values set by listeners are part of what is
    // written.
    _onPreSave.Invoke();
    backend->Save();
}

}  // namespace TavikEngine::SaveData
