#pragma once
// A named set of typed save keys over one backend. Values go to the backend at once; every key
// the group has written is recorded, with its type, in a key list kept in the backend itself
// ("SDGKLK"), read back at start-up and rewritten whenever the set of keys changes. Developers
// can lock the group or single keys from the debug pages so hand-edited values survive the
// game's next write. Locks live in memory only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/menu/TavikDebugMenu.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "framework/JobCounter.h"
#include "services/ISaveDataBackend.h"
#include "services/ISaveDataGroup.h"

namespace TavikEngine::SaveData {

class SaveDataGroup : public std::enable_shared_from_this<SaveDataGroup> {
public:
    /// How a key's value is stored; kept in the key list by member name.
    enum class EValueType {
        UNKNOWN = -1,
        NULL_ = 0,  // "NULL": the C++ name is taken by the null-pointer macro
        INT = 1,
        FLOAT = 2,
        STRING = 3,
        BOOL = 4,
        LONG = 5,
        ULONG = 6,
        DOUBLE = 7,
        DATE_TIME = 8,
    };
    /// The member's name: "UNKNOWN", "NULL", "INT", ...
    [[nodiscard]] static std::string EValueTypeName(EValueType type);

    /// A value type and the id it is listed under.
    struct ValueTypeData {
        EValueType _valueType;
        std::string _serializedTypeId;
    };

    /// One known key. Shared with the debug pages, which set and clear the lock.
    struct KeyData {
        std::string _key;      ///< as the caller names it
        std::string _fullKey;  ///< as the backend stores it
        EValueType _valueType = EValueType::UNKNOWN;
        bool _isDebugLocked = false;
    };

    class DebugMenu;
    class DebugMenu_Key;

    static constexpr const char* S_LOG_TAG = "[SaveDataGroup] ";
    static constexpr const char* KEY_LIST_KEY = "SDGKLK";
    static constexpr const char* KEY_LIST_KEY_SEPARATOR = ";";
    static constexpr const char* KEY_LIST_TYPE_SEPARATOR = ":";

    /// Reads the key list from the backend at once when there is one. `isPrefixKeys` stores
    /// keys as `groupId` + "_" + key. `defaultBackend` is the facade's default at creation
    /// (the facade passes on later changes); `nonDefaultBackend`, when set, is used instead.
    SaveDataGroup(std::string groupId, bool isPrefixKeys, std::shared_ptr<ISaveDataBackend> defaultBackend,
                  std::shared_ptr<ISaveDataBackend> nonDefaultBackend = nullptr);
    ~SaveDataGroup();
    SaveDataGroup(const SaveDataGroup&) = delete;
    SaveDataGroup& operator=(const SaveDataGroup&) = delete;

    /// "[SaveDataGroup(" + id + ")] ".
    [[nodiscard]] std::string LOG_TAG() const;
    [[nodiscard]] const std::string& _pGroupId() const { return _groupId; }
    [[nodiscard]] const std::shared_ptr<ISaveDataBackend>& _pNonDefaultBackend() const { return _nonDefaultBackend; }
    /// Logs and uses `backend` as the group's own (null: the facade's default); re-reads the key list.
    void _pNonDefaultBackend(std::shared_ptr<ISaveDataBackend> backend);
    /// The group's own backend, else the default it was given; may be null.
    [[nodiscard]] const std::shared_ptr<ISaveDataBackend>& _pBackend() const {
        return _nonDefaultBackend ? _nonDefaultBackend : _defaultBackend;
    }
    /// The facade's new default backend; a group using the default re-reads its key list.
    void _pDefaultBackend(std::shared_ptr<ISaveDataBackend> backend);
    [[nodiscard]] bool _pIsDeleted() const { return _isDeleted; }
    void _pIsDeleted(bool value) { _isDeleted = value; }
    /// Raised by Save before the backend writes.
    engine::Event<>& _OnPreSave() { return _onPreSave; }
    /// The handle that refuses every operation once the group is deleted.
    [[nodiscard]] std::shared_ptr<ISaveDataGroup> _pInterface();

    /// True when the key is known or stored (a stored key is then adopted as UNKNOWN).
    bool HasKey(std::string_view key);
    // Reads give `defaultValue` without a backend or for an unknown key.
    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue);
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue);
    [[nodiscard]] std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    [[nodiscard]] std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue);
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue);
    [[nodiscard]] double GetDouble(std::string_view key, double defaultValue);
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue);
    [[nodiscard]] engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue);
    // Writes store at once and record the key with its type. A key holding ":" or ";" is a
    // programming error (std::invalid_argument); locks refuse the write with a warning.
    void SetBool(std::string_view key, bool value);
    void SetInt(std::string_view key, int value);
    void SetLong(std::string_view key, std::int64_t value);
    void SetULong(std::string_view key, std::uint64_t value);
    void SetFloat(std::string_view key, float value);
    void SetDouble(std::string_view key, double value);
    void SetString(std::string_view key, std::string_view value);
    void SetDateTime(std::string_view key, engine::DateTime value);
    /// Removes the value and the key's record.
    void DeleteKey(std::string_view key);
    /// Removes every listed value that is not locked and empties the key list.
    void DeleteAll();
    /// Raises _OnPreSave, then has the backend write.
    void Save();
    /// A new debug page of this group.
    [[nodiscard]] std::shared_ptr<TavikDebugMenu> CreateDebugMenu();

    /// The known keys in the order they became known.
    [[nodiscard]] const std::vector<std::shared_ptr<KeyData>>& _pKeyDataList() const { return _keyDataList; }
    [[nodiscard]] bool _pIsDebugLocked() const { return _isDebugLocked; }

    [[nodiscard]] static const ValueTypeData* GetValueTypeData(EValueType valueType);
    [[nodiscard]] static const ValueTypeData* GetValueTypeData(std::string_view serializedValueTypeId);

    // Debug entries: the text the debug pages show and edit.
    /// The value as invariant text, or nothing for a type without a text form.
    [[nodiscard]] std::optional<std::string> GetValue(std::string_view key, const ValueTypeData& valueTypeData);
    /// Parses `valueStr` by type and stores it through the typed setter; true when it parsed.
    bool SetValue(std::string_view key, const std::string& valueStr, const ValueTypeData& valueTypeData);
    /// Key, type id and value text joined by "|", or nothing.
    [[nodiscard]] std::optional<std::string> SerializeEntry(std::string_view key);
    /// One entry line per listed key, each followed by a line feed.
    [[nodiscard]] std::string Serialize();
    /// Splits an entry line into key, type and value text (which may hold "|").
    static bool DeserializeEntry(std::string_view serialized, std::string& key, const ValueTypeData*& valueTypeData,
                                 std::string& valueStr);
    /// Reads one entry line and stores its value.
    bool DeserializeEntry(std::string_view serialized);
    /// Reads entry lines (ended by a line feed, a carriage return or both).
    void Deserialize(std::string_view serialized);

private:
    class Guarded;
    using BackendWrite = std::function<void(ISaveDataBackend& backend, const std::string& fullKey)>;

    [[nodiscard]] std::string GetFullKey(std::string_view key) const;
    static void ValidateKey(std::string_view key);
    std::shared_ptr<KeyData> FindKeyData(std::string_view key);
    std::shared_ptr<KeyData> EnsureKeyData(std::string_view key, EValueType valueType);
    void Write(const char* opening, std::string_view key, EValueType valueType, const BackendWrite& write);
    /// A typed read: the default without a backend or for an unknown key.
    template <typename T, typename Read>
    T ReadValue(std::string_view key, T defaultValue, Read read) {
        const std::shared_ptr<ISaveDataBackend>& backend = _pBackend();
        if (!backend) return defaultValue;
        std::shared_ptr<KeyData> kd = FindKeyData(key);
        if (!kd) return defaultValue;
        return read(*backend, kd->_fullKey, defaultValue);
    }

    void BeginKeyListChange();
    void EndKeyListChange();
    void AddKeyData(const std::shared_ptr<KeyData>& kd);
    void OnKeyListChanged();
    [[nodiscard]] std::string SerializeKeyList() const;
    void CheckInitKeyData();
    void InitKeyData();
    void DeserializeKeyList(const std::string& text);
    void ValidateKeyList();
    void RemoveKeyData(std::string_view key);
    void RemoveKeyData(int keyIdx);
    void RemoveKeyData(const std::string& key, bool dictContains, int keyIdx, bool listContains);
    void RemoveAllKeyData();
    void SetNonDefaultBackend(std::shared_ptr<ISaveDataBackend> newBackend);
    void OnBackendChanged();

    std::string _groupId;
    bool _isPrefixKeys;
    std::shared_ptr<ISaveDataBackend> _defaultBackend;
    std::shared_ptr<ISaveDataBackend> _nonDefaultBackend;
    std::vector<std::shared_ptr<KeyData>> _keyDataList;
    std::map<std::string, std::shared_ptr<KeyData>, std::less<>> _keyDataDict;
    std::unique_ptr<JobCounter> _keyListChanges;
    bool _isDebugLocked = false;
    engine::Event<> _onPreSave;
    bool _isDeleted = false;
    // The key-list write registers the key-list key, which is itself a change: a change made
    // while the list is being written asks for one more write instead of nesting.
    bool _writingKeyList = false;
    bool _keyListDirty = false;
    std::shared_ptr<Guarded> _guarded;
};

/// The debug page of one group: its entry lines, "Save", "Delete All" and one page per key.
class SaveDataGroup::DebugMenu : public TavikDebugMenu {
public:
    explicit DebugMenu(std::shared_ptr<SaveDataGroup> group);
    void OnPreShow() override;
    /// Rebuilds the buttons after all but the back button were removed.
    void AddButtons();

private:
    std::shared_ptr<SaveDataGroup> _group;
    std::string _serialized;
};

/// The debug page of one recorded key: its entry line, a value field with "Set" and
/// "Cancel", "Delete" and a lock switch. Every edit leaves the key locked.
class SaveDataGroup::DebugMenu_Key : public TavikDebugMenu {
public:
    DebugMenu_Key(std::shared_ptr<SaveDataGroup> group, std::shared_ptr<KeyData> keyData);
    void OnPreShow() override;
    /// `_serialized` = the group's entry line of the key.
    void RefreshSerialized();
    /// Puts the stored value's text back into the field.
    void ResetValueInput();
    /// Stores the field's text (parsed by type) with the lock lifted for the edit, then locks.
    void SetValue();
    /// Deletes the stored value but keeps the key listed, then locks it.
    void Delete();
    /// Flips the key's lock.
    void ToggleLock();
    /// The info area: the entry line, the value field, and "Set" and "Cancel".
    void DrawInfoArea(const engine::GUIStyle& style);

private:
    void RefreshLockLabel();

public:

    [[nodiscard]] const std::optional<std::string>& _pSerialized() const { return _serialized; }
    /// The value field's content; the GUI writes what the developer types.
    std::string _valueStrInput;

private:
    std::shared_ptr<SaveDataGroup> _group;
    std::shared_ptr<KeyData> _keyData;
    std::optional<std::string> _serialized;
};

}  // namespace TavikEngine::SaveData
