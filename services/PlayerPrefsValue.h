#pragma once
// One preference key with a cached value: after the first read the store is not asked again
// until the value is written or deleted. Copies keep their own cache, so keep it in one field.

#include <functional>
#include <string>
#include <utility>

#include "engine/prefs/Prefs.h"

namespace TavikEngine {

template <typename T>
class PlayerPrefsValue {
public:
    static constexpr const char* LOG_TAG = "[PlayerPrefsValue] ";

    using DGetValue = std::function<T(const std::string& key, T defaultValue)>;
    using DSetValue = std::function<void(const std::string& key, T value)>;
    using DGetDefaultValue = std::function<T()>;

    /// A fixed default; nothing cached. With `saveOnSet` every change and delete flushes the store.
    PlayerPrefsValue(std::string key, DGetValue getValue, DSetValue setValue, T defaultValue, bool saveOnSet = false)
        : _defaultValue(std::move(defaultValue)), _key(std::move(key)), _getValue(std::move(getValue)),
          _setValue(std::move(setValue)), _saveOnSet(saveOnSet) {}
    /// The default comes from `getDefaultValue` at the first read that needs it.
    PlayerPrefsValue(std::string key, DGetValue getValue, DSetValue setValue, DGetDefaultValue getDefaultValue,
                     bool saveOnSet = false)
        : _key(std::move(key)), _getValue(std::move(getValue)), _setValue(std::move(setValue)),
          _getDefaultValue(std::move(getDefaultValue)), _saveOnSet(saveOnSet) {}

    /// The cached value; the first read takes it from the store, or the default when the key is absent.
    const T& _pValue() {
        if (!_hasValue) {
            _value = engine::Prefs::HasKey(_key) ? _getValue(_key, _pDefaultValue()) : _pDefaultValue();
            _hasValue = true;
        }
        return _value;
    }

    /// Caches and writes `value`; an equal cached value writes nothing.
    void _pValue(const T& value) {
        if (_hasValue && _value == value) return;
        _value = value;
        _hasValue = true;
        _setValue(_key, value);
        if (_saveOnSet) engine::Prefs::Save();
    }

    /// Forgets the cache and deletes the key; the next read gives the default.
    void Delete() {
        _value = T{};
        _hasValue = false;
        engine::Prefs::DeleteKey(_key);
        if (_saveOnSet) engine::Prefs::Save();
    }

    [[nodiscard]] const std::string& _pKey() const { return _key; }

private:
    T _pDefaultValue() const { return _getDefaultValue ? _getDefaultValue() : _defaultValue; }

    T _value{};
    T _defaultValue{};
    std::string _key;
    DGetValue _getValue;
    DSetValue _setValue;
    DGetDefaultValue _getDefaultValue;
    bool _hasValue = false;
    bool _saveOnSet = false;
};

}  // namespace TavikEngine
