/*
 * Checks a dial whose displayed fill moves towards a target over several frames. SetFill changes
 * the target, stepped frames move the display, and Reset changes the display at once. The motion
 * is compared with a SmoothDamp run side by side.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/DialFill.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Works for any component that has a fillImage pointer; the image is put on the same object and
// switched to the Filled type.
template <typename Dial>
Dial* MakeDial() {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Dial");
    auto* dial = object->AddComponent<Dial>();
    dial->fillImage = object->AddComponent<engine::Image>();
    dial->fillImage->type(engine::Image::Type::Filled);
    return dial;
}

class DialFillTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(DialFillTest, ResetShows0618ThenFallsSmoothlyWithTargetDependentSmoothing) {
    auto* dial = MakeDial<TavikEngine::DialFill>();
    dial->SetFill(0.8f);
    // 200 frames of 1/60 s are about 3.3 s, enough to settle within 0.001 of the target.
    runtime.StepFrames(200, kDt);
    EXPECT_NEAR(dial->GetFill(), 0.8f, 1e-3f);

    dial->Reset();
    EXPECT_FLOAT_EQ(dial->GetFill(), 0.618f);
    // The expected value and its velocity carry over from frame to frame, so both have to stay
    // outside the loop. The target is 0 and the smoothing time 1/30 s, two frames long.
    float shown = 0.618f, vel = 0.0f;
    for (int frame = 1; frame <= 20; ++frame) {
        runtime.StepFrames(1, kDt);
        shown = engine::Mathf::SmoothDamp(shown, 0.0f, vel, 1.0f / 30.0f, kDt);
        EXPECT_NEAR(dial->GetFill(), shown, 1e-5f) << frame;
    }
    EXPECT_NEAR(dial->GetFill(), 0.0f, 1e-3f);
}

TEST_F(DialFillTest, SetFillClampsTheTargetAndShowHideToggleTheObject) {
    auto* dial = MakeDial<TavikEngine::DialFill>();
    dial->SetFill(1.7f);
    EXPECT_FLOAT_EQ(dial->fillTarget, 1.0f);
    dial->SetFill(-1.0f);
    EXPECT_FLOAT_EQ(dial->fillTarget, 0.0f);
    dial->Hide();
    EXPECT_FALSE(dial->sceneObject().activeInHierarchy());
    dial->Show();
    EXPECT_TRUE(dial->sceneObject().activeInHierarchy());
}
