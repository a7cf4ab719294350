/*
 * Follows one label through a grow that springs its rectangle as well as its scale. The label must
 * look untouched before the grow, take the first spring factor on the next frame, and be back at
 * 100 x 40 with scale 1 after two seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ReactBounce.h"
#include "presentation/ReactGrowOriginalAspect.h"

using TavikEngine::ReactGrowOriginalAspect;

namespace {
class ReactGrowOriginalAspectTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(ReactGrowOriginalAspectTest, KeepsItsLookUntilGrownThenSpringsAndSettlesItsHeightAndRectangle) {
    constexpr float kDt = 0.02f;
    engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Label");
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    rect.sizeDelta({100, 40});
    auto* grow = object->AddComponent<ReactGrowOriginalAspect>();
    runtime.StepFrames(3, kDt);
    // Waiting frames must not squash the label, and its size is remembered as the base to spring
    // from.
    engine::testing::ExpectNear({1, 1, 1}, rect.localScale());
    EXPECT_EQ(grow->baseRectSize, engine::Vector2(100, 40));

    grow->Grow();
    runtime.StepFrames(1, kDt);
    // The first frame springs to 0.618, and the settle already pulls the height back up.
    EXPECT_GT(rect.localScale().y, 0.618f);
    EXPECT_LT(rect.localScale().y, 0.7f);
    // The width springs through the rectangle, 100 * 0.618 = 61.8, while the x scale stays 1.
    EXPECT_NEAR(rect.rect().width, 61.8f, 1e-3f) << "the width springs without the settle";
    EXPECT_GT(rect.rect().height, 0.618f * 40);
    EXPECT_FLOAT_EQ(rect.localScale().x, 1.0f);

    runtime.StepFrames(100, kDt);
    engine::testing::ExpectNear({1, 1, 1}, rect.localScale(), 1e-3f);
    EXPECT_NEAR(rect.rect().height, 40.0f, 0.05f);
    EXPECT_NEAR(rect.rect().width, 100.0f, 0.05f);
}
