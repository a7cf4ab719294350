// The device, quality, analyser and build pages.

#include "devtools/TavikDebugMenu_SystemInfo.h"

#include <gtest/gtest.h>

#include "devtools/TavikDebugMenu_BuildInfo.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestRuntime.h"
#include "services/BraskBuildInfo.h"

namespace {

// Opens the device, quality, analyser and build pages on a menu host and compares their buttons
// and lines of text. Lines cuts a page's text into single lines, which the tests then address by
// index, so the checks pin the order of the facts as well as their wording. Adding, dropping or
// moving a fact on a page shifts these indices and the expected counts.
std::vector<std::string> Labels(const TavikDebugMenu& page) {
    std::vector<std::string> labels;
    for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
    return labels;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The search goes on 2 characters past each match, the length of the separator, so a separator
    // of another length would break this step. With "a", separator, "b" the first match is at 1,
    // "a" is stored and the next search starts at 3. Two separators in a row give an empty line.
    for (std::size_t end; (end = text.find(TavikDebugMenu::NEW_LINE, start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    // Text that ends in a separator adds no empty last line, so the counts are the same with or
    // without a closing one, and empty text gives no lines.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

class TavikDebugMenu_SystemInfoTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        runtime.StepFrames(1);
    }
    TavikDebugMenuManager* host = nullptr;
};

TEST_F(TavikDebugMenu_SystemInfoTest, TheDevicePageShowsTwoColumnsAndOpensQualityAndTheAnalyser) {
    // A fixed count gives the page one value that does not depend on the machine. It is set before
    // the page is opened, since the text is made then.
    engine::SystemInfo::OverrideProcessorCount(6);
    auto page = std::make_shared<TavikDebugMenu_SystemInfo>("SYSTEM INFO");
    host->NavigateTo(page);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "QUALITY", "DEVICE ANALYSER"}));
    const std::vector<std::string> left = Lines(page->_pDebugText());
    // The fatal check on the size comes first because the lines below index into the list.
    ASSERT_EQ(left.size(), 14u);
    // The model differs between machines, so only the label in front of it is compared.
    EXPECT_EQ(left[0].rfind("DeviceModel: ", 0), 0u);
    EXPECT_EQ(left[6], "ProcessorCount: 6");
    EXPECT_EQ(left[13], "SupportsGyroscope: False");
    const std::vector<std::string> right = Lines(page->_pSecondColumnDebugInfo());
    ASSERT_EQ(right.size(), 16u);
    EXPECT_EQ(right[7], "GraphicsDeviceID: 0");
    EXPECT_EQ(right[15].rfind("GraphicsShaderLevel: ", 0), 0u);
    // The columns split the inset info area in two.
    EXPECT_FLOAT_EQ(page->_pLeftSide().width * 2, host->_pInfoTextDisplayArea().width);
    EXPECT_FLOAT_EQ(page->_pRightSide().x, page->_pLeftSide().xMax());

    // Quality: one button per level; the page names the current one after a refresh.
    page->_pButtons()[1]->Press();
    const std::shared_ptr<TavikDebugMenu> quality = page->_pQualityMenu();
    std::vector<std::string> expected{"...", "Refresh Info"};
    // The levels follow the two fixed buttons, so level n is at index n + 2.
    for (const std::string& name : engine::QualitySettings::names()) expected.push_back(name);
    EXPECT_EQ(Labels(*quality), expected);
    // Index 2 is the first level, number 0. The refresh at index 1 then renews the text, which has
    // to name that level.
    quality->_pButtons()[2]->Press();
    quality->_pButtons()[1]->Press();
    EXPECT_EQ(quality->_pDebugText(), "Level:\t" + engine::QualitySettings::names()[0]);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);

    // Back on the device page: shown again, both columns made again.
    engine::SystemInfo::OverrideProcessorCount(2);
    // The first button, "...", leads back to the device page. The count there must go from 6 to 2
    // without a refresh being pressed.
    quality->_pButtons()[0]->Press();
    EXPECT_EQ(Lines(page->_pDebugText())[6], "ProcessorCount: 2");

    page->_pButtons()[2]->Press();
    const std::vector<std::string> scores = Lines(page->_pDeviceAnalyserMenu()->_pDebugText());
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_EQ(scores[0].rfind("OVERALL SCORE: ", 0), 0u);
    EXPECT_EQ(scores[3].rfind("Graphics RAM Score: ", 0), 0u);
    EXPECT_EQ(scores[3].find('.'), std::string::npos);  // whole numbers
}

TEST_F(TavikDebugMenu_SystemInfoTest, TheBuildPageListsFifteenFactsWithSplitApkAsABoolean) {
    // The stored flag has a leading space and capitals. Reading it as a boolean has to cope with
    // both, and the page prints "True" whatever the spelling in the data.
    TavikEngine::BraskBuildInfo::Initialize("APP_NAME=Isle\nSPLIT_APK= TRUE\nVERSION=1.2\n");
    auto page = std::make_shared<TavikDebugMenu_BuildInfo>("BUILD INFO");
    host->NavigateTo(page);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"..."}));
    const std::vector<std::string> lines = Lines(page->_pDebugText());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "AppName: Isle");
    EXPECT_EQ(lines[2], "BuildDate: 1985-08-26 01:20:00");  // the default when unset
    EXPECT_EQ(lines[12], "SplitApk: True");  // read as a flag, not printed as stored
    EXPECT_EQ(lines[14], "Version: 1.2");
}

}  // namespace
