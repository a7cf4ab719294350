/*
 * Exercises ScrollRect on content taller than its viewport, through both its properties and
 * simulated drags. ScrollScene builds the hierarchy, the pointer rig supplies the drags, and
 * stepping the runtime lets inertia and elastic return play out. The checks mostly read the
 * content's anchored y, which is 0 at the top and 300 at the bottom, because 400 units of content
 * pass through a 100-unit viewport.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {
// A 100 x 100 viewport at (0, 0) with 100 x 400 content pinned to its top.
struct ScrollScene {
    explicit ScrollScene(engine::testing::TestRuntime& runtime) : rig(runtime) {
        Canvas* canvas = uitest::MakeCanvas();
        SceneObject* view = uitest::MakeUi("Scroll View", canvas->transform(), {0, 0}, {100, 100});
        // The content has no graphic of its own, so this image is what a drag over the viewport
        // hits.
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        content = &uitest::RectOf(uitest::MakeUi("Content", view->transform(), {0, 0}, {100, 400}));
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0, 1});
        // With the anchors stretched across, a zero width delta means the viewport's full width;
        // the height is the plain 400.
        content->sizeDelta({0, 400});
        content->anchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollRect>();
        scroll->content(content);
        scroll->horizontal(false);
    }
    uitest::PointerRig rig;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};
}  // namespace

TEST(ScrollRect, NormalizedPositionRunsFromBottomToTop) {
    engine::testing::TestRuntime runtime;
    ScrollScene scene(runtime);
    EXPECT_NEAR(1.0f, scene.scroll->verticalNormalizedPosition(), 1e-4f);  // at the top
    scene.scroll->verticalNormalizedPosition(0.0f);
    // The normalized value runs opposite to the offset: 1 - y / 300, so 0 is y = 300 and 0.5 is y
    // = 150.
    EXPECT_NEAR(300.0f, scene.content->anchoredPosition().y, 1e-3f);
    scene.scroll->verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(150.0f, scene.content->anchoredPosition().y, 1e-3f);
    EXPECT_NEAR(0.5f, scene.scroll->normalizedPosition().y, 1e-4f);
}

TEST(ScrollRect, DraggingMovesTheContentAndReportsTheNewPosition) {
    engine::testing::TestRuntime runtime;
    ScrollScene scene(runtime);
    // Without this the content would coast after release and the exact positions below would not
    // hold.
    scene.scroll->inertia(false);
    std::vector<Vector2> reported;
    scene.scroll->onValueChanged().AddListener([&](Vector2 p) { reported.push_back(p); });
    // Four moves of 15: the drag starts past the 10-pixel threshold, from where the pointer
    // is then, so the content follows the last 45.
    scene.rig.Drag({50, 20}, {50, 80});
    EXPECT_NEAR(45.0f, scene.content->anchoredPosition().y, 1e-3f);
    ASSERT_FALSE(reported.empty());
    // An offset of 45 gives 1 - 45 / 300 = 0.85.
    EXPECT_NEAR(0.85f, reported.back().y, 1e-3f);
    runtime.StepFrames(10);
    EXPECT_NEAR(45.0f, scene.content->anchoredPosition().y, 1e-3f);  // no inertia: it stays
}

TEST(ScrollRect, AFlickCoastsAndSlowsDown) {
    engine::testing::TestRuntime runtime;
    ScrollScene scene(runtime);
    scene.rig.Drag({50, 10}, {50, 90}, 4);
    const float released = scene.content->anchoredPosition().y;
    EXPECT_GT(scene.scroll->velocity().y, 0.0f);
    runtime.StepFrames(5);
    const float coasted = scene.content->anchoredPosition().y;
    EXPECT_GT(coasted, released);
    // Long enough for the motion to die out completely: the velocity is compared with exact zero,
    // not a small tolerance.
    runtime.StepSeconds(5);
    EXPECT_EQ(Vector2::zero(), scene.scroll->velocity());
    EXPECT_LE(scene.content->anchoredPosition().y, 300.0f + 0.5f);  // elastic: back within the end
}

TEST(ScrollRect, ElasticOvershootSpringsBackAndClampedStopsAtTheEdge) {
    engine::testing::TestRuntime runtime;
    ScrollScene scene(runtime);
    scene.rig.Drag({50, 80}, {50, 20});  // pulling the top down past the edge
    EXPECT_LT(scene.content->anchoredPosition().y, 0.0f);
    EXPECT_GT(scene.content->anchoredPosition().y, -60.0f);  // the rubber band gives less than the pointer moved
    // The return is animated, so it needs frames to run before the content is back at the top.
    runtime.StepSeconds(2);
    EXPECT_NEAR(0.0f, scene.content->anchoredPosition().y, 0.5f);

    scene.scroll->movementType(ScrollRect::MovementType::Clamped);
    // The same drag that overshot above now leaves the content at its edge.
    scene.rig.Drag({50, 80}, {50, 20});
    EXPECT_NEAR(0.0f, scene.content->anchoredPosition().y, 1e-3f);
}

TEST(ScrollRect, RowsOutsideTheViewportAreNotHit) {
    engine::testing::TestRuntime runtime;
    ScrollScene scene(runtime);
    SceneObject* row = uitest::MakeUi("Row", *scene.content, {0, 10}, {100, 10});  // near the content's bottom
    row->AddComponent<Image>();
    std::vector<RaycastResult> hits;
    PointerEventData data;
    // The content's bottom is at 100 - 400 = -300, so the row covers y from -290 to -280 and this
    // point is inside it. Only the viewport's clipping keeps it from being hit.
    data.position = {50, -285};  // where the row is, below the viewport
    EventSystem::RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
    // Scrolling to the end lifts the row by 300 to y 10 to 20, inside the viewport. It must come
    // first in the hits, ahead of the viewport's own image.
    scene.scroll->verticalNormalizedPosition(0.0f);
    data.position = {50, 15};
    EventSystem::RaycastAll(data, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(row, hits.front().gameObject.get());
}
