/*
 * Checks how build settings are read from KEY=VALUE lines, turned into typed values with defaults,
 * and how the bundle version becomes a list of numbers. Most tests pass the text straight to
 * Initialize; one lets the first read load it from a resource file under the data path. Loaded
 * text and derived values are kept, so a test must call Initialize or reset the statics before
 * other settings can show.
 */
#include "services/BraskBuildInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/testing/TestRuntime.h"

using TavikEngine::AppVersionFacade;
using TavikEngine::BraskBuildInfo;

namespace {

class BraskBuildInfoTest : public engine::testing::RuntimeTest {
protected:
};

TEST_F(BraskBuildInfoTest, ReadsKeyValueLinesWithFirstKeyWinningAndEmptyValuesDefaulting) {
    // Each line holds one special case: a Windows line end, an empty value, a repeated key, blanks
    // around the sign, a second "=" and an empty line.
    BraskBuildInfo::Initialize("VERSION=1.2\r\nBUILD_ID=\nVERSION=9\nTITLE = Isle\nA=B=C\n\nSPLIT_APK= True ");
    EXPECT_EQ(BraskBuildInfo::_pVersion(), "1.2");
    EXPECT_EQ(BraskBuildInfo::_pBuildId(), "Internal");
    EXPECT_EQ(BraskBuildInfo::_pTitle(), "Project Title");  // the key is "TITLE ", with its blank
    // The line splits into three parts and only the second is the value, so "=C" is lost.
    EXPECT_EQ(BraskBuildInfo::GetVar("A", "x"), "B");
    // Blanks around this value are ignored, though blanks in a key are not.
    EXPECT_TRUE(BraskBuildInfo::_pSplitApk());
    EXPECT_EQ(BraskBuildInfo::_pAppName(), "VELMOR");
    EXPECT_EQ(BraskBuildInfo::_pPlatform(), "Web");
    EXPECT_EQ(BraskBuildInfo::GetData().substr(0, 11), "VERSION=1.2");
}

TEST_F(BraskBuildInfoTest, TypedVariablesFollowTheirRules) {
    BraskBuildInfo::Initialize("LANGS=EN|DE|\nEXPORT_FORMAT=AAB\nSPLIT_APK=yes\nDEFINES=STORE_google DEBUG_MENU\nWIDTH=abc");
    // The closing "|" produces a third, empty language; empty parts are kept.
    EXPECT_EQ(BraskBuildInfo::_pLanguages(), (std::vector<std::string>{"EN", "DE", ""}));
    EXPECT_TRUE(BraskBuildInfo::_pWantAab());
    EXPECT_FALSE(BraskBuildInfo::_pWantBitcode());
    EXPECT_FALSE(BraskBuildInfo::_pSplitApk());
    // Finds the define that starts with the prefix and returns the rest of it: STORE_google gives
    // "google".
    EXPECT_EQ(BraskBuildInfo::GetDefine("STORE_", "none"), "google");
    EXPECT_EQ(BraskBuildInfo::GetDefine("MISSING", "none"), "none");
    engine::Screen::SetSize(800, 600);
    EXPECT_EQ(BraskBuildInfo::_pWidth(), 800);  // not a number: the screen's
    EXPECT_EQ(BraskBuildInfo::_pHeight(), 600);
    engine::Screen::SetSize(1024, 768);
    EXPECT_EQ(BraskBuildInfo::_pWidth(), 800);  // cached
    BraskBuildInfo::Initialize("");
    // Initialize also drops the languages derived from the previous text; otherwise EN and DE
    // would still be here.
    EXPECT_TRUE(BraskBuildInfo::_pLanguages().empty());
    EXPECT_EQ(BraskBuildInfo::GetLanguages("EN"), (std::vector<std::string>{"EN"}));
}

TEST_F(BraskBuildInfoTest, LoadsThePackagedResourceOnceOrRunsOnDefaults) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("isle-buildinfo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "resources");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read.
    std::ofstream(folder / "resources" / "BuildInfo.txt") << "BUNDLE_VERSION=1.4.2\n";
    engine::Application::dataPath(folder.string());
    EXPECT_EQ(BraskBuildInfo::_pBundleVersion(), "1.4.2");
    // Numbers that are absent are held as -1, so 1.4.2 differs from 1.4.2.0.
    EXPECT_EQ(AppVersionFacade::_pAppVersion(), (AppVersionFacade::Version{1, 4, 2, -1}));
    std::filesystem::remove_all(folder);

    // Forgets the text already loaded; without this the old 1.4.2 would still be returned although
    // its file is gone.
    engine::Statics::ResetAll();
    engine::Application::dataPath(folder.string());  // no resource at all
    EXPECT_EQ(BraskBuildInfo::GetData(), "");
    EXPECT_EQ(BraskBuildInfo::_pBundleVersion(), "0");
    // The default version reads as 0.0 instead of failing.
    EXPECT_EQ(AppVersionFacade::_pAppVersion(), (AppVersionFacade::Version{0, 0, -1, -1}));
    engine::Application::dataPath(ISLE_ASSETS_DIR);
}

TEST_F(BraskBuildInfoTest, VersionsNeedTwoToFourNumbers) {
    EXPECT_EQ(AppVersionFacade::ParseVersion("1.2.3.4"), (AppVersionFacade::Version{1, 2, 3, 4}));
    // In order: too few numbers, too many, a negative one, a letter, no text and an empty part.
    for (const char* bad : {"1", "1.2.3.4.5", "1.-2", "1.x", "", "1..2"}) {
        EXPECT_EQ(AppVersionFacade::ParseVersion(bad), std::nullopt) << bad;
    }
    BraskBuildInfo::Initialize("BUNDLE_VERSION=beta");
    EXPECT_EQ(AppVersionFacade::_pAppVersion(), std::nullopt);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[AppVersionFacade] _pAppVersion: Not a version: beta"));
}

}  // namespace
