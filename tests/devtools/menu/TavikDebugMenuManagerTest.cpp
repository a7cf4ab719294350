// The debug-menu host as the running game meets it: the hold that opens it, F12, the
// layout and scaling for the screen, and the root pages it starts with.

#include "devtools/menu/TavikDebugMenuManager.h"

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenu.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/gui/GUISkin.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "services/SaveDataFacade.h"

namespace {

using engine::InputInjector;

// Runs the menu host with injected touches and keys and checks when it opens, how it fits itself
// to the screen and which root pages it lists. The screen and the input are given the same size
// together. StartHost sets the hold time before the first frame, and the touches put down or
// lifted by the helpers count once frames are stepped. The hold tests use frames of 0.125 s, which
// binary floating point stores exactly, so the sums meet the hold time without rounding.
void SetScreen(int width, int height) {
    engine::Screen::SetSize(width, height);
    engine::Input::SetScreenSize(width, height);
}

class TavikDebugMenuManagerTest : public engine::testing::RuntimeTest {
protected:
    TavikDebugMenuManager& StartHost(float holdTime = 0.5f) {
        host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        host->_holdTimeToShowMenu = holdTime;
        runtime.StepFrames(1);
        return *host;
    }
    void Fingers(int count) {
        // Touches get the ids 0 to count - 1, and Lift ends the same ids, so both have to be
        // called with the same count.
        for (int i = 0; i < count; ++i) InputInjector::TouchBegin(i, {100.0f + 50.0f * i, 300.0f});
    }
    void Lift(int count) {
        for (int i = 0; i < count; ++i) InputInjector::TouchEnd(i);
    }
    TavikDebugMenuManager* host = nullptr;
};

TEST_F(TavikDebugMenuManagerTest, OnlyThreeFingersHeldLongerThanTheHoldTimeOpenTheMenu) {
    struct Case {
        int fingers;
        int frames;  // of 0.125 s against a hold time of 0.5 s
        bool opens;
    };
    // 4 frames make exactly 0.5 s: not above the hold time. The fifth takes it above.
    TavikDebugMenuManager& menu = StartHost();
    // Two or four fingers held for 10 frames, 1.25 s, must not open the menu, so the count has to
    // be exactly three. Five frames with three fingers make 0.625 s, which is above 0.5.
    for (const Case& c : {Case{2, 10, false}, Case{4, 10, false}, Case{3, 4, false}, Case{3, 5, true}}) {
        Fingers(c.fingers);
        runtime.StepFrames(c.frames, 0.125);
        EXPECT_EQ(menu._pIsShowing(), c.opens) << c.fingers << " fingers, " << c.frames << " frames";
        // One host serves all the cases, so each has to leave it closed and untouched: the fingers
        // go up, a frame lets the host see that, and the menu is closed if it was opened.
        Lift(c.fingers);
        runtime.StepFrames(1);
        menu.ExitAllMenus();
    }
}

TEST_F(TavikDebugMenuManagerTest, LiftingAFingerRestartsTheHoldAndAnOpenMenuNeedsANewHold) {
    TavikDebugMenuManager& menu = StartHost();
    Fingers(3);
    runtime.StepFrames(3, 0.125);
    // The timer stands at 0.375 s here. The lift's own frame brings it to 0.5, still not above the
    // hold time, and the frame after that sees only two fingers and starts it over.
    InputInjector::TouchEnd(2);
    runtime.StepFrames(2, 0.125);  // the lift's own frame still counts the ending touch
    InputInjector::TouchBegin(2, {300.0f, 300.0f});
    // Four frames after the restart make exactly 0.5 s again, so the menu stays shut until the
    // fifth. Had the earlier time been kept, it would be open by now.
    runtime.StepFrames(4, 0.125);
    EXPECT_FALSE(menu._pIsShowing());
    runtime.StepFrames(1, 0.125);
    ASSERT_TRUE(menu._pIsShowing());
    runtime.StepFrames(1, 0.125);
    EXPECT_EQ(menu._pMenuTimer(), 0.0f);  // held at zero while open

    TavikDebugMenuManager::NavigateBack();  // closes: the fingers never left
    // The timer starts from zero after closing, although the fingers are still down, so these four
    // frames reach 0.5 s and no more.
    runtime.StepFrames(4, 0.125);
    EXPECT_FALSE(menu._pIsShowing());
    runtime.StepFrames(2, 0.125);
    EXPECT_TRUE(menu._pIsShowing());
}

TEST_F(TavikDebugMenuManagerTest, F12OpensTheMenuOnADesktop) {
    TavikDebugMenuManager& menu = StartHost();
    engine::testing::PressKey(runtime, engine::KeyCode::F12);
    ASSERT_TRUE(menu._pIsShowing());
    EXPECT_EQ(menu._pNavigationStack().back()->_pDebugMenuName(), "MAIN DEBUG MENU");
}

TEST_F(TavikDebugMenuManagerTest, FontsAndScrollBarsScaleToTheScreenHeight) {
    SetScreen(1920, 1080);
    // StartHost is not used because the base font sizes have to be in place before the first
    // frame, which scales them.
    host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
    host->_infoTextStyle.fontSize = 20;
    host->_titleTextStyle.fontSize = 30;
    runtime.StepFrames(1);
    EXPECT_EQ(host->_infoTextStyle.fontSize, 28);   // floor(1080 / 768 * 20)
    EXPECT_EQ(host->_titleTextStyle.fontSize, 42);  // floor(42.1875)
    EXPECT_FLOAT_EQ(host->_pScrollBarWidth(), 28.0f);
    EXPECT_FLOAT_EQ(host->_debugMenuSkin->verticalScrollbar.fixedWidth, 28.0f);
    EXPECT_FLOAT_EQ(host->_debugMenuSkin->horizontalScrollbarThumb.fixedHeight, 28.0f);
    EXPECT_NE(host->_infoTextStyle.font, nullptr);  // the monospaced font

    // A rotation while open lays everything out again from the same base sizes.
    auto page = std::make_shared<TavikDebugMenu>("PAGE");
    host->NavigateTo(page);
    // A scroll position other than zero makes the reset by the new layout visible.
    page->_pButtonScrollPosition() = {0.0f, 40.0f};
    SetScreen(720, 1280);
    runtime.StepFrames(1);
    // The size comes from the base 20 and not from the 28 of the first layout, which would give
    // floor(1280 / 768 * 28) = 46. Scaling the scaled size would make the fonts drift with each
    // rotation.
    EXPECT_EQ(host->_infoTextStyle.fontSize, 33);  // floor(1280 / 768 * 20)
    EXPECT_FLOAT_EQ(host->_pMenuButtonArea().width, 720.0f);
    EXPECT_FLOAT_EQ(page->_pButtonScrollPosition().y, 0.0f);
}

TEST_F(TavikDebugMenuManagerTest, TheMainPageListsTheRootPagesInTheirOrder) {
    runtime.StepFrames(1);  // load hooks: the save-data page registers first
    TavikDebugMenuManager& menu = StartHost();
    auto late = std::make_shared<TavikDebugMenu>("LATE");
    // This page is registered after the host has started, so it comes last in the list, behind the
    // built-in ones.
    TavikDebugMenuManager::RegisterRootDebugMenu(late);
    menu.OnShow();
    std::vector<std::string> labels;
    for (const auto& button : menu._pNavigationStack().back()->_pButtons()) labels.push_back(button->_pButtonText());
    EXPECT_EQ(labels, (std::vector<std::string>{"...", "PROFILER [ ]", "SAVE DATA FACADE", "SYSTEM INFO", "BUILD INFO", "SCENE HIERARCHY",
                                                "SCENE LOADER", "ASSET REPORT", "GAME", "LATE"}));
    // Index 2 is "SAVE DATA FACADE" in the list above. The button must lead to the very page
    // object the facade holds, not to a second one.
    EXPECT_EQ(menu._pMainMenu()->_pButtons()[2]->_pNavigateToOnPress(), TavikEngine::SaveData::SaveDataFacade::_pDebugMenu());

    // The profiler switch; each opening rebuilds the page with the switch's current state.
    menu._pMainMenu()->_pButtons()[1]->Press();
    EXPECT_EQ(menu._pMainMenu()->_pButtons()[1]->_pButtonText(), "PROFILER [X]");
    TavikDebugMenuManager::NavigateBack();
    EXPECT_FALSE(menu._pIsShowing());
    menu.OnShow();
    EXPECT_EQ(menu._pMainMenu()->_pButtons()[1]->_pButtonText(), "PROFILER [X]");
    // Opening again has to replace the buttons. Adding to the old list would leave 20.
    EXPECT_EQ(menu._pMainMenu()->_pButtons().size(), 10u);
}

TEST_F(TavikDebugMenuManagerTest, SceneDataSetsTheAreasAsScreenFractions) {
    SetScreen(1000, 800);
    // The four numbers are x, y, width and height as fractions of the screen. On 1000 by 800 the
    // title height is 0.1 * 800 = 80, and the button area starts at x 0.1 * 1000 = 100 and y 0.5 *
    // 800 = 400 with a width of 0.8 * 1000 = 800.
    ASSERT_NE(engine::SceneManager::LoadSceneFromText("Menu", R"({"objects": [{"name": "DebugMenu", "components": [
        {"type": "TavikDebugMenuManager", "fields": {"_titleArea": [0, 0, 1, 0.1], "_buttonArea": [0.1, 0.5, 0.8, 0.5]}}]}]})"),
              nullptr);
    runtime.StepFrames(1);
    // The host comes from the scene data here, so the test reaches it through the static instance
    // after one frame.
    TavikDebugMenuManager* menu = TavikDebugMenuManager::_pInstance();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->_pMenuTitleArea().height, 80.0f);
    EXPECT_FLOAT_EQ(menu->_pMenuButtonArea().x, 100.0f);
    EXPECT_FLOAT_EQ(menu->_pMenuButtonArea().width, 800.0f);
    EXPECT_FLOAT_EQ(menu->_pMenuButtonArea().y, 400.0f);
}

}  // namespace
