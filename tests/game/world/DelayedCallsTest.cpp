/*
 * Checks that delayed continuations run from the frame loop, in order of due time, and that they
 * end with the object holding them. Callbacks write to locals captured by reference, so the tests
 * step the runtime while those locals are alive.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"
#include "game/world/DelayedCalls.h"

namespace {

class DelayedCallsTest : public engine::testing::RuntimeTest {};

TEST_F(DelayedCallsTest, RunsEachContinuationOnceItsDelayHasPassedInOrder) {
    std::vector<std::string> ran;
    DelayedCalls calls;
    calls.After(0.5f, [&] { ran.push_back("half"); });
    calls.After(0.0f, [&] {
        ran.push_back("next frame");
        calls.After(0.2f, [&] { ran.push_back("chained"); });
    });
    EXPECT_TRUE(ran.empty());  // never inside After itself
    runtime.StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame"}));
    // The chained call counts from the frame that added it: 0.2 s fits in this 0.3 s, while "half"
    // needs the next step.
    runtime.StepSeconds(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "chained"}));
    runtime.StepSeconds(0.3);
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "chained", "half"}));
    EXPECT_EQ(calls.PendingCount(), 0u);
}

TEST_F(DelayedCallsTest, NothingRunsOnceTheHolderIsGone) {
    int ran = 0;
    auto calls = std::make_unique<DelayedCalls>();
    calls->After(0.1f, [&] { ++ran; });
    calls->After(0.1f, [&] { calls.reset(); });  // a continuation that ends its own owner
    calls->After(0.1f, [&] { ++ran; });
    // The three calls fall due together. The first counts, the second destroys the holder, and the
    // third must then be dropped, so the count stays at 1.
    runtime.StepSeconds(0.5);
    EXPECT_EQ(ran, 1);

    calls = std::make_unique<DelayedCalls>();
    calls->After(1.0f, [&] { ++ran; });
    calls.reset();
    runtime.StepSeconds(2.0);
    EXPECT_EQ(ran, 1);
}

}  // namespace
