/*
 * Follows an effect that lifts an object into place while fading it in, holds it, then lifts it
 * further while fading it out. A cycle lasts about two seconds, after which the object is
 * destroyed or, when repeating, starts again from below. The tests step fixed 0.05 s frames and
 * sample height and alpha in the different phases. With a world-space label assigned, the label
 * moves and fades in place of the object.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "presentation/FadeInUpandOut.h"

using TavikEngine::FadeInUpandOut;

namespace {
constexpr float kDt = 0.05f;

class FadeInUpandOutTest : public engine::testing::RuntimeTest {
protected:
    engine::SceneObject* object = nullptr;
    engine::Image* image = nullptr;
    FadeInUpandOut* effect = nullptr;

    // The position is set before the effect is added, and y = 5 is the height at which the rise
    // ends. The repeat flag is set before another frame is stepped.
    void Make(bool repeat) {
        runtime.StepFrames(1, kDt);  // the engine's first frame has no length
        object = engine::SceneObject::CreateWith<engine::RectTransform>("Plus");
        object->transform().position({1, 5, 2});
        image = object->AddComponent<engine::Image>();
        effect = object->AddComponent<FadeInUpandOut>();
        effect->_repeat = repeat;
    }
    [[nodiscard]] float Height() const { return object->transform().position().y; }
};
}  // namespace

TEST_F(FadeInUpandOutTest, RisesIntoPlaceHoldsRisesOnAndIsGoneAfterTwoSeconds) {
    Make(false);
    // Unlike the plain pointer, the Ref turns false once the object is destroyed, so it can still
    // be tested at the end.
    engine::Ref<engine::SceneObject> ref = object;
    runtime.StepFrames(1, kDt);
    EXPECT_LT(Height(), 3.5f) << "starts low";
    EXPECT_LT(image->color().a, 0.1f);
    runtime.StepFrames(9, kDt);  // 0.5 s: in place, opaque
    EXPECT_NEAR(Height(), 5.0f, 1e-4f);
    EXPECT_NEAR(image->color().a, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(object->transform().position().x, 1.0f);
    runtime.StepFrames(15, kDt);  // mid-hold
    EXPECT_NEAR(Height(), 5.0f, 1e-4f);
    EXPECT_NEAR(image->color().a, 1.0f, 1e-4f);
    runtime.StepFrames(10, kDt);  // about half the rise out: height and alpha along u
    // The rise out covers 2 units, so u falls from 1 to 0 on the way up and the alpha is its
    // square: at height 6, u is 0.5 and the alpha 0.25. Deriving u from the height avoids
    // depending on the exact frame at which the phase began.
    const float u = 1.0f - (Height() - 5.0f) / 2.0f;
    EXPECT_GT(u, 0.2f);
    EXPECT_LT(u, 0.7f);
    EXPECT_NEAR(image->color().a, u * u, 1e-4f);
    runtime.StepFrames(6, kDt);  // 2.05 s
    EXPECT_FALSE(ref) << "destroyed after one cycle";
}

TEST_F(FadeInUpandOutTest, RepeatingStartsAgainFromTheLowTransparentStart) {
    Make(true);
    runtime.StepFrames(42, kDt);  // a cycle is 2 s plus a frame for each phase change
    runtime.StepFrames(1, kDt);
    ASSERT_TRUE(engine::IsAlive(object));
    // The second cycle starts as low as the first, so the extra rise of the way out doesn't add up
    // from cycle to cycle.
    EXPECT_LT(Height(), 3.5f);
    EXPECT_LT(image->color().a, 0.1f);
    runtime.StepFrames(200, kDt);
    EXPECT_TRUE(engine::IsAlive(object));
}

TEST_F(FadeInUpandOutTest, WithAWorldSpaceLabelTheLabelRisesAndFadesWhileTheObjectStays) {
    runtime.StepFrames(1, kDt);
    engine::SceneObject* holder = engine::SceneObject::Create("Reward");
    holder->transform().position({0, 1, 0});
    engine::SceneObject* text = engine::SceneObject::CreateWith<engine::RectTransform>("Amount");
    text->transform().SetParent(&holder->transform(), false);
    // Set after parenting, because the position is a world position: the label's resting height is
    // 4 whatever the holder's own height of 1.
    text->transform().position({0, 4, 0});
    auto* label = text->AddComponent<engine::TextLabel>();
    auto* rise = holder->AddComponent<FadeInUpandOut>();
    rise->_textWorldSpace = label;
    runtime.StepFrames(1, kDt);
    // More than 1.5 below its resting height after one frame, the same drop as for an object
    // without a label.
    EXPECT_LT(text->transform().position().y, 2.5f);
    EXPECT_LT(label->color().a, 0.1f);
    runtime.StepFrames(9, kDt);
    EXPECT_NEAR(text->transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(label->color().a, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(holder->transform().position().y, 1.0f);
}
