/*
 * Checks that a dial jumps to its target on the frame after it is set, with a target of 3 shown as
 * a full 1.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/HeartDialFill.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
class HeartDialFillTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(HeartDialFillTest, ShowsItsTargetFromTheNextFrameWithoutSmoothing) {
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Heart");
    auto* dial = object->AddComponent<TavikEngine::HeartDialFill>();
    dial->fillImage = object->AddComponent<engine::Image>();
    dial->SetFill(0.4f);
    runtime.StepFrames(1, kDt);
    EXPECT_FLOAT_EQ(dial->GetFill(), 0.4f);
    dial->Reset();
    // Reset puts 0.618 on the dial at once and the next frame replaces it with 0, so this must be
    // read before stepping.
    EXPECT_FLOAT_EQ(dial->GetFill(), 0.618f);
    runtime.StepFrames(1, kDt);
    EXPECT_FLOAT_EQ(dial->GetFill(), 0.0f);
    dial->SetFill(3.0f);
    runtime.StepFrames(1, kDt);
    EXPECT_FLOAT_EQ(dial->GetFill(), 1.0f);
}
