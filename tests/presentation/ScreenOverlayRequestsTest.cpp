/*
 * Checks that several sources can ask for one overlay while it is shown only once, and that it
 * closes when the last of them withdraws.
 */
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenOverlayRequests.h"

using engine::SceneObject;

namespace {

class ScreenOverlayRequests : public engine::testing::RuntimeTest {};

}  // namespace

TEST_F(ScreenOverlayRequests, TheOverlayStaysWhileAnySourceAsksAndItsFlowEndsWhenNoneDoes) {
    auto* facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
    runtime.StepFrames(1);
    screentest::RecordingScreen* spinner = screentest::MakeScreen("Spinner", nullptr, 50);
    TavikEngine::ScreenOverlayRequests requests(spinner);
    // Sources are told apart by address, not value: both of these are 0 and still count as two.
    const int shop = 0, download = 0;

    requests.RequestState(true, &shop, 0, true);
    requests.RequestState(true, &download, 0, true);
    EXPECT_TRUE(spinner->_pIsShowing());
    // One of the two flows is the popup's; the other is still there after the popup has ended.
    EXPECT_EQ(2u, facade->_pActiveScreenFlows().size()) << "one popup flow, not two";

    requests.RequestState(false, &shop, 0, true);
    EXPECT_TRUE(spinner->_pIsShowing());
    requests.RequestState(false, &download, 0, true);
    EXPECT_FALSE(spinner->_pIsShowing());
    EXPECT_EQ(1u, facade->_pActiveScreenFlows().size()) << "the popup flow went back to the pool";
}
