/*
 * Adapts the static preference store to the ISaveDataBackend interface. With no data members, all
 * instances work on the same keys, and creating or destroying one changes no stored value. Writes
 * and deletions are separate from Save, which the caller invokes.
 */
#pragma once
// The save-data backend over the engine's preference store. It holds nothing itself.

#include "services/ISaveDataBackend.h"

namespace TavikEngine::SaveData {

class SaveDataBackend_PlayerPrefs : public ISaveDataBackend {
public:
    static constexpr const char* LOG_TAG = "[SaveDataBackend_PlayerPrefs] ";

    /// "PlayerPrefs".
    [[nodiscard]] std::string _pSaveDataBackendId() const override { return "PlayerPrefs"; }
    [[nodiscard]] bool HasKey(std::string_view key) override;
    /// The store's int compared with 0.
    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) override;
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) override;
    // Read from decimal text; text that does not parse gives the default.
    [[nodiscard]] std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override;
    [[nodiscard]] std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) override;
    // Carries at most 15 significant digits, unlike GetFloat, which hands on the store's own
    // float.
    [[nodiscard]] double GetDouble(std::string_view key, double defaultValue) override;
    // Both default and result may be nullopt, so a caller can tell an absent key from an empty
    // string.
    [[nodiscard]] std::optional<std::string> GetString(std::string_view key,
                                                       std::optional<std::string> defaultValue) override;
    void SetBool(std::string_view key, bool value) override;
    void SetInt(std::string_view key, int value) override;
    void SetLong(std::string_view key, std::int64_t value) override;
    void SetULong(std::string_view key, std::uint64_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetDouble(std::string_view key, double value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    /// The store's explicit save.
    void Save() override;
};

}  // namespace TavikEngine::SaveData
