/*
 * Checks the banner slide by stepping a runtime by hand: once the component is added, the object
 * waits two units left of its place, and StartSlide() lets it ease back along x.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/SlideInFromLeft.h"

namespace {
class SlideInFromLeftTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(SlideInFromLeftTest, WaitsToTheLeftThenSlidesBackToWithinTwoThousandthsInHalfASecond) {
    constexpr float kDt = 0.05f;
    runtime.StepFrames(1, kDt);  // the engine's first frame has no length
    engine::SceneObject* banner = engine::SceneObject::Create("WinBanner");
    banner->transform().position({10, 3, 4});
    auto* slide = banner->AddComponent<TavikEngine::SlideInFromLeft>();
    runtime.StepFrames(3, kDt);
    EXPECT_FLOAT_EQ(banner->transform().position().x, 8.0f);

    slide->StartSlide();
    runtime.StepFrames(1, kDt);
    EXPECT_NEAR(banner->transform().position().x, 9.0f, 1e-4f) << "half the way in a fifth of the time";
    runtime.StepFrames(9, kDt);
    // A gap of 2 that halves each frame is 2 / 1024, about 0.00195, after ten frames: just inside
    // 0.002 yet still short of 10.
    EXPECT_NEAR(banner->transform().position().x, 10.0f, 0.002f);
    EXPECT_LT(banner->transform().position().x, 10.0f);
    EXPECT_FLOAT_EQ(banner->transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(banner->transform().position().z, 4.0f);
}
