/*
 * Feeds pointer events to a joystick layer and reads the move direction that arrives at Player, or
 * the control vector kept in the layer. The pointer handlers record the touch and the steering is
 * sent on as frames run, which is why the tests step the runtime before reading it. The movement
 * switch decides whether the held drag or zero is sent. A stand-alone screen is tested in the same
 * way against a static countdown flag.
 */
#include "game/world/ScreenLayerPlayerControl.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/PointerEventData.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/ScreenPlayerControl.h"

using engine::Vector3;

namespace {

engine::PointerEventData At(float x, float y) {
    engine::PointerEventData data;
    data.position = {x, y};
    return data;
}

// The character's move direction as the joystick left it: pixels / 15, capped at length 1.
Vector3 Steering() { return Player::GetDesiredMoveDirection(); }

class ScreenLayerPlayerControlTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::SceneObject* character = engine::SceneObject::Create("Player");
        character->AddComponent<engine::CharacterController>();
        character->AddComponent<Player>();
        layer = engine::SceneObject::Create("PlayerControl")->AddComponent<ScreenLayerPlayerControl>();
        runtime.StepFrames(1);
    }
    ScreenLayerPlayerControl* layer = nullptr;
};

TEST_F(ScreenLayerPlayerControlTest, ADragSteersEveryFrameUntilTheFingerLifts) {
    engine::PointerEventData down = At(100, 100), drag = At(103, 104), up = At(103, 104);
    layer->OnPointerDown(&down);
    runtime.StepFrames(1);
    EXPECT_EQ(Steering(), Vector3{}) << "a touch without a drag does not move";
    layer->OnPointerDrag(&drag);
    // Two frames pass with a single drag event: the direction has to hold while the finger rests.
    runtime.StepFrames(2);
    // The drag covers (3, 4) pixels, a length of 5 and so below the cap at 15. Screen y becomes
    // world z.
    engine::testing::ExpectNear({3.0f / 15.0f, 0.0f, 4.0f / 15.0f}, Steering());
    layer->OnPointerUp(&up);
    runtime.StepFrames(1);
    EXPECT_EQ(Steering(), Vector3{});
}

TEST_F(ScreenLayerPlayerControlTest, DisabledMovementSendsZeroAndKeepsTheHeldDragForLater) {
    engine::PointerEventData down = At(0, 0), drag = At(30, 40);
    layer->OnPointerDown(&down);
    layer->OnPointerDrag(&drag);
    layer->_penableMovement = false;
    runtime.StepFrames(2);
    EXPECT_EQ(Steering(), Vector3{});
    // No new pointer event arrives after this, so it is the drag from before that steers again.
    layer->_penableMovement = true;
    runtime.StepFrames(1);
    // (30, 40) / 15 is about (2, 2.67), longer than 1, so it is shortened to (0.6, 0.8) with its
    // direction kept.
    engine::testing::ExpectNear({0.6f, 0.0f, 0.8f}, Steering());
}

TEST_F(ScreenLayerPlayerControlTest, CastingKeepsTheVectorAfterLiftingAndScalesIt) {
    layer->SetControllerState(ScreenLayerPlayerControl::ControlStateType::Casting);
    EXPECT_FALSE(layer->_penableMovement);
    engine::PointerEventData down = At(0, 0), drag = At(26, 52);
    layer->OnPointerDown(&down);
    layer->OnPointerDrag(&drag);
    layer->OnPointerUp(&drag);
    // In casting the drag comes back negated and scaled per axis: 26 pixels in x and 52 in y both
    // give -0.1, so y counts half as much as x.
    EXPECT_FLOAT_EQ(layer->GetControlVector().x, -0.1f);
    EXPECT_FLOAT_EQ(layer->GetControlVector().y, -0.1f);
    layer->SetControllerState(ScreenLayerPlayerControl::ControlStateType::Movement);
    EXPECT_EQ(layer->GetControlVector(), engine::Vector2{});
}

TEST_F(ScreenLayerPlayerControlTest, BackPedalTimeRunsDownOnlyWhileMovementIsEnabled) {
    layer->BackPeddleSeconds(1.0f, {1.0f, 5.0f, -1.0f});
    // The y of 5 is dropped, and the rest is kept as given without being normalised to length 1.
    engine::testing::ExpectNear({1.0f, 0.0f, -1.0f}, layer->GetBackPeddleDirection());
    runtime.StepSeconds(0.5);
    EXPECT_NEAR(layer->GetBackPeddleTime(), 0.5f, 0.02f);
    layer->_penableMovement = false;
    runtime.StepSeconds(1.0);
    EXPECT_NEAR(layer->GetBackPeddleTime(), 0.5f, 0.02f);
    layer->_penableMovement = true;
    runtime.StepSeconds(1.0);
    // A whole second runs with about 0.5 s left, so the time has to stop at 0 instead of going
    // negative.
    EXPECT_FLOAT_EQ(layer->GetBackPeddleTime(), 0.0f);
}

TEST_F(ScreenLayerPlayerControlTest, TheStandAloneScreenHoldsStillDuringTheMatchCountdown) {
    // Switched off so that it does not send its own direction to the same player; Steering could
    // not tell which of the two had sent it.
    layer->sceneObject().SetActive(false);
    auto* screen = engine::SceneObject::Create("Joystick")->AddComponent<ScreenPlayerControl>();
    engine::PointerEventData down = At(0, 0), drag = At(15, 0);
    screen->OnPointerDown(&down);
    screen->OnPointerDrag(&drag);
    // The flag is static and would outlast this test, so it has to be back at false before the
    // end.
    OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = true;
    runtime.StepFrames(1);
    EXPECT_EQ(Steering(), Vector3{});
    OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS = false;
    runtime.StepFrames(1);
    engine::testing::ExpectNear({1.0f, 0.0f, 0.0f}, Steering());
}

}  // namespace
