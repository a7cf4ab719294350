// The scene-loader and asset-report pages the host builds at start.

#include "devtools/DebugMenuBuiltInPages.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

namespace {

// The tests run the real menu host, find one of its root pages by title, press buttons by position
// and read the page's label and text results. The host has to be started first, since it registers
// the pages, and a page is navigated to before its buttons are read. SaveReport is also called
// directly on a bare page, which lets the test choose a path that works and one that fails.
std::vector<std::string> Labels(const TavikDebugMenu& page) {
    std::vector<std::string> labels;
    for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
    return labels;
}

// Returns null when no root page has the title, so callers assert on the result before using it.
std::shared_ptr<TavikDebugMenu> Root(const std::string& title) {
    for (const auto& page : TavikDebugMenuManager::_pRootMenus()) {
        if (page->_pDebugMenuName() == title) return page;
    }
    return nullptr;
}

class DebugMenuBuiltInPagesTest : public engine::testing::RuntimeTest {
protected:
    // The frame step gives the host its start, after which the root pages can be looked up.
    void StartHost() {
        engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        runtime.StepFrames(1);
    }
};

TEST_F(DebugMenuBuiltInPagesTest, TheSceneLoaderOffersEveryBuildSceneAndLoadsItInPlace) {
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    StartHost();
    const std::shared_ptr<TavikDebugMenu> page = Root("SCENE LOADER");
    ASSERT_NE(page, nullptr);
    TavikDebugMenuManager::_pInstance()->NavigateTo(page);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Boot", "Game", "Empty"}));
    // Index 0 is the "..." entry, so the scenes begin at 1 and index 3 is "Empty".
    page->_pButtons()[3]->Press();
    EXPECT_EQ(engine::SceneRegistry::active()->name(), "Empty");
    ASSERT_NE(TavikDebugMenuManager::_pInstance(), nullptr);  // the host and its page survive
    // The page still being on top of the navigation stack shows that the load did not reset the
    // menu.
    EXPECT_EQ(TavikDebugMenuManager::_pInstance()->_pNavigationStack().back(), page);
}

TEST_F(DebugMenuBuiltInPagesTest, ASavedReportNamesItsFileOnlyWhenTheFileWasWritten) {
    TavikDebugMenu page("ASSET REPORT");
    // The test does not create the "reports" folder itself, so a successful save also covers a
    // parent folder that has to be made.
    const std::string good = runtime.dataFolder() + "/reports/" + DebugMenuBuiltInPages::ReportFileName();
    DebugMenuBuiltInPages::SaveReport(page, good, "Texture: 1\n");
    EXPECT_EQ(page._pDebugText(), "File saved to \"" + good + "\"");
    std::ifstream written(good);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "Texture: 1\n");

    // A folder where the file should be: the write fails, and the page says so.
    const std::string blocked = runtime.dataFolder() + "/blocked";
    std::filesystem::create_directories(blocked);
    DebugMenuBuiltInPages::SaveReport(page, blocked, "x");
    EXPECT_EQ(page._pDebugText(), "Could not save the file \"" + blocked + "\"");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "[FileHelper] WriteTextFile: Failed to write file:" + blocked));

    // The raw string pins the name to three two-digit groups joined by dashes, then three joined
    // by dots, which keeps colons out of the file name.
    EXPECT_TRUE(std::regex_match(DebugMenuBuiltInPages::ReportFileName(),
                                 std::regex(R"(asset_report_\d\d-\d\d-\d\d_\d\d\.\d\d\.\d\d\.txt)")));
}

TEST_F(DebugMenuBuiltInPagesTest, UnloadingCountsWhatWentOnceTheUnloadIsDone) {
    StartHost();
    const std::shared_ptr<TavikDebugMenu> page = Root("ASSET REPORT");
    ASSERT_NE(page, nullptr);
    // Nothing but the library holds these two textures once the loop ends, whereas "used" below is
    // also held by a local pointer. That difference is why the count is 2 and not 3.
    for (int i = 0; i < 2; ++i) engine::AssetLibrary::Keep(engine::Texture2D::Create(4, 4, "Unused"));
    std::shared_ptr<engine::Texture2D> used = engine::Texture2D::Create(4, 4, "Used");
    engine::AssetLibrary::Keep(used);
    TavikDebugMenuManager::_pInstance()->NavigateTo(page);
    // Iterates over a copy of the button list, so a press that changes the page's own list cannot
    // invalidate the loop.
    for (const auto& button : std::vector(page->_pButtons())) {
        if (button->_pButtonText() == "Unload unused assets") button->Press();
    }
    EXPECT_EQ(page->_pDebugText(), "Assets unloaded: 2");
    EXPECT_TRUE(engine::AssetLibrary::IsKept(*used));
}

TEST_F(DebugMenuBuiltInPagesTest, TheAssetPageShowsSavesAndComparesReports) {
    StartHost();
    const std::shared_ptr<TavikDebugMenu> page = Root("ASSET REPORT");
    ASSERT_NE(page, nullptr);
    TavikDebugMenuManager::_pInstance()->NavigateTo(page);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Show asset report", "Save asset report to file", "Unload unused assets",
                                                       "Save snapshot 1", "Diff with snapshot 1", "Save snapshot 2",
                                                       "Diff with snapshot 2", "Save snapshot 3", "Diff with snapshot 3"}));
    // The temporary shared pointer keeps the button alive until Press returns, even if the press
    // makes the page replace its buttons. Indices follow the label list above: saves for slots 1
    // to 3 are at 4, 6 and 8, and their diffs at 5, 7 and 9.
    auto press = [&](std::size_t index) { std::shared_ptr<TavikDebugMenuButton>(page->_pButtons()[index])->Press(); };

    press(1);
    // Searching backwards from position 0 can match just at the start, so this is a "begins with"
    // test.
    EXPECT_EQ(page->_pDebugText().rfind("Texture:", 0), 0u) << page->_pDebugText();

    press(2);
    const std::string prefix = "File saved to \"" + runtime.dataFolder() + "/asset_report_";
    ASSERT_EQ(page->_pDebugText().rfind(prefix, 0), 0u) << page->_pDebugText();
    // The text before the path, including the opening quote, is 15 characters long; taking 16 off
    // the size also removes the closing quote.
    const std::string path = page->_pDebugText().substr(15, page->_pDebugText().size() - 16);
    EXPECT_TRUE(std::filesystem::exists(path)) << path;

    // Saving slot 2 changes only its own label, which gains the time on a second line.
    press(6);
    EXPECT_EQ(page->_pButtons()[6]->_pButtonText().rfind("Save snapshot 2\n", 0), 0u);
    // The time itself varies, so the test asks for nothing more than some text after the line
    // break.
    EXPECT_GT(page->_pButtons()[6]->_pButtonText().size(), std::string("Save snapshot 2\n").size());
    EXPECT_EQ(page->_pButtons()[4]->_pButtonText(), "Save snapshot 1");
    press(7);
    EXPECT_NE(page->_pDebugText().find("<color=#7F7F7F>"), std::string::npos);  // nothing changed: grey zeros
    press(9);  // slot 3 was never saved
    // The empty text also shows that the diff from the previous press was replaced and not left
    // standing.
    EXPECT_EQ(page->_pDebugText(), "");
}

}  // namespace
