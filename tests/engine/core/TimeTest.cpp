/*
 * Checks how a frame's real length becomes scaled time, unscaled time and a number of fixed steps.
 * Each case builds its own runtime, lets one frame start the clocks, sets the time scale and then
 * steps a single frame of the given length.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class FixedCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST(Time, OneFrameAdvancesTheClocksByTheScaledStepWithinTheLongestFrame) {
    struct Case {
        float timeScale;
        double frameSeconds;
        float deltaTime;
        float unscaledDeltaTime;
        const char* why;
    };
    const Case cases[] = {
        {1.0f, 0.1, 0.1f, 0.1f, "a plain frame"},
        {0.5f, 0.1, 0.05f, 0.1f, "slow motion scales only the scaled clock"},
        {0.0f, 0.1, 0.0f, 0.1f, "a paused game runs no fixed steps"},
        {1.0f, 2.0, 1.0f / 3.0f, 1.0f / 3.0f, "a stall is cut to the longest frame"},
        {10.0f, 2.0, 1.0f / 3.0f, 1.0f / 3.0f, "fast-forward must not multiply the fixed steps of a stall"},
        {4.0f, 0.05, 0.2f, 0.05f, "fast-forward within the bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        engine::testing::TestRuntime runtime;
        auto* counter = SceneObject::Create("Counter")->AddComponent<FixedCounter>();
        runtime.StepFrames(1);  // the first frame starts the clocks
        Time::timeScale(c.timeScale);
        // Taken after the first frame, so the difference covers the measured frame alone.
        const double before = Time::timeAsDouble();
        runtime.StepFrames(1, c.frameSeconds);

        EXPECT_NEAR(Time::deltaTime(), c.deltaTime, 1e-5);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.unscaledDeltaTime, 1e-5);
        EXPECT_NEAR(Time::timeAsDouble() - before, c.deltaTime, 1e-5);
        // The small addend keeps a quotient that lands just under a whole number from losing a
        // step. The counter is not reset after the first frame, so that frame must run no fixed
        // step.
        const int expectedSteps = static_cast<int>(std::floor(c.deltaTime / Time::fixedDeltaTime() + 1e-4));
        EXPECT_EQ(counter->steps, expectedSteps);
    }
}
