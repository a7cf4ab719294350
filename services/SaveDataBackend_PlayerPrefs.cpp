/*
 * Sends each call down one of two routes. Ints, floats and strings go straight to the engine's
 * store, while bools, longs, ulongs and doubles pass through PlayerPrefsUtils, which keeps them as
 * an int or as text. The getter and setter of a type must stay on the same route, or stored values
 * could no longer be read back.
 */
#include "services/SaveDataBackend_PlayerPrefs.h"

#include "engine/prefs/Prefs.h"
#include "services/PlayerPrefsUtils.h"

namespace TavikEngine::SaveData {

using engine::Prefs;

bool SaveDataBackend_PlayerPrefs::HasKey(std::string_view key) { return Prefs::HasKey(key); }
bool SaveDataBackend_PlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    return PlayerPrefsUtils::GetBool(key, defaultValue);
}
int SaveDataBackend_PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Prefs::GetInt(key, defaultValue); }
// Kept as text, so 5000000000, too large for a 32-bit int, survives.
std::int64_t SaveDataBackend_PlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return PlayerPrefsUtils::GetLong(key, defaultValue);
}
std::uint64_t SaveDataBackend_PlayerPrefs::GetULong(std::string_view key, std::uint64_t defaultValue) {
    return PlayerPrefsUtils::GetULong(key, defaultValue);
}
float SaveDataBackend_PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Prefs::GetFloat(key, defaultValue);
}
double SaveDataBackend_PlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
    return PlayerPrefsUtils::GetDouble(key, defaultValue);
}
std::optional<std::string> SaveDataBackend_PlayerPrefs::GetString(std::string_view key,
                                                                  std::optional<std::string> defaultValue) {
    // The optional result tells a missing string from an empty one: a stored empty string is
    // returned as it is, and the default is used only when nothing was found.
    std::optional<std::string> value = Prefs::FindString(key);
    return value ? value : defaultValue;
}
void SaveDataBackend_PlayerPrefs::SetBool(std::string_view key, bool value) { PlayerPrefsUtils::SetBool(key, value); }
void SaveDataBackend_PlayerPrefs::SetInt(std::string_view key, int value) { Prefs::SetInt(key, value); }
void SaveDataBackend_PlayerPrefs::SetLong(std::string_view key, std::int64_t value) { PlayerPrefsUtils::SetLong(key, value); }
void SaveDataBackend_PlayerPrefs::SetULong(std::string_view key, std::uint64_t value) {
    PlayerPrefsUtils::SetULong(key, value);
}
void SaveDataBackend_PlayerPrefs::SetFloat(std::string_view key, float value) { Prefs::SetFloat(key, value); }
void SaveDataBackend_PlayerPrefs::SetDouble(std::string_view key, double value) { PlayerPrefsUtils::SetDouble(key, value); }
void SaveDataBackend_PlayerPrefs::SetString(std::string_view key, std::string_view value) { Prefs::SetString(key, value); }
// Like the setters, this does not flush; a caller that needs the change saved must call Save
// afterwards.
void SaveDataBackend_PlayerPrefs::DeleteKey(std::string_view key) { Prefs::DeleteKey(key); }
void SaveDataBackend_PlayerPrefs::Save() { Prefs::Save(); }

}  // namespace TavikEngine::SaveData
