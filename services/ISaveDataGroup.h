/*
 * Abstract access to typed values under string keys, with no state or logic of its own. Each typed
 * read names the value to give back when there is none, and each write takes a key and a value of
 * the same type.
 */
#pragma once
// The handle the save-data facade gives out for a named group. Once the facade deletes the
// group, every operation through the handle logs an error and gives the caller's default.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace TavikEngine::SaveData {

class ISaveDataGroup {
public:
    // Virtual, so that deleting an implementation through this interface runs its own destructor.
    virtual ~ISaveDataGroup() = default;

    [[nodiscard]] virtual bool HasKey(std::string_view key) = 0;
    [[nodiscard]] virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue) = 0;
    [[nodiscard]] virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) = 0;
    [[nodiscard]] virtual std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue) = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    [[nodiscard]] virtual double GetDouble(std::string_view key, double defaultValue) = 0;
    // Returns an owned string although the default comes in as a view, so the result does not
    // depend on the caller's buffer.
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    [[nodiscard]] virtual engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue) = 0;
    // The setters return nothing, so a caller gets no sign of a failed write. Views own no
    // characters: an implementation that keeps one past the call must copy it.
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetLong(std::string_view key, std::int64_t value) = 0;
    virtual void SetULong(std::string_view key, std::uint64_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetDouble(std::string_view key, double value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetDateTime(std::string_view key, engine::DateTime value) = 0;
    virtual void DeleteAll() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
};

}  // namespace TavikEngine::SaveData
