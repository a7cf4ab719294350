/*
 * Checks a scale pop, which grows an object to a multiple of its resting scale and returns it. A
 * pop can be started through the static call, which leaves no component behind, or on a component
 * that stays and can be triggered again.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScalePopper.h"

using TavikEngine::ScalePopper;

namespace {
constexpr float kDt = 0.02f;
constexpr auto kLinear = Easing::EaseType::Linear;

class ScalePopperTest : public engine::testing::RuntimeTest {
protected:
    engine::SceneObject* object = engine::SceneObject::Create("Coin");
    void SetUp() override {
        object->transform().localScale({2, 2, 2});
        runtime.StepFrames(1, kDt);  // the engine's first frame has no length
    }
    [[nodiscard]] float Scale() const { return object->transform().localScale().x; }
};
}  // namespace

TEST_F(ScalePopperTest, PopGrowsUpThenBackDownRemovesItselfAndCallsBackOnce) {
    int ends = 0;
    ScalePopper::Pop(*object, 1.5f, 0.1f, 0.2f, kLinear, kLinear, [&] { ++ends; });
    // Linear curves: up 0.5 of the base per 0.1 s, down over the next 0.2 s.
    const float expected[] = {2.2f, 2.4f, 2.6f, 2.8f, 3.0f - 1e-6f, 2.9f, 2.8f, 2.7f};
    for (int frame = 0; frame < 8; ++frame) {
        runtime.StepFrames(1, kDt);
        EXPECT_NEAR(Scale(), expected[frame], 1e-3f) << frame;
    }
    runtime.StepFrames(20, kDt);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(object->GetComponent<ScalePopper>(), nullptr);
}

TEST_F(ScalePopperTest, ADefaultPopJumpsToItsScaleAndEasesBackOverAFifthOfASecond) {
    auto* popper = object->AddComponent<ScalePopper>();
    runtime.StepFrames(1, kDt);
    popper->TriggerPop();
    runtime.StepFrames(1, kDt);
    // No way up by default: the first frame is already near double the base of 2.
    EXPECT_GT(Scale(), 3.9f);
    runtime.StepFrames(10, kDt);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_FALSE(popper->_pIsPopping());
}

TEST_F(ScalePopperTest, RepeatedPopsMidPopKeepTheRestingScale) {
    for (int pop = 0; pop < 4; ++pop) {
        ScalePopper::Pop(*object, 1.5f, 0.1f, 0.2f, kLinear, kLinear);
        // Four frames bring the first pop to 2.8. If the next pop took that as its base, the coin
        // would never return to 2.
        runtime.StepFrames(4, kDt);  // well into the way up
    }
    EXPECT_GT(Scale(), 2.5f);
    runtime.StepFrames(30, kDt);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_TRUE(object->GetComponents<ScalePopper>().empty());
}

TEST_F(ScalePopperTest, ARetriggerRestartsTheClockAndRunsEveryPendingCallbackAtItsEnd) {
    auto* popper = object->AddComponent<ScalePopper>();
    popper->_popScale = 1.5f;
    popper->_unpopTime = 0.1f;
    int ends = 0;
    popper->TriggerPop([&] { ++ends; });
    runtime.StepFrames(3, kDt);
    popper->TriggerPop([&] { ends += 10; });
    runtime.StepFrames(3, kDt);
    // Six frames exceed the 0.1 s of the first trigger, but only 0.06 s have passed since the
    // second.
    EXPECT_EQ(ends, 0);
    runtime.StepFrames(5, kDt);
    // Adding 1 and 10 shows that both callbacks ran, and each of them once.
    EXPECT_EQ(ends, 11);
}
