#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/DelayActive.h"

namespace {

constexpr double kFrame = 0.02;

class DelayActiveTest : public engine::testing::RuntimeTest {
protected:
    DelayActive* Make(float delay) {
        engine::SceneObject* object = engine::SceneObject::Create("Panel");
        child = engine::SceneObject::Create("Stamp");
        auto* delayActive = object->AddComponent<DelayActive>();
        delayActive->_delaySec = delay;
        delayActive->_childToActivate = child;
        runtime.StepFrames(1, kFrame);
        return delayActive;
    }
    // Frames run after StartDelay until the child is on; -1 if not within `limit` frames.
    int FramesUntilOn(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.StepFrames(1, kFrame);
            if (child->activeSelf()) return frame;
        }
        return -1;
    }
    engine::SceneObject* child = nullptr;
};

// Frames of 0.02 s: a full second has passed after 50 of them; 51 is the first with the
// countdown below 0 (float sums land either side of 0 on the 50th).
TEST_F(DelayActiveTest, SwitchesTheChildOnOnceTheDelayHasPassedAndNotForAZeroDelay) {
    struct Case {
        float delay;
        int earliest, latest;  // frames after StartDelay; -1: never
    } cases[] = {
        {1.0f, 50, 51},
        {0.1f, 5, 6},   // five float steps of 0.02 can land on exactly 0: that is due too
        {-1.0f, 1, 1},  // already below 0: fires at the next frame
        {0.0f, -1, -1}, // exactly 0 reads as idle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        DelayActive* delayActive = Make(c.delay);
        EXPECT_FALSE(child->activeSelf()) << "switched off when it starts";
        delayActive->StartDelay();
        const int frames = FramesUntilOn(80);
        if (c.earliest < 0) {
            EXPECT_EQ(frames, -1);
        } else {
            EXPECT_GE(frames, c.earliest);
            EXPECT_LE(frames, c.latest);
            EXPECT_EQ(delayActive->_delayTime, 0.0f) << "idle again";
        }
    }
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Delay Active: StartDelay()"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Delay Active: setActive TRUE"));
}

TEST_F(DelayActiveTest, IdleUntilArmedAndArmingAgainRepeats) {
    DelayActive* delayActive = Make(0.1f);
    runtime.StepFrames(20, kFrame);
    EXPECT_FALSE(child->activeSelf());
    delayActive->StartDelay();
    EXPECT_GT(FramesUntilOn(10), 0);
    child->SetActive(false);
    delayActive->StartDelay();
    EXPECT_GT(FramesUntilOn(10), 0);
}

}  // namespace
