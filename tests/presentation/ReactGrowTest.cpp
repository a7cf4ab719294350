/*
 * Checks that a waiting object is squashed in height, and that growing moves its y scale and y
 * position along the same curve the bounce uses. The test repeats the countdown from 1 in step
 * with the component.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ReactBounce.h"
#include "presentation/ReactGrow.h"

using TavikEngine::ReactBounce;
using TavikEngine::ReactGrow;

namespace {
constexpr float kDt = 1.0f / 50.0f;
class ReactGrowTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { runtime.StepFrames(1, kDt); }  // the engine's first frame has no length
};
}  // namespace

TEST_F(ReactGrowTest, StartsSquashedThenGrowsAlongTheBounceCurveAndSettlesOnItsBase) {
    engine::SceneObject* object = engine::SceneObject::Create("Counter");
    object->transform().localScale({3, 2, 4});
    object->transform().localPosition({5, 1, 6});
    auto* grow = object->AddComponent<ReactGrow>();
    runtime.StepFrames(3, kDt);
    // Only y is squashed: 2 * 0.382 = 0.764.
    engine::testing::ExpectNear({3, 2 * 0.382f, 4}, object->transform().localScale());

    grow->Grow();
    float t = 1.0f;
    for (int frame = 1; frame <= 50; ++frame) {
        runtime.StepFrames(1, kDt);
        const float f = ReactBounce::Factor(t);
        SCOPED_TRACE(frame);
        engine::testing::ExpectNear({3, 2 * f, 4}, object->transform().localScale());
        // With these start values the height equals the factor itself: 0.618 on the first frame,
        // and back to 1 as the curve settles.
        engine::testing::ExpectNear({5, f + 1 - 1, 6}, object->transform().localPosition());
        t -= kDt;
    }
    runtime.StepFrames(60, kDt);
    EXPECT_FLOAT_EQ(grow->reactAnimTime, 0.0f);
    // The flag stays set after the time has run out, so it does not tell whether the animation is
    // still running.
    EXPECT_TRUE(grow->growing);
    engine::testing::ExpectNear({3, 2, 4}, object->transform().localScale(), 1e-3f);
}
