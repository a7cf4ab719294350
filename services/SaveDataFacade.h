#pragma once
// The one entry to save data: typed reads and writes on the group "global" (bare keys), named
// groups with prefixed keys, and Save, which raises the pre-save event and then has the store
// write. A load hook subscribes Save to every application close and registers the
// "SAVE DATA FACADE" debug page before the first scene loads.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devtools/menu/TavikDebugMenu.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "services/ISaveDataBackend.h"
#include "services/ISaveDataGroup.h"
#include "services/SaveDataGroup.h"

namespace TavikEngine::SaveData {

class SaveDataFacade {
public:
    static constexpr const char* LOG_TAG = "[SaveDataFacade] ";

    /// The root debug page: one button per group, rebuilt at every show.
    class DebugMenu : public TavikDebugMenu {
    public:
        DebugMenu();
        void OnPreShow() override;
        /// One page for the global group, then one per named group in creation order.
        void CreateGroupMenus();
    };

    /// The global group's HasKey (an unlisted stored key is adopted).
    static bool HasKey(std::string_view key);
    // Typed reads and writes on the global group; a write reaches the store's memory at once.
    [[nodiscard]] static bool GetBool(std::string_view key, bool defaultValue = false);
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    [[nodiscard]] static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    [[nodiscard]] static std::uint64_t GetULong(std::string_view key, std::uint64_t defaultValue = 0);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    [[nodiscard]] static double GetDouble(std::string_view key, double defaultValue = 0.0);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    [[nodiscard]] static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue = {});
    static void SetBool(std::string_view key, bool value);
    static void SetInt(std::string_view key, int value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetULong(std::string_view key, std::uint64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetDateTime(std::string_view key, engine::DateTime value);
    static void DeleteKey(std::string_view key);
    /// The global group's DeleteAll; named groups are untouched.
    static void DeleteAll();
    /// Saves the global group, then every named group in creation order.
    static void Save();
    /// Raised just before each save of the global group.
    [[nodiscard]] static engine::Event<>& _pOnPreSave();

    /// The backend of every group without its own (the preference store unless replaced).
    [[nodiscard]] static const std::shared_ptr<ISaveDataBackend>& _pDefaultBackend();
    /// Replaces the default backend; groups see it at their next operation.
    static void SetDefaultBackend(std::shared_ptr<ISaveDataBackend> backend);
    /// Gives the global group its own backend (it re-reads its key list).
    static void SetBackend(std::shared_ptr<ISaveDataBackend> backend);

    /// A new named group (or the existing one, with an error).
    static std::shared_ptr<ISaveDataGroup> CreateSaveDataGroup(const std::string& groupID,
                                                               std::shared_ptr<ISaveDataBackend> nonDefaultBackend = nullptr);
    static std::shared_ptr<ISaveDataGroup> FindOrCreateSaveDataGroup(const std::string& groupID,
                                                                     std::shared_ptr<ISaveDataBackend> nonDefaultBackend = nullptr);
    [[nodiscard]] static std::shared_ptr<SaveDataGroup> FindExternalGroup(std::string_view groupID);
    /// Empties the group (locks apply), forgets it and marks its handles deleted.
    static void DeleteSaveDataGroup(const std::string& groupID);

    /// The registered "SAVE DATA FACADE" page, set by the load hook.
    [[nodiscard]] static const std::shared_ptr<TavikDebugMenu>& _pDebugMenu();
    /// The global group.
    [[nodiscard]] static const std::shared_ptr<SaveDataGroup>& _pGlobalData();
    /// The named groups in creation order.
    [[nodiscard]] static const std::vector<std::pair<std::string, std::shared_ptr<SaveDataGroup>>>& _pExtGroups();

    /// The load hook: Save on every close, the static set-up, the debug page. Registered with
    /// the engine's load hooks; runs once per run.
    static void InitOnLoad();

private:
    static void EnsureInitialised();
    static void InitDefaultBackend();
    static void InitGlobalData();
    static void InitExternalGroups();
    static void CreateDebugMenu();
    static SaveDataGroup& Global();
};

}  // namespace TavikEngine::SaveData
