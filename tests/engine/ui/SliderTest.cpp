/*
 * Checks that a Slider keeps its value, its fill and handle rectangles, and pointer input in
 * agreement. SliderScene builds a 200-wide track from x = 100 to 300, so a pointer at x maps to (x
 * - 100) / 200. Values set in code go through clamping and rounding before listeners hear of them,
 * and the visuals follow through anchors rather than sizes.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {
struct SliderScene {
    explicit SliderScene(engine::testing::TestRuntime& runtime) : rig(runtime) {
        Canvas* canvas = uitest::MakeCanvas();
        SceneObject* root = uitest::MakeUi("Slider", canvas->transform(), {100, 100}, {200, 20});
        root->AddComponent<Image>();
        SceneObject* fillArea = uitest::MakeUi("Fill Area", root->transform(), {0, 0}, {200, 20});
        // Zero size leaves the fill's extent entirely to the anchors that the slider sets.
        fill = &uitest::RectOf(uitest::MakeUi("Fill", fillArea->transform(), {0, 0}, {0, 0}));
        fill->sceneObject().AddComponent<Image>();
        fill->pivot({0.5f, 0.5f});
        SceneObject* handleArea = uitest::MakeUi("Handle Area", root->transform(), {0, 0}, {200, 20});
        handle = &uitest::RectOf(uitest::MakeUi("Handle", handleArea->transform(), {0, 0}, {10, 0}));
        handle->pivot({0.5f, 0.5f});
        slider = root->AddComponent<Slider>();
        // Both rectangles are assigned after their parents exist, since the slider positions them
        // by anchors within those areas.
        slider->fillRect(fill);
        slider->handleRect(handle);
    }
    uitest::PointerRig rig;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Slider* slider = nullptr;
};
}  // namespace

TEST(Slider, ValueIsClampedSnappedAndReported) {
    engine::testing::TestRuntime runtime;
    SliderScene scene(runtime);
    std::vector<float> reported;
    scene.slider->onValueChanged().AddListener([&](float v) { reported.push_back(v); });
    scene.slider->maxValue(10);
    // Clamped to 10 before it is reported, so listeners receive 10 and not 12.
    scene.slider->value(12);
    EXPECT_FLOAT_EQ(10, scene.slider->value());
    scene.slider->value(10);  // unchanged: no report
    scene.slider->wholeNumbers(true);
    scene.slider->value(3.4f);
    EXPECT_FLOAT_EQ(3, scene.slider->value());
    // Changes the value without adding to the list, which therefore ends at 3 while the normalized
    // value is already 7 / 10.
    scene.slider->SetValueWithoutNotify(7);
    EXPECT_EQ((std::vector<float>{10, 3}), reported);
    EXPECT_FLOAT_EQ(0.7f, scene.slider->normalizedValue());
}

TEST(Slider, FillAndHandleFollowTheValue) {
    engine::testing::TestRuntime runtime;
    SliderScene scene(runtime);
    scene.slider->value(0.25f);
    EXPECT_EQ(Vector2(0, 0), scene.fill->anchorMin());
    EXPECT_EQ(Vector2(0.25f, 1), scene.fill->anchorMax());
    EXPECT_EQ(Vector2(0.25f, 0), scene.handle->anchorMin());
    // The handle is 10 wide with a centred pivot, so adding 5 to its left corner gives its centre:
    // 100 + 0.25 * 200 = 150.
    EXPECT_NEAR(150.0f, scene.handle->GetWorldCorners()[0].x + 5.0f, 1e-3f);  // a quarter along the 200-wide track at x 100
    scene.slider->direction(Slider::Direction::RightToLeft);
    // The filled share is still a quarter but now grows from the right end, covering 0.75 to 1.
    EXPECT_EQ(Vector2(0.75f, 0), scene.fill->anchorMin());
    EXPECT_EQ(Vector2(1, 1), scene.fill->anchorMax());
}

TEST(Slider, PressingAndDraggingSetTheValueFromThePointer) {
    engine::testing::TestRuntime runtime;
    SliderScene scene(runtime);
    scene.rig.Touch(TouchPhase::Began, {150, 110});  // a quarter along
    EXPECT_NEAR(0.25f, scene.slider->value(), 1e-3f);
    scene.rig.Touch(TouchPhase::Moved, {250, 110});
    EXPECT_NEAR(0.75f, scene.slider->value(), 1e-3f);
    scene.rig.Touch(TouchPhase::Moved, {900, 110});  // past the end: the maximum
    // Ending the touch closes the gesture, so the later tap begins a new press.
    scene.rig.Touch(TouchPhase::Ended, {900, 110});
    EXPECT_FLOAT_EQ(1.0f, scene.slider->value());
    scene.slider->interactable(false);
    // An interactable slider would drop to (110 - 100) / 200 = 0.05 here.
    scene.rig.Tap({110, 110});
    EXPECT_FLOAT_EQ(1.0f, scene.slider->value());
}
