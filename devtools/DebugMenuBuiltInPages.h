#pragma once
// The pages the debug-menu host builds when it starts: the main page, "SYSTEM INFO",
// "BUILD INFO", "SCENE HIERARCHY", "SCENE LOADER", "ASSET REPORT", then the game's page.
// This library hands them to the host (TavikDebugMenuManager::SetBuiltInPages), which sits
// in a lower layer and knows none of them.

#include <memory>
#include <string>

class TavikDebugMenu;
class TavikDebugMenuManager;

class DebugMenuBuiltInPages {
public:
    /// Makes and registers the built-in pages for `host`, in their order.
    static void Build(TavikDebugMenuManager& host);
    /// "SCENE LOADER": one button per scene of the build list, loading it in place.
    static std::shared_ptr<TavikDebugMenu> AddSceneLoaderMenu();
    /// "ASSET REPORT": reports, report files, unloading unused assets.
    static std::shared_ptr<TavikDebugMenu> AddAssetLoggerMenu();
    /// Writes `report` to `path` and tells the page how it went: "File saved to" only when
    /// the file was written.
    static void SaveReport(TavikDebugMenu& page, const std::string& path, const std::string& report);
    /// Unloads what nothing uses and tells the page how many objects went, counted once the
    /// unload is done.
    static void UnloadUnusedAssets(TavikDebugMenu& page);
    /// "asset_report_dd-MM-yy_HH.mm.ss.txt" for the local time now.
    static std::string ReportFileName();
};
