/*
 * Brings up the HUD template and checks that its named panels start hidden, fade in and out
 * through tweens, and are kept apart from its named buttons. The fixture instantiates the HUD,
 * steps two frames and then takes the layer from its static accessor. Lookups and the show and
 * hide calls return a pair whose first member tells whether the name was found; the tests then
 * read alpha, the touch flags and the number of playing tweens.
 */
#include "game/world/ScreenLayerDynamicGroups.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/Tweens.h"
#include "presentation/ScreenFacade.h"

namespace {

// The layer as the shipped game HUD holds it, registered by its screen facade.
class ScreenLayerDynamicGroupsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Templates/GameHUD")), nullptr);
        runtime.StepFrames(2);
        layer = ScreenLayerDynamicGroups::_pInstance();
        ASSERT_NE(layer, nullptr);
    }
    ScreenLayerDynamicGroups* layer = nullptr;
};

TEST_F(ScreenLayerDynamicGroupsTest, EveryNamedPanelAndButtonIsThereHiddenAndLettingTouchesThrough) {
    for (const char* name : {"LevelUpPanel", "SellPanel", "QuestCompletePanel", "ConfirmPanel", "PVPWin", "PVPLose",
                             "PVPDraw", "TutorialMovementPanel", "CameraEditUIText"}) {
        auto [found, panel] = layer->GetElement(name);
        ASSERT_TRUE(found) << name;
        EXPECT_FLOAT_EQ(panel->alpha(), 0.0f) << name;
        EXPECT_FALSE(panel->interactable()) << name;
        EXPECT_FALSE(panel->blocksRaycasts()) << name << " would block the joystick while hidden";
    }
    for (const char* name : {"SellButton", "ConfirmButton", "ContinueWinButton", "ContinueLoseButton", "ContinueDrawButton"}) {
        EXPECT_TRUE(layer->GetButton(name).first) << name;
    }
    // Panels and buttons are looked up apart: SellButton exists as a button, yet asking for it as
    // a panel gives false and null.
    EXPECT_EQ(layer->GetElement("SellButton"), (std::pair<bool, engine::CanvasGroup*>{false, nullptr}));
    EXPECT_EQ(layer->GetButton("Nowhere"), (std::pair<bool, engine::Button*>{false, nullptr}));
    EXPECT_FALSE(layer->ShowElement("Nowhere").first);
    EXPECT_FALSE(layer->HideElement("Nowhere").first);
}

TEST_F(ScreenLayerDynamicGroupsTest, ShowingFadesInOnceAndHidingFadesOutOnce) {
    auto [found, panel] = layer->ShowElement("PVPWin");
    ASSERT_TRUE(found);
    EXPECT_TRUE(panel->interactable());
    EXPECT_TRUE(panel->blocksRaycasts());
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1);
    // At 0.1 s the fade is still running, so a second tween would raise the count to 2. With the
    // 0.15 s stepped afterwards, 0.25 s have passed when alpha must be 1.
    runtime.StepSeconds(0.1);
    layer->ShowElement("PVPWin");
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 1) << "a shown panel fades no second time";
    runtime.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);

    layer->HideElement("PVPWin");
    // The touch flags drop within the call, before a frame runs, while alpha gets the 0.25 s
    // stepped below to reach 0.
    EXPECT_FALSE(panel->interactable());
    EXPECT_FALSE(panel->blocksRaycasts());
    runtime.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
}

TEST_F(ScreenLayerDynamicGroupsTest, HidingAPanelNeverShownStartsNoFade) {
    auto [found, panel] = layer->HideElement("SellPanel");
    ASSERT_TRUE(found);
    // A fade from 0 to 0 would leave alpha looking right, so only the tween count can show that
    // none was started.
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
    EXPECT_FALSE(panel->blocksRaycasts());
}

}  // namespace
