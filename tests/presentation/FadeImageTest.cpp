/*
 * Compares an image's alpha with a fade curve computed frame by frame. The fade-in starts without
 * a call, while the fade-out waits for FadeOut; both take half a second.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/FadeImage.h"

namespace {
class FadeImageTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(FadeImageTest, FadesInByItselfOverHalfASecondAndOutOnRequest) {
    constexpr float kDt = 0.05f;
    runtime.StepFrames(1, kDt);  // the engine's first frame has no length
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Banner");
    auto* image = object->AddComponent<engine::Image>();
    auto* fade = object->AddComponent<TavikEngine::FadeImage>();
    float t = 1.0f;
    for (int frame = 1; frame <= 12; ++frame) {
        runtime.StepFrames(1, kDt);
        // At 0.05 s a frame t drops by 0.1 and reaches 0 after ten frames; the last two check that
        // the alpha then holds. After the first frame t = 0.9, rise = 1 - 2^-1 = 0.5 and the alpha
        // is 0.25.
        t = std::max(0.0f, t - kDt * 2.0f);
        const float rise = 1.0f - std::exp2(10.0f * (t - 1.0f));
        EXPECT_NEAR(image->color().a, rise * rise, 1e-5f) << frame;
    }
    // The curve stops just short of opaque: (1 - 2^-10) squared is about 0.998.
    EXPECT_NEAR(image->color().a, 0.998f, 1e-3f);
    fade->FadeOut();
    runtime.StepFrames(2, kDt);
    EXPECT_NEAR(image->color().a, 0.8f * 0.8f, 1e-5f);
    runtime.StepFrames(8, kDt);
    EXPECT_NEAR(image->color().a, 0.0f, 1e-5f);
}
