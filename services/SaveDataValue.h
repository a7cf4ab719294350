#pragma once
// One save key with a cached value, read and written through the typed getter and setter of
// a group or of the facade. After the first read the value is not read again until deleted.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "services/ISaveDataGroup.h"
#include "services/SaveDataFacade.h"

namespace TavikEngine::SaveData {

template <typename T>
class SaveDataValue {
public:
    static constexpr const char* LOG_TAG = "[SaveDataValue] ";
    using DGetValue = std::function<T(const std::string& key, T defaultValue)>;
    using DSetValue = std::function<void(const std::string& key, T value)>;
    using DGetDefaultValue = std::function<T()>;

    /// Nothing cached; `group` null means the global group.
    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, T defaultValue,
                  std::shared_ptr<ISaveDataGroup> group = nullptr)
        : _group(std::move(group)), _defaultValue(std::move(defaultValue)), _key(std::move(key)),
          _getValue(std::move(getValue)), _setValue(std::move(setValue)) {}
    /// The group is the facade's named group `groupID` (made when missing).
    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, T defaultValue, const std::string& groupID)
        : SaveDataValue(std::move(key), std::move(getValue), std::move(setValue), std::move(defaultValue),
                        SaveDataFacade::FindOrCreateSaveDataGroup(groupID)) {}
    /// The default comes from `getDefaultValue` at each use.
    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, DGetDefaultValue getDefaultValue,
                  std::shared_ptr<ISaveDataGroup> group = nullptr)
        : _group(std::move(group)), _key(std::move(key)), _getValue(std::move(getValue)), _setValue(std::move(setValue)),
          _getDefaultValue(std::move(getDefaultValue)) {}
    SaveDataValue(std::string key, DGetValue getValue, DSetValue setValue, DGetDefaultValue getDefaultValue,
                  const std::string& groupID)
        : SaveDataValue(std::move(key), std::move(getValue), std::move(setValue), std::move(getDefaultValue),
                        SaveDataFacade::FindOrCreateSaveDataGroup(groupID)) {}

    /// As the forms above, with `value` cached as if already read; nothing is written.
    template <typename... Rest>
    static SaveDataValue Cached(T value, Rest&&... rest) {
        SaveDataValue made(std::forward<Rest>(rest)...);
        made._value = std::move(value);
        made._hasValue = true;
        return made;
    }

    /// The cached value; else the stored one when the key exists, else the default. Cached.
    const T& _pValue() {
        if (!_hasValue) {
            const bool stored = _group ? _group->HasKey(_key) : SaveDataFacade::HasKey(_key);
            _value = stored ? _getValue(_key, _pDefaultValue()) : _pDefaultValue();
            _hasValue = true;
        }
        return _value;
    }

    /// Caches and writes `value`; an equal cached value writes nothing. Nothing is flushed.
    void _pValue(const T& value) {
        if (_hasValue && _value == value) return;
        _value = value;
        _hasValue = true;
        _setValue(_key, value);
    }

    /// Forgets the cache and deletes the key.
    void Delete() {
        _value = T{};
        _hasValue = false;
        if (_group) {
            _group->DeleteKey(_key);
        } else {
            SaveDataFacade::DeleteKey(_key);
        }
    }

private:
    T _pDefaultValue() const { return _getDefaultValue ? _getDefaultValue() : _defaultValue; }

    std::shared_ptr<ISaveDataGroup> _group;
    T _value{};
    T _defaultValue{};
    std::string _key;
    DGetValue _getValue;
    DSetValue _setValue;
    DGetDefaultValue _getDefaultValue;
    bool _hasValue = false;
};

}  // namespace TavikEngine::SaveData
