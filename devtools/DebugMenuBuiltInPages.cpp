/*
 * Builds the debug menu's standard pages and the actions behind their buttons. A static
 * initialiser hands Build to the menu manager as a callback; Build then sets the main page and
 * registers the root pages one after another. Button actions look up live data when pressed and
 * report back through their page's info text.
 */
#include "devtools/DebugMenuBuiltInPages.h"

#include <ctime>

#include "devtools/AssetLogger.h"
#include "devtools/MainProfiler.h"
#include "devtools/TavikDebugMenu_BuildInfo.h"
#include "devtools/TavikDebugMenu_GameCheats.h"
#include "devtools/TavikDebugMenu_MainMenu.h"
#include "devtools/TavikDebugMenu_SceneHierarchy.h"
#include "devtools/TavikDebugMenu_SystemInfo.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/render/AssetLibrary.h"
#include "framework/FileHelper.h"

namespace {
// The comma expression is there for its side effect: the callback is handed over during static
// initialisation, and `true` merely gives the constant a value.
const bool s_wired = (TavikDebugMenuManager::SetBuiltInPages(&DebugMenuBuiltInPages::Build), true);
// Token of the current main-menu subscription, kept so that a repeated Build can replace it.
engine::EventToken s_profilerButton = 0;

// "PROFILER [X]" while the main profiler runs, "PROFILER [ ]" while it is off; a press flips it.
void AddProfilerButton(TavikDebugMenu& mainMenu) {
    mainMenu.AddButton(std::make_shared<TavikDebugMenuButton>(
        mainMenu,
        TavikDebugMenuButton::TextProvider([] {
            // Looked up on each call instead of captured, so the button follows whichever profiler
            // exists at that moment. With none, the label reads "[ ]" and a press does nothing.
            const TavikEngine::MainProfiler* profiler = TavikEngine::MainProfiler::_pInstance();
            return std::string(profiler != nullptr && profiler->_pIsEnabled() ? "PROFILER [X]" : "PROFILER [ ]");
        }),
        [] {
            if (TavikEngine::MainProfiler* profiler = TavikEngine::MainProfiler::_pInstance()) profiler->_pIsEnabled(!profiler->_pIsEnabled());
        }));
}

// "Assets/Scenes/Game.scene.json" -> "Game".
std::string SceneFileName(std::string path) {
    // The folder part goes first, so a dot in a folder name cannot cut the result:
    // "Assets/v1.2/Game.scene.json" becomes "Game.scene.json", then "Game". Both kinds of slash
    // are accepted.
    const std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) path = path.substr(slash + 1);
    // The first dot, not the last, so that the whole ".scene.json" ending is dropped.
    const std::size_t dot = path.find('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}
}  // namespace

void DebugMenuBuiltInPages::Build(TavikDebugMenuManager& host) {
    // Drops the subscription of an earlier Build; otherwise the main menu would get one more
    // profiler button each time Build runs.
    TavikDebugMenuManager::_pOnBuildMainMenu().Remove(s_profilerButton);
    s_profilerButton = TavikDebugMenuManager::_pOnBuildMainMenu().Add(&AddProfilerButton);
    host._pMainMenu(std::make_shared<TavikDebugMenu_MainMenu>("MAIN DEBUG MENU"));
    TavikDebugMenuManager::RegisterRootDebugMenu(std::make_shared<TavikDebugMenu_SystemInfo>("SYSTEM INFO"));
    TavikDebugMenuManager::RegisterRootDebugMenu(std::make_shared<TavikDebugMenu_BuildInfo>("BUILD INFO"));
    TavikDebugMenuManager::RegisterRootDebugMenu(std::make_shared<TavikDebugMenu_SceneHierarchy>("SCENE HIERARCHY"));
    AddSceneLoaderMenu();
    AddAssetLoggerMenu();
    TavikDebugMenu_GameCheats::Register();
}

std::shared_ptr<TavikDebugMenu> DebugMenuBuiltInPages::AddSceneLoaderMenu() {
    auto page = std::make_shared<TavikDebugMenu>("SCENE LOADER", false);
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        // The index is captured by value because the action runs long after the loop has ended. It
        // is the scene's place in the build list, the same number that gave the button its name.
        page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, SceneFileName(engine::SceneManager::GetBuildSceneName(i)),
                                                               [i] { engine::SceneManager::LoadScene(i); }));
    }
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    return page;
}

std::shared_ptr<TavikDebugMenu> DebugMenuBuiltInPages::AddAssetLoggerMenu() {
    auto page = std::make_shared<TavikDebugMenu>("ASSET REPORT", false);
    // A raw pointer on purpose: a shared_ptr captured here would make the page own itself through
    // its buttons, and it would never be freed.
    TavikDebugMenu* self = page.get();  // the page owns its buttons, so it outlives their actions
    page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("Show asset report"), [self] {
        // Takes a new snapshot on every press, so the report shows the assets as they are then.
        self->_pInfoText(AssetLogger::CreateSnapshot()->ToString(false));
    }));
    page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("Save asset report to file"), [self] {
        SaveReport(*self, engine::Application::persistentDataPath() + "/" + ReportFileName(),
                   AssetLogger::CreateSnapshot()->ToString(false));
    }));
    page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("Unload unused assets"), [self] { UnloadUnusedAssets(*self); }));
    for (int slot = 0; slot < 3; ++slot) {
        // Slots count from 0 in AssetLogger but from 1 on the buttons: slot 0 is "Save snapshot
        // 1".
        const std::string number = std::to_string(slot + 1);
        page->AddButton(std::make_shared<TavikDebugMenuButton>(
            *page,
            TavikDebugMenuButton::TextProvider([slot, number] {
                std::string label = "Save snapshot " + number;
                // Asked for again whenever the text is read, so the second line with the time
                // stamp follows the latest save in this slot. An unused slot shows the first line
                // alone.
                if (auto saved = AssetLogger::GetSavedSnapshot(slot)) label += "\n" + saved->_timeStamp.ToString();
                return label;
            }),
            [slot] { AssetLogger::SaveSnapshot(slot); }));
        page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, "Diff with snapshot " + number, [self, slot] {
            auto diff = AssetLogger::GetDiffWithSavedSnapshot(slot);
            // The diff may be null, in which case the info text is set to an empty string.
            self->_pInfoText(diff ? diff->ToString(true) : std::string());
        }));
    }
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    return page;
}

void DebugMenuBuiltInPages::SaveReport(TavikDebugMenu& page, const std::string& path, const std::string& report) {
    if (FileHelper::WriteTextFile(path, report)) {
        page._pInfoText("File saved to \"" + path + "\"");
    } else {
        page._pInfoText("Could not save the file \"" + path + "\"");
    }
}

void DebugMenuBuiltInPages::UnloadUnusedAssets(TavikDebugMenu& page) {
    // Must be counted before the unload: 120 objects before and 95 after are reported as 25.
    const int before = engine::AssetLibrary::LoadedObjectCount();
    // The engine unloads at once, so the second count already sees what went.
    engine::AssetLibrary::UnloadUnusedAssets();
    const int after = engine::AssetLibrary::LoadedObjectCount();
    page._pInfoText("Assets unloaded: " + std::to_string(before - after));
}

std::string DebugMenuBuiltInPages::ReportFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills our own struct instead of the static buffer that localtime shares.
    localtime_r(&now, &local);
    char name[64];
    // Dots stand between the time parts because a colon is not allowed in file names on some
    // systems; 14:07:09 is written as 14.07.09. The result is 34 characters long, well within the
    // buffer.
    std::strftime(name, sizeof(name), "asset_report_%d-%m-%y_%H.%M.%S.txt", &local);
    return name;
}
