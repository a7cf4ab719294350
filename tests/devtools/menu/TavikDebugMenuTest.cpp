// The debug-menu model (pages, buttons, the host's stack and grid). Kept with the services
// tests because the upper developer-tools tests link every later layer.

#include "devtools/menu/TavikDebugMenu.h"

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/testing/TestRuntime.h"

namespace {

std::vector<std::string> Labels(const TavikDebugMenu& page) {
    std::vector<std::string> labels;
    for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
    return labels;
}

class TavikDebugMenuTest : public engine::testing::RuntimeTest {
protected:
    TavikDebugMenuManager& Host() {
        if (!_host) _host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        return *_host;
    }
    TavikDebugMenuManager* _host = nullptr;
};

TEST_F(TavikDebugMenuTest, APageStartsWithItsBackButtonAndNumbersItsButtons) {
    auto page = std::make_shared<TavikDebugMenu>("TIME");
    page->Show(0);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"..."}));
    EXPECT_EQ(page->_pButtons()[0]->_pButtonId(), "TIME_Button_0");
    page->_pOverrideBackButtonText("");
    page->_pOverrideBackButtonText("Back");
    page->Show(0);
    EXPECT_EQ(page->_pButtons()[0]->_pButtonText(), "Back");

    for (int i = 0; i < 6; ++i) page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("b"), nullptr));
    auto same = page->_pButtons()[1];
    page->AddButton(same);  // already there: ignored
    EXPECT_EQ(page->_pButtons().size(), 7u);
    page->RemoveAllButtons();
    ASSERT_EQ(page->_pButtons().size(), 1u);
    EXPECT_EQ(page->_pButtons()[0]->_pButtonId(), "TIME_Button_7");  // ids keep counting
    EXPECT_EQ(page->_pButtons()[0]->ToString(), "TIME_Button_7 [TavikDebugMenuButton]");
}

TEST_F(TavikDebugMenuTest, InfoTextComesFromTheProviderOrAWrittenText) {
    int runs = 0;
    auto page = std::make_shared<TavikDebugMenu>("INFO");
    page->AddInfoTextFunction([&] { return "run " + std::to_string(++runs); });
    page->Show(0);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Refresh Info"}));
    EXPECT_EQ(page->_pDebugText(), "run 1");
    page->_pButtons()[1]->Press();
    EXPECT_EQ(page->_pDebugText(), "run 2");
    page->_pInfoText(std::string("fixed"));
    EXPECT_EQ(page->_pDebugText(), "fixed");
    EXPECT_EQ(page->_pInfoText(), "run 3");  // reading runs the provider

    auto plain = std::make_shared<TavikDebugMenu>("PLAIN");
    EXPECT_EQ(plain->_pInfoText(), std::nullopt);
    plain->_pInfoText(std::string("kept"));
    plain->Show(0);
    EXPECT_EQ(plain->_pDebugText(), "kept");  // no provider: the written text stays
    EXPECT_TRUE(plain->_pHasTextDefined());
}

TEST_F(TavikDebugMenuTest, RootPagesRegisterBeforeAnyHostAndOnlyOnce) {
    auto page = std::make_shared<TavikDebugMenu>("SAVE DATA FACADE");
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), nullptr);
    EXPECT_EQ(TavikDebugMenuManager::_pRootMenus().size(), 1u);
    EXPECT_TRUE(TavikDebugMenuManager::HasRootDebugMenu("SAVE DATA FACADE"));
    TavikDebugMenuManager::NavigateBack();  // no host: nothing happens
    TavikDebugMenuManager::UnregisterRootDebugMenu("SAVE DATA FACADE");
    EXPECT_FALSE(TavikDebugMenuManager::HasRootDebugMenu("SAVE DATA FACADE"));
}

TEST_F(TavikDebugMenuTest, TheHostOpensTheMainPageAfterAThreeFingerHoldAndBackClosesIt) {
    auto time = std::make_shared<TavikDebugMenu>("TIME");
    TavikDebugMenuManager::RegisterRootDebugMenu(time);
    TavikDebugMenuManager& host = Host();
    host._holdTimeToShowMenu = 1.0f;
    EXPECT_FALSE(TavikDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen(2));
    EXPECT_TRUE(TavikDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen(3));
    host.UpdateMenuTimer(0.6f, true);
    host.UpdateMenuTimer(0.4f, false);  // a finger lifted: the hold starts again
    host.UpdateMenuTimer(0.5f, true);
    host.UpdateMenuTimer(0.5f, true);  // exactly the hold time: not yet
    EXPECT_FALSE(host._pIsShowing());
    host.UpdateMenuTimer(0.25f, true);
    ASSERT_TRUE(host._pIsShowing());
    const std::shared_ptr<TavikDebugMenu> main = host._pNavigationStack().back();
    EXPECT_EQ(main->_pDebugMenuName(), "MAIN DEBUG MENU");
    EXPECT_EQ(Labels(*main), (std::vector<std::string>{"...", "TIME"}));

    main->_pButtons()[1]->Press();
    ASSERT_EQ(host._pNavigationStack().size(), 2u);
    EXPECT_EQ(time->_pDepth(), 1);
    time->_pButtons()[0]->Press();  // back
    EXPECT_FALSE(time->_pIsShowing());
    EXPECT_EQ(time->_pDepth(), -1);
    EXPECT_EQ(main->_pDepth(), 0);
    main->_pButtons()[0]->Press();
    EXPECT_FALSE(host._pIsShowing());
}

TEST_F(TavikDebugMenuTest, GoingBackMayDropThePageWhoseBackButtonWasPressed) {
    // The save-data pages make their child pages anew at every show; going back from a child
    // rebuilds the parent and releases the child while its back button is still running.
    TavikDebugMenuManager& host = Host();
    struct Parent : TavikDebugMenu {
        Parent() : TavikDebugMenu("PARENT") {}
        void OnPreShow() override {
            RemoveAllButtons();
            AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::make_shared<TavikDebugMenu>("CHILD")));
        }
    };
    auto parent = std::make_shared<Parent>();
    host.NavigateTo(parent);
    parent->_pButtons()[1]->Press();
    std::weak_ptr<TavikDebugMenu> child = host._pNavigationStack().back();
    child.lock()->_pButtons()[0]->Press();
    EXPECT_TRUE(child.expired());
    EXPECT_EQ(host._pNavigationStack().size(), 1u);
}

TEST_F(TavikDebugMenuTest, TheGridDividesTheButtonAreaIntoCells) {
    engine::Screen::SetSize(1000, 768);
    TavikDebugMenuManager& host = Host();
    host._buttonArea = engine::Rect(0.0f, 0.5f, 1.0f, 0.5f);  // 1000 x 384 pixels
    host.RecalculateMenuSizes();
    // (1000 - 5 * 7) / 6 wide, (384 - 5 * 5) / 4 high.
    EXPECT_FLOAT_EQ(host.GetButtonWidth(), 965.0f / 6.0f);
    EXPECT_FLOAT_EQ(host.GetButtonHeight(), 359.0f / 4.0f);
    engine::Rect cell = host.GetButtonPosition(7);
    EXPECT_FLOAT_EQ(cell.x, 5.0f + (965.0f / 6.0f + 5.0f));
    EXPECT_FLOAT_EQ(cell.y, 5.0f + (359.0f / 4.0f + 5.0f));
    EXPECT_FLOAT_EQ(host._pScrollBarWidth(), 20.0f);
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(host._pScrollBarWidth(), 28.0f);  // floor(1080 / 768 * 20)

    auto page = std::make_shared<TavikDebugMenu>("GRID");
    page->_pIsSingleColumn(true);
    EXPECT_EQ(page->_pColumnCount(), 1);
    host.NavigateTo(page);
    host.UpdateMenuTimer(0.0f, false);  // open, and the screen changed: re-laid out
    EXPECT_FLOAT_EQ(host._pMenuButtonArea().width, 1920.0f);
}

TEST_F(TavikDebugMenuTest, ASecondHostRemovesItself) {
    Host();
    auto* second = engine::SceneObject::Create("Other")->AddComponent<TavikDebugMenuManager>();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[TavikDebugMenuManager] Singleton instance already exists"));
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), _host);
    runtime.StepFrames(1);
    (void)second;
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), _host);
}

}  // namespace
