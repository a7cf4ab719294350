/*
 * Checks the loading bar twice: first as a pure calculation from progress to bar value, then on
 * the overlay template while a real level load runs. The second test loads the overlay through a
 * facade, shows it as a popup, lets the load move the bar, then ends and shows it again to see the
 * maximum reset.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Slider.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenLoading.h"

using engine::SceneObject;

namespace {

class ScreenLoading : public engine::testing::RuntimeTest {};

}  // namespace

TEST_F(ScreenLoading, TheBarStartsAtItsFloorFollowsTheSquareAndNeverMovesBack) {
    // The rows depend on their order, since each bar value is fed into the next call as the
    // previous one.
    struct Row {
        float progress;
        float bar;
    };
    const Row rows[] = {
        {0.0f, 0.2f},   // the floor
        {0.5f, 0.45f},  // 0.5 squared plus the floor
        {0.3f, 0.45f},  // progress went back; the bar does not
        {1.0f, 0.99f},  // never full while loading
    };
    float shown = 0.0f;
    for (const Row& row : rows) {
        // For progress 0.3 the formula gives 0.09 + 0.2 = 0.29, below the 0.45 already shown, so
        // 0.45 stays. For 1.0 it gives 1.2, which is capped at 0.99.
        shown = TavikEngine::ScreenLoading::BarValue(shown, row.progress);
        EXPECT_FLOAT_EQ(row.bar, shown) << row.progress;
    }
}

// The game's overlay: its bar follows the active loader, and a later show starts low again.
TEST_F(ScreenLoading, TheOverlayTemplateShowsTheLoadersProgressAndStartsAgainOnEachShow) {
    auto* facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
    runtime.StepFrames(1);
    engine::Template* overlayTemplate = engine::Resources::LoadTemplate("Screens/ScreenLoading");
    ASSERT_NE(nullptr, overlayTemplate);
    auto* overlay = dynamic_cast<TavikEngine::ScreenLoading*>(facade->LoadScreenPrefab(*overlayTemplate));
    ASSERT_NE(nullptr, overlay);
    EXPECT_EQ(overlay, TavikEngine::ScreenLoading::_pInstance());
    ASSERT_TRUE(overlay->_loadingSlider);

    auto* loader = SceneObject::Create("Loader")->AddComponent<TavikEngine::SceneLoader>();
    loader->levelName = "Game";
    facade->ShowPopupOverlay(overlay);
    runtime.StepFrames(1);
    EXPECT_FLOAT_EQ(0.2f, overlay->_loadingSlider->value()) << "no load running: progress 0";

    ASSERT_TRUE(loader->AttemptLoadLevel());
    for (int i = 0; i < 600 && loader->_pLoadingProgress() < 1.0f && overlay->_pMaxProgress() < 0.99f; ++i) runtime.StepFrames(1);
    // The level load ran during the loop, so the overlay is looked up again rather than assumed to
    // have survived.
    overlay = TavikEngine::ScreenLoading::_pInstance();
    ASSERT_NE(nullptr, overlay) << "the facade and its screens survive the load";
    EXPECT_GT(overlay->_pMaxProgress(), 0.2f);

    overlay->EndFlow();
    // Gives the exit time to complete, so that the next show is a new one.
    runtime.StepSeconds(0.5);
    ASSERT_FALSE(overlay->_pIsShowing());
    facade->ShowPopupOverlay(overlay);
    EXPECT_FLOAT_EQ(0.0f, overlay->_pMaxProgress()) << "a new show starts the bar from its floor";
}
