/*
 * Converts values to and from the forms the preference store can hold. Setters turn a value into
 * text and pass it to SetValueAsString, while getters fetch the text and hand it to the matching
 * TryParse function, falling back to the caller's default. Bools skip the text route and use an
 * int. Nothing here calls the store's Save, so flushing is left to the caller.
 */
#include "services/PlayerPrefsUtils.h"

#include "engine/core/Format.h"
#include "engine/prefs/Prefs.h"

namespace TavikEngine {

namespace {
// The general date form keeps whole seconds; the date form drops the time.
constexpr const char* kDateTimePattern = "MM/dd/yyyy HH:mm:ss";
// March 9, 2024 becomes 03/09/2024, month first.
constexpr const char* kDatePattern = "MM/dd/yyyy";
}  // namespace

bool PlayerPrefsUtils::HasKey(std::string_view saveKey) { return engine::Prefs::HasKey(saveKey); }
// An absent key and a stored empty string look the same here, which is why GetStringAsValue asks
// HasKey first.
std::string PlayerPrefsUtils::StoredString(std::string_view saveKey) { return engine::Prefs::GetString(saveKey, ""); }

bool PlayerPrefsUtils::GetBool(std::string_view saveKey, bool defaultValue) {
    // The default travels as 1 or 0 too, so an absent key passes through the same comparison.
    return engine::Prefs::GetInt(saveKey, defaultValue ? 1 : 0) != 0;
}
void PlayerPrefsUtils::SetBool(std::string_view saveKey, bool value) { engine::Prefs::SetInt(saveKey, value ? 1 : 0); }

std::int64_t PlayerPrefsUtils::GetLong(std::string_view saveKey, std::int64_t defaultValue) {
    // The type is spelled out because it cannot be deduced from a plain function passed as a
    // std::function parameter.
    return GetStringAsValue<std::int64_t>(saveKey, defaultValue, TryParseLong);
}
void PlayerPrefsUtils::SetLong(std::string_view saveKey, std::int64_t value) { SetValueAsString(saveKey, LongToString(value)); }

std::uint64_t PlayerPrefsUtils::GetULong(std::string_view saveKey, std::uint64_t defaultValue) {
    return GetStringAsValue<std::uint64_t>(saveKey, defaultValue, TryParseULong);
}
void PlayerPrefsUtils::SetULong(std::string_view saveKey, std::uint64_t value) {
    SetValueAsString(saveKey, ULongToString(value));
}

double PlayerPrefsUtils::GetDouble(std::string_view saveKey, double defaultValue) {
    return GetStringAsValue<double>(saveKey, defaultValue, TryParseDouble);
}
void PlayerPrefsUtils::SetDouble(std::string_view saveKey, double value) { SetValueAsString(saveKey, DoubleToString(value)); }

engine::DateTime PlayerPrefsUtils::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
    std::string text = StoredString(key);
    // Covers an absent key as well, so no separate HasKey call is needed.
    if (text.empty()) return defaultValue;
    engine::DateTime value;
    return TryParseDateTime(text, value) ? value : defaultValue;
}
void PlayerPrefsUtils::SetDateTime(std::string_view key, engine::DateTime value) {
    SetValueAsString(key, DateTimeToString(value));
}
void PlayerPrefsUtils::SetDate(std::string_view key, engine::DateTime value) {
    SetValueAsString(key, value.ToString(kDatePattern));
}

void PlayerPrefsUtils::SetValueAsString(std::string_view saveKey, const std::string& text) {
    engine::Prefs::SetString(saveKey, text);
}

std::string PlayerPrefsUtils::LongToString(std::int64_t value) { return engine::Format::ToString(value); }
std::string PlayerPrefsUtils::ULongToString(std::uint64_t value) { return engine::Format::ToString(value); }
// Fifteen digits do not restore every double exactly: 1.0 / 3 is kept as 0.333333333333333 and
// reads back slightly smaller.
std::string PlayerPrefsUtils::DoubleToString(double value) { return engine::Format::ToString(value, "G15"); }
std::string PlayerPrefsUtils::DateTimeToString(const engine::DateTime& value) { return value.ToString(kDateTimePattern); }

bool PlayerPrefsUtils::TryParseLong(const std::string& text, std::int64_t& value) {
    auto parsed = engine::Format::ParseLong(text, engine::NumberParse::Lenient);
    // The output is written only on success, so a failed parse leaves the caller's variable
    // untouched. The other TryParse functions keep the same rule.
    if (parsed) value = *parsed;
    return parsed.has_value();
}

bool PlayerPrefsUtils::TryParseULong(const std::string& text, std::uint64_t& value) {
    auto parsed = engine::Format::ParseULong(text, engine::NumberParse::Lenient);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

bool PlayerPrefsUtils::TryParseDouble(const std::string& text, double& value) {
    auto parsed = engine::Format::ParseDouble(text, engine::NumberParse::Lenient);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

bool PlayerPrefsUtils::TryParseDateTime(const std::string& text, engine::DateTime& value) {
    // Takes no pattern, so one reader serves both the full and the date-only text.
    auto parsed = engine::DateTime::Parse(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

}  // namespace TavikEngine
