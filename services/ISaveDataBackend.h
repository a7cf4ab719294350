#pragma once
// Where a save-data group keeps its values: typed reads with defaults, typed writes, and a save
// that makes everything written so far durable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TavikEngine {

class ISaveDataBackend {
public:
    virtual ~ISaveDataBackend() = default;

    /// Names the backend in log messages.
    [[nodiscard]] virtual std::string _pSaveDataBackendId() const = 0;
    [[nodiscard]] virtual bool HasKey(std::string_view key) = 0;
    // Getters give `defaultValue` when the key is absent or its value does not read as the type.
    [[nodiscard]] virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue) = 0;
    [[nodiscard]] virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) = 0;
    [[nodiscard]] virtual std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    [[nodiscard]] virtual double GetDouble(std::string_view key, double defaultValue) = 0;
    /// The text, or `defaultValue` (which may be nothing).
    [[nodiscard]] virtual std::optional<std::string> GetString(std::string_view key,
                                                               std::optional<std::string> defaultValue) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetULong(std::string_view key, std::uint64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetDouble(std::string_view key, double value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Writes everything set so far to storage.
    virtual void Save() = 0;
};

}  // namespace TavikEngine
