/*
 * Covers the static getters of CheatController, which answer from a single holder object and fall
 * back to defaults when there is none. Key presses are injected and only take effect as frames are
 * stepped, while the curve and timing values are set on the component before it wakes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/CheatController.h"

namespace {

class CheatControllerTest : public engine::testing::RuntimeTest {
protected:
    // The key is down for one frame and up for the next, so pressing the same key again counts as
    // a new press and toggles back.
    void Press(engine::KeyCode key) {
        engine::InputInjector::KeyDown(key);
        runtime.StepFrames(1);
        engine::InputInjector::KeyUp(key);
        runtime.StepFrames(1);
    }
};

TEST_F(CheatControllerTest, WithoutAnObjectTheGettersAnswerTheDefaults) {
    EXPECT_FALSE(CheatController::IsFixedCamera());
    EXPECT_EQ(CheatController::GetMatchOverride(), CheatController::MATCH_FORCE_TYPE::NONE);
    EXPECT_FALSE(CheatController::DoBypassSaveChunkUnlocked());
    EXPECT_FLOAT_EQ(CheatController::GetChunkUnlockBounceAmount(), 1.0f);
    EXPECT_FLOAT_EQ(CheatController::GetChunkUnlockTimeSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(CheatController::GetChunkParticleUnlockTime(), 1.0f);
}

TEST_F(CheatControllerTest, KeysToggleTheFixedCameraAndTheZoomOverride) {
    auto* cheats = engine::SceneObject::Create("Cheats")->AddComponent<CheatController>();
    Press(engine::KeyCode::F);
    EXPECT_TRUE(CheatController::IsFixedCamera());
    Press(engine::KeyCode::C);
    EXPECT_TRUE(cheats->ZOOM_OVERRIDE);
    Press(engine::KeyCode::C);
    EXPECT_FALSE(cheats->ZOOM_OVERRIDE);
    Press(engine::KeyCode::F);
    EXPECT_FALSE(CheatController::IsFixedCamera());
}

TEST_F(CheatControllerTest, TheFirstObjectHoldsTheValuesAndCurvesComeFromItsKeys) {
    auto* object = engine::SceneObject::Create("First");
    object->SetActive(false);  // values set before it wakes, as scene data does
    auto* first = object->AddComponent<CheatController>();
    first->chunkUnlockTime = 0.0f;  // an instant reveal
    first->bounceCurve = {{0, 0, 0, 0}, {1, 2, 0, 0}};
    object->SetActive(true);
    // The second controller wants a fixed camera, so the false below shows that its value is
    // ignored while the first one holds the place.
    engine::SceneObject::Create("Second")->AddComponent<CheatController>()->FIXED_CAMERA = true;
    EXPECT_FALSE(CheatController::IsFixedCamera());
    // An unlock time of 0 must give an infinite speed, not a clamped one.
    EXPECT_TRUE(std::isinf(CheatController::GetChunkUnlockTimeSpeed()));
    // The curve is read exactly at its second key, time 1 and value 2, so the result does not
    // depend on how values between the keys are interpolated.
    EXPECT_FLOAT_EQ(CheatController::GetBounceCurve(1.0f), 2.0f);
}

}  // namespace
