#pragma once
// How the framework keeps the value types the preference store lacks: a bool as the int 1 or 0,
// and a long, ulong, double or date-time as text. Texts use the invariant culture, so a save
// reads the same after the device language changes (the device's culture would turn 1,5 into 15).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace TavikEngine {

class PlayerPrefsUtils {
public:
    /// Parser callback: (text, out value) gives true when the text parsed.
    template <typename T>
    using TryParseValue = std::function<bool(const std::string& text, T& value)>;

    /// Any stored int other than 0 is true; an absent key gives `defaultValue`.
    [[nodiscard]] static bool GetBool(std::string_view saveKey, bool defaultValue);
    static void SetBool(std::string_view saveKey, bool value);
    /// Plain decimal text; blanks around it and a leading sign are read too.
    [[nodiscard]] static std::int64_t GetLong(std::string_view saveKey, std::int64_t defaultValue);
    static void SetLong(std::string_view saveKey, std::int64_t value);
    [[nodiscard]] static std::uint64_t GetULong(std::string_view saveKey, std::uint64_t defaultValue);
    static void SetULong(std::string_view saveKey, std::uint64_t value);
    /// General form with at most 15 significant digits ("0.3" for 0.1 + 0.2).
    [[nodiscard]] static double GetDouble(std::string_view saveKey, double defaultValue);
    static void SetDouble(std::string_view saveKey, double value);
    /// General form "MM/dd/yyyy HH:mm:ss": no zone, no fraction of a second.
    [[nodiscard]] static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue);
    static void SetDateTime(std::string_view key, engine::DateTime value);
    /// The date only, "MM/dd/yyyy"; GetDateTime reads it as midnight.
    static void SetDate(std::string_view key, engine::DateTime value);

    /// Default when the store lacks the key; else the stored string (empty when the key holds
    /// another type) through `tryParseFunc`, or the default when that fails.
    template <typename T>
    [[nodiscard]] static T GetStringAsValue(std::string_view saveKey, T defaultValue, const TryParseValue<T>& tryParseFunc);
    /// Stores `text` as the key's string.
    static void SetValueAsString(std::string_view saveKey, const std::string& text);

    // The text forms, shared with the save-data backend and its debug entries.
    [[nodiscard]] static std::string LongToString(std::int64_t value);
    [[nodiscard]] static std::string ULongToString(std::uint64_t value);
    [[nodiscard]] static std::string DoubleToString(double value);
    [[nodiscard]] static std::string DateTimeToString(const engine::DateTime& value);
    [[nodiscard]] static bool TryParseLong(const std::string& text, std::int64_t& value);
    [[nodiscard]] static bool TryParseULong(const std::string& text, std::uint64_t& value);
    [[nodiscard]] static bool TryParseDouble(const std::string& text, double& value);
    [[nodiscard]] static bool TryParseDateTime(const std::string& text, engine::DateTime& value);

private:
    [[nodiscard]] static bool HasKey(std::string_view saveKey);
    [[nodiscard]] static std::string StoredString(std::string_view saveKey);
};

template <typename T>
T PlayerPrefsUtils::GetStringAsValue(std::string_view saveKey, T defaultValue, const TryParseValue<T>& tryParseFunc) {
    if (!HasKey(saveKey)) return defaultValue;
    T value{};
    return tryParseFunc(StoredString(saveKey), value) ? value : defaultValue;
}

}  // namespace TavikEngine
