/*
 * Checks the four edge setters on a child stretched over a 200 x 100 parent. Each table row holds
 * one setter call and the rectangle it should give, which is compared with the child's world
 * corners.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "presentation/RectTransformExtensions.h"

using TavikEngine::RectTransformExtensions;

TEST(RectTransformExtensionsTest, EachEdgeSetsItsOffsetOnAStretchedRectangle) {
    engine::testing::TestRuntime runtime;
    const struct {
        const char* name;
        std::function<void(engine::RectTransform&)> set;
        engine::Rect expected;  // child rectangle inside a 200 x 100 parent, from its lower left
    } rows[] = {
        {"right 10 leaves a gap", [](auto& rt) { RectTransformExtensions::SetRight(rt, 10); }, {0, 0, 190, 100}},
        {"right -10 overhangs", [](auto& rt) { RectTransformExtensions::SetRight(rt, -10); }, {0, 0, 210, 100}},
        {"left 20", [](auto& rt) { RectTransformExtensions::SetLeft(rt, 20); }, {20, 0, 180, 100}},
        {"top 5", [](auto& rt) { RectTransformExtensions::SetTop(rt, 5); }, {0, 0, 200, 95}},
        {"bottom 15", [](auto& rt) { RectTransformExtensions::SetBottom(rt, 15); }, {0, 15, 200, 85}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new parent and child for each row keep one setter's offset from leaking into the next.
        engine::SceneObject* parent = engine::SceneObject::CreateWith<engine::RectTransform>("Bars");
        auto& parentRect = static_cast<engine::RectTransform&>(parent->transform());
        // With its pivot at the lower left, the parent's lower-left corner is the origin, so world
        // corners can be compared with the table directly.
        parentRect.pivot({0, 0});
        parentRect.sizeDelta({200, 100});
        engine::SceneObject* child = engine::SceneObject::CreateWith<engine::RectTransform>("Fill");
        auto& rt = static_cast<engine::RectTransform&>(child->transform());
        rt.SetParent(&parentRect, false);
        // Anchors on opposite corners with zero offsets make the child fill the parent, so any
        // difference afterwards comes from the setter: a right inset of 10 gives width 190.
        rt.anchorMin({0, 0});
        rt.anchorMax({1, 1});
        rt.offsetMin({0, 0});
        rt.offsetMax({0, 0});
        row.set(rt);
        const auto corners = rt.GetWorldCorners();
        EXPECT_NEAR(corners[0].x, row.expected.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, row.expected.y, 1e-3f);
        // Corner 0 is the lower left and corner 2 the upper right, so their difference is the
        // size.
        EXPECT_NEAR(corners[2].x - corners[0].x, row.expected.width, 1e-3f);
        EXPECT_NEAR(corners[2].y - corners[0].y, row.expected.height, 1e-3f);
    }
}
