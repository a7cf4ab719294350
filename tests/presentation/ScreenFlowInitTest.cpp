/*
 * Covers the component that shows a named screen at start-up, and the static switch that suspends
 * such starters. A starter works through the facade: the tests put the screen under one, start the
 * component and step frames until its state is FINISHED. Suspension is held separately for each
 * requester and is static, so it must be set before a starter runs and withdrawn by each requester
 * in turn.
 */
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScreenFacade.h"
#include "presentation/ScreenFlowInit.h"

using engine::Log;
using engine::LogType;
using engine::SceneObject;
using Starter = TavikEngine::ScreenFlowInit;

namespace {

class ScreenFlowInit : public engine::testing::RuntimeTest {
protected:
    Starter* MakeStarter(const char* screenName) {
        SceneObject* object = SceneObject::Create("Starter");
        // The object stays inactive until the name is set, so that the component does not start up
        // without it.
        object->SetActive(false);
        auto* starter = object->AddComponent<Starter>();
        starter->_screenName = screenName;
        object->SetActive(true);
        return starter;
    }
    void RunUntilFinished(Starter* starter) {
        // The limit of three frames lets a starter that does not finish fail the caller's check
        // and not hang the run.
        for (int i = 0; i < 3 && starter->_pInitialisationState() != InitialisationState::FINISHED; ++i) runtime.StepFrames(1);
    }
};

}  // namespace

TEST_F(ScreenFlowInit, ShowsItsScreenByNameOnTheMainFlowAndFinishes) {
    auto* facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
    screentest::RecordingScreen* game = screentest::MakeScreen("Game");
    // With the screen in place before the first frame, the facade's own registration picks it up
    // and the name can be found.
    game->transform().SetParent(&facade->transform(), false);
    Starter* starter = MakeStarter("Game");
    RunUntilFinished(starter);
    EXPECT_EQ(InitialisationState::FINISHED, starter->_pInitialisationState());
    EXPECT_EQ(game, facade->_pCurrentScreen());

    Starter* unknown = MakeStarter("Nowhere");
    RunUntilFinished(unknown);
    EXPECT_EQ(InitialisationState::FINISHED, unknown->_pInitialisationState()) << "an unknown name still finishes";
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "ScreenFacade: Failed to find screen: Nowhere"));
}

TEST_F(ScreenFlowInit, WithoutAFacadeItSaysSoAndNeverFinishes) {
    Starter* starter = MakeStarter("Game");
    runtime.StepFrames(3);
    // A missing facade leaves the starter waiting, unlike an unknown screen name, which lets it
    // finish.
    EXPECT_EQ(InitialisationState::INITIALISING, starter->_pInitialisationState());
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenFlowInit] Screen Facade not found!"));
}

TEST_F(ScreenFlowInit, StartersStaySuspendedUntilEveryRequesterWithdraws) {
    auto* facade = SceneObject::Create("UI")->AddComponent<TavikEngine::ScreenFacade>();
    screentest::RecordingScreen* game = screentest::MakeScreen("Game");
    game->transform().SetParent(&facade->transform(), false);
    // The addresses identify the requesters, so two separate variables are needed; their equal
    // values play no part.
    const int loader = 0, menu = 0;
    Starter::DisableAll(&loader, "Loader");
    Starter::DisableAll(&menu, "Menu");
    EXPECT_TRUE(Log::HasCaptured(LogType::Log, "[ScreenFlowInit] DisableAll: Loader"));

    Starter* suspended = MakeStarter("Game");
    RunUntilFinished(suspended);
    EXPECT_EQ(InitialisationState::FINISHED, suspended->_pInitialisationState()) << "a suspended starter finishes at once";
    // Finishing does not mean that a screen was shown: whatever waits for a suspended starter can
    // go on, but the facade has no current screen.
    EXPECT_EQ(nullptr, facade->_pCurrentScreen());

    Starter::ReenableAll(&loader, "Loader");
    EXPECT_TRUE(Log::HasCaptured(LogType::Log, "[ScreenFlowInit] ReenableAll: Loader"));
    EXPECT_TRUE(Starter::_pIsDisableAll()) << "the other requester still holds its suspension";
    Starter::ReenableAll(&menu, "Menu");
    EXPECT_FALSE(Starter::_pIsDisableAll());

    // The first starter has already finished, so a new one is made to show that starting works
    // again.
    Starter* later = MakeStarter("Game");
    RunUntilFinished(later);
    EXPECT_EQ(game, facade->_pCurrentScreen());
}
