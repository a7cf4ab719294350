/*
 * Checks RectTransform layout by building small parent and child trees and comparing the resulting
 * corners with values worked out by hand. MakeRect creates the nodes, a test sets anchors, pivot,
 * offsets or size, and ExpectCorners reads back the world corners. The first test is a table of
 * layouts; the others cover offsets, parent resizing, scale, direct moves and reparenting. Parents
 * without a parent of their own sit centred on their position, which is where the negative
 * coordinates come from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The object is created with a RectTransform as its transform, which is what makes the static_cast
// valid. Passing false to SetParent lays the child out by its anchors in the new parent instead of
// holding its world pose.
RectTransform* MakeRect(const char* name, RectTransform* parent = nullptr) {
    SceneObject* object = SceneObject::CreateWith<RectTransform>(name);
    auto* rect = static_cast<RectTransform*>(&object->transform());
    if (parent != nullptr) rect->SetParent(parent, false);
    return rect;
}

// Corners run clockwise from the bottom-left, so each of min and max is checked at two corners.
// Depth is not compared, and the label tells which case failed.
void ExpectCorners(const RectTransform& rect, Vector2 min, Vector2 max, const char* label) {
    const auto corners = rect.GetWorldCorners();
    EXPECT_NEAR(min.x, corners[0].x, 1e-3f) << label;
    EXPECT_NEAR(min.y, corners[0].y, 1e-3f) << label;
    EXPECT_NEAR(min.x, corners[1].x, 1e-3f) << label;  // top-left
    EXPECT_NEAR(max.y, corners[1].y, 1e-3f) << label;
    EXPECT_NEAR(max.x, corners[2].x, 1e-3f) << label;
    EXPECT_NEAR(max.y, corners[2].y, 1e-3f) << label;
    EXPECT_NEAR(max.x, corners[3].x, 1e-3f) << label;  // bottom-right
    EXPECT_NEAR(min.y, corners[3].y, 1e-3f) << label;
}

}  // namespace

// Every row lays out a child inside a 200 x 100 parent centred on the origin, so the
// parent's rectangle runs from (-100, -50) to (100, 50).
TEST(RectTransform, LayoutsMatchHandComputedCorners) {
    engine::testing::TestRuntime runtime;
    struct Row {
        const char* label;
        // Applied after the child has its parent, because insets and sizes along an axis depend on
        // the parent's rectangle.
        std::function<void(RectTransform&)> setUp;
        Vector2 min, max;
    };
    const Row rows[] = {
        {"centred default size", [](RectTransform&) {}, {-50, -50}, {50, 50}},
        {"bottom-left anchor and pivot with offset",
         [](RectTransform& r) {
             r.anchorMin({0, 0});
             r.anchorMax({0, 0});
             r.pivot({0, 0});
             // The parent's bottom-left (-100, -50) plus (10, 20) gives (-90, -30); adding the
             // size gives (-60, 10).
             r.anchoredPosition({10, 20});
             r.sizeDelta({30, 40});
         },
         {-90, -30}, {-60, 10}},
        {"stretched with offsets",
         [](RectTransform& r) {
             r.anchorMin({0, 0});
             r.anchorMax({1, 1});
             // Offsets are measured from each corner's own anchor: the left edge is -100 + 10 =
             // -90 and the right edge 100 - 20 = 80.
             r.offsetMin({10, 5});
             r.offsetMax({-20, -15});
         },
         {-90, -45}, {80, 35}},
        {"top-right anchor, pivot on the corner",
         [](RectTransform& r) {
             r.anchorMin({1, 1});
             r.anchorMax({1, 1});
             r.pivot({1, 1});
             // The pivot lands at (95, 45) and is the rectangle's top-right corner, so the size
             // extends left and down to (45, 25).
             r.anchoredPosition({-5, -5});
             r.sizeDelta({50, 20});
         },
         {45, 25}, {95, 45}},
        {"top-left pivot at the top-left anchor",
         [](RectTransform& r) {
             r.anchorMin({0, 1});
             r.anchorMax({0, 1});
             r.pivot({0, 1});
             r.anchoredPosition({0, 0});
             r.sizeDelta({60, 30});
         },
         {-100, 20}, {-40, 50}},
        {"inset from the left and top edges",
         [](RectTransform& r) {
             r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 40);
             // The top edge is 50 - 5 = 45 and the bottom 45 - 20 = 25. Each call settles one axis
             // and leaves the other alone.
             r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
         },
         {-90, 25}, {-50, 45}},
        {"inset from the right and bottom edges with an off-centre pivot",
         [](RectTransform& r) {
             // An inset is measured to the edge, not to the pivot, so this pivot must not shift
             // the result.
             r.pivot({0.2f, 0.7f});
             r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 0, 30);
             r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 10);
         },
         {70, -50}, {100, -40}},
        {"stretched across, negative size delta",
         [](RectTransform& r) {
             r.anchorMin({0, 0.5f});
             r.anchorMax({1, 0.5f});
             // Where the anchors are apart, the size delta adds to their distance: 200 - 20 = 180
             // wide. Where they coincide it is the size itself, here 30 high.
             r.sizeDelta({-20, 30});
         },
         {-90, -15}, {90, 15}},
        {"size with current anchors on a full stretch",
         [](RectTransform& r) {
             r.anchorMin({0, 0});
             r.anchorMax({1, 1});
             r.sizeDelta({0, 0});
             // The anchors stay stretched, so a width of 50 needs a size delta of 50 - 200 = -150.
             // The height is untouched.
             r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
         },
         {-25, -50}, {25, 50}},
    };
    // A new parent and child for each row keep one layout's settings out of the next.
    for (const Row& row : rows) {
        RectTransform* parent = MakeRect("Parent");
        parent->sizeDelta({200, 100});
        RectTransform* child = MakeRect("Child", parent);
        row.setUp(*child);
        ExpectCorners(*child, row.min, row.max, row.label);
    }
}

TEST(RectTransform, OffsetsAreTheCornersRelativeToTheirAnchors) {
    engine::testing::TestRuntime runtime;
    RectTransform* parent = MakeRect("Parent");
    parent->sizeDelta({200, 100});
    RectTransform* child = MakeRect("Child", parent);
    child->anchorMin({0.25f, 0});
    child->anchorMax({0.75f, 1});
    child->pivot({0, 0});
    child->anchoredPosition({4, 6});
    // The anchors span 100 x 100, so the size is 90 x 80. With the pivot at the bottom-left,
    // offsetMin equals the anchored position and offsetMax is (4 - 10, 6 - 20).
    child->sizeDelta({-10, -20});
    EXPECT_EQ(Vector2(4, 6), child->offsetMin());
    EXPECT_EQ(Vector2(-6, -14), child->offsetMax());
    EXPECT_EQ(Rect(0, 0, 90, 80), child->rect());
}

TEST(RectTransform, ChildrenFollowWhenTheParentResizes) {
    engine::testing::TestRuntime runtime;
    RectTransform* parent = MakeRect("Parent");
    parent->sizeDelta({200, 100});
    RectTransform* stretched = MakeRect("Stretched", parent);
    stretched->anchorMin({0, 0});
    stretched->anchorMax({1, 1});
    stretched->sizeDelta({-20, -20});
    RectTransform* corner = MakeRect("Corner", stretched);
    corner->anchorMin({1, 1});
    corner->anchorMax({1, 1});
    corner->pivot({1, 1});
    corner->sizeDelta({10, 10});
    // Resizing comes after both descendants are set up, so the change has to pass through two
    // levels: the stretched child becomes 380 x 280 and its corner child moves with it.
    parent->sizeDelta({400, 300});
    ExpectCorners(*stretched, {-190, -140}, {190, 140}, "stretched");
    ExpectCorners(*corner, {180, 130}, {190, 140}, "corner of the stretched child");
}

TEST(RectTransform, WorldCornersFollowTheParentsScaleAndPosition) {
    engine::testing::TestRuntime runtime;
    RectTransform* parent = MakeRect("Parent");
    parent->sizeDelta({200, 100});
    parent->localScale({2, 2, 1});
    parent->position({10, 0, 0});
    RectTransform* child = MakeRect("Child", parent);
    // The default 100 x 100 child doubles to 200 x 200 around x = 10. Its local corners below
    // ignore the parent's scale and position.
    ExpectCorners(*child, {-90, -100}, {110, 100}, "scaled parent");
    const auto local = child->GetLocalCorners();
    EXPECT_EQ(Vector3(-50, -50, 0), local[0]);
}

TEST(RectTransform, MovingThePivotPositionFromOutsideUpdatesTheAnchoredPosition) {
    engine::testing::TestRuntime runtime;
    RectTransform* parent = MakeRect("Parent");
    parent->sizeDelta({200, 100});
    RectTransform* child = MakeRect("Child", parent);
    child->anchorMin({0, 0});
    child->anchorMax({0, 0});
    // The local position is relative to the parent's centred pivot, while the anchored position is
    // relative to the anchor at (-100, -50): -80 + 100 = 20 and -40 + 50 = 10. Depth passes
    // through.
    child->localPosition({-80, -40, 3});
    EXPECT_EQ(Vector2(20, 10), child->anchoredPosition());
    EXPECT_EQ(Vector3(20, 10, 3), child->anchoredPosition3D());
}

TEST(RectTransform, ReparentingKeepsTheWorldPoseOrTheAnchorsAsAsked) {
    engine::testing::TestRuntime runtime;
    RectTransform* a = MakeRect("A");
    a->sizeDelta({200, 100});
    RectTransform* b = MakeRect("B");
    b->sizeDelta({400, 400});
    b->position({1000, 0, 0});
    RectTransform* child = MakeRect("Child", a);
    child->anchorMin({0, 0});
    child->anchorMax({0, 0});
    child->pivot({0, 0});
    child->sizeDelta({10, 10});
    ExpectCorners(*child, {-100, -50}, {-90, -40}, "under A");
    child->SetParent(b, true);
    ExpectCorners(*child, {-100, -50}, {-90, -40}, "world pose kept");
    // Going back to A with the world pose kept restores a zero anchored position, so the next move
    // puts the child exactly at B's bottom-left corner, (1000 - 200, -200).
    child->SetParent(a, true);
    child->SetParent(b, false);
    child->ForceUpdateRectTransforms();
    ExpectCorners(*child, {800, -200}, {810, -190}, "anchors applied in B");
}
