/*
 * Drives a progress bar component through its slider, its image colour and its end marker. The
 * fixture puts the bar, a slider and an image on one object and wires the fields by hand, so a
 * test only calls the bar and reads those parts back. The slider value is read straight after
 * SetProgress, while colour and marker position are read after a stepped frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "presentation/ColorChangingProgressBar.h"

using TavikEngine::ColorChangingProgressBar;

namespace {
class ColorChangingProgressBarTest : public engine::testing::RuntimeTest {
protected:
    ColorChangingProgressBar* bar = nullptr;
    void SetUp() override {
        engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Bar");
        bar = object->AddComponent<ColorChangingProgressBar>();
        bar->_progressSlider = object->AddComponent<engine::Slider>();
        bar->_progressBarImage = object->AddComponent<engine::Image>();
    }
    [[nodiscard]] float Hue() const {
        float h = 0, s = 0, v = 0;
        engine::Color::RGBToHSV(bar->_progressBarImage->color(), h, s, v);
        return h;
    }
};
}  // namespace

TEST_F(ColorChangingProgressBarTest, SliderShowsTheFractionKeptWithinItsVisibleRangeWhileTheFractionIsStored) {
    const struct {
        float frac, shown;
    } rows[] = {{0.05f, 0.2f}, {0.5f, 0.5f}, {1.0f, 0.98f}};
    for (const auto& row : rows) {
        bar->SetProgress(row.frac);
        EXPECT_FLOAT_EQ(bar->_progressFrac, row.frac);
        EXPECT_FLOAT_EQ(bar->_progressSlider->value(), row.shown);
    }
}

// The rows don't lie on one straight line. From 0.2 to 0.505 / 0.9 (about 0.561) the hue falls by
// 0.45 per unit of progress, which would give about -0.19 at 0.98, yet -0.15 is expected there.
TEST_F(ColorChangingProgressBarTest, HueRunsFromGreenAtTheLowEndToRedAtTheHighEnd) {
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(ColorChangingProgressBar::CENTER_BAR_COLOR, h, s, v);
    const struct {
        float value, hue;
    } rows[] = {{0.2f, h + 0.1625f}, {0.98f, h - 0.15f}, {0.505f / 0.9f, h}};
    for (const auto& row : rows) {
        bar->SetProgress(row.value);
        runtime.StepFrames(1);
        // Adding an offset can push the hue outside 0 to 1, so the floor is subtracted to wrap it:
        // -0.05 becomes 0.95.
        EXPECT_NEAR(Hue(), row.hue - std::floor(row.hue), 1e-3f) << row.value;
    }
}

TEST_F(ColorChangingProgressBarTest, EndMarkerRidesTheFillsRightEdgeKeepingItsOwnDepth) {
    engine::SceneObject* fill = engine::SceneObject::CreateWith<engine::RectTransform>("Fill");
    auto& rect = static_cast<engine::RectTransform&>(fill->transform());
    rect.sizeDelta({4, 1});
    rect.position({10, 3, 0});
    bar->_fillBarRectTransform = &rect;
    engine::SceneObject* marker = engine::SceneObject::CreateWith<engine::RectTransform>("Marker");
    marker->transform().position({0, 0, 7});
    bar->_terminatorImage = marker->AddComponent<engine::Image>();
    runtime.StepFrames(1);
    EXPECT_EQ(marker->transform().position(), engine::Vector3(0, 0, 7)) << "no sprite, no move";

    bar->SetTerminatorSprite(engine::Sprite::FromTexture(engine::Texture2D::Create(4, 4)));
    runtime.StepFrames(1);
    // The fill is centred on x = 10 and 4 wide, so its right edge is at 12; the marker sits
    // 0.09375 short of it.
    EXPECT_NEAR(marker->transform().position().x, 12.0f - 0.09375f, 1e-4f);
    EXPECT_NEAR(marker->transform().position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(marker->transform().position().z, 7.0f, 1e-4f);
}
