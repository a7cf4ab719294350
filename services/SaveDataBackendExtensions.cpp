/*
 * Adds date-times to a backend through its string calls alone, sharing the text form and parser of
 * PlayerPrefsUtils.
 */
#include "services/SaveDataBackendExtensions.h"

#include "services/PlayerPrefsUtils.h"

namespace TavikEngine {

engine::DateTime SaveDataBackendExtensions::GetDateTime(ISaveDataBackend& backend, std::string_view key,
                                                        engine::DateTime defaultValue) {
    // Passing no default lets an absent key come back as nullopt, which then joins empty text in
    // giving the caller's default.
    std::optional<std::string> text = backend.GetString(key, std::nullopt);
    if (!text || text->empty()) return defaultValue;
    engine::DateTime value;
    return PlayerPrefsUtils::TryParseDateTime(*text, value) ? value : defaultValue;
}

void SaveDataBackendExtensions::SetDateTime(ISaveDataBackend& backend, std::string_view key,
                                            const engine::DateTime& value) {
    backend.SetString(key, PlayerPrefsUtils::DateTimeToString(value));
}

void SaveDataBackendExtensions::SetDate(ISaveDataBackend& backend, std::string_view key, const engine::DateTime& value) {
    // Must stay equal to kDatePattern in PlayerPrefsUtils.cpp, which is local to that file.
    backend.SetString(key, value.ToString("MM/dd/yyyy"));
}

}  // namespace TavikEngine
