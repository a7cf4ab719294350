/*
 * SetProgress stores the raw fraction and moves the slider; each Update then derives the bar's
 * colour and the marker's place from the slider. Because the slider's value is read, not the
 * stored fraction, a change made to the slider directly shows as well.
 */
#include "presentation/ColorChangingProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ColorChangingProgressBar, "TavikEngine.ColorChangingProgressBar") {
    type.Base<engine::Behaviour>()
        .Field("_progressBarImage", &ColorChangingProgressBar::_progressBarImage)
        .Field("_terminatorImage", &ColorChangingProgressBar::_terminatorImage)
        .Field("_progressSlider", &ColorChangingProgressBar::_progressSlider)
        .Field("_fillBarRectTransform", &ColorChangingProgressBar::_fillBarRectTransform)
        .Field("_terminatorImagePadding", &ColorChangingProgressBar::_terminatorImagePadding)
        .Method("SetProgress", &ColorChangingProgressBar::SetProgress);
}

void ColorChangingProgressBar::SetProgress(float frac) {
    _progressFrac = frac;
    if (_progressSlider) _progressSlider->value(std::clamp(frac, 0.2f, 0.98f));
}

void ColorChangingProgressBar::SetTerminatorSprite(std::shared_ptr<engine::Sprite> term) {
    if (_terminatorImage) _terminatorImage->sprite(std::move(term));
}

void ColorChangingProgressBar::Update() {
    if (!_progressSlider) return;
    float h = 0.0f, s = 0.0f, v = 0.0f;
    engine::Color::RGBToHSV(CENTER_BAR_COLOR, h, s, v);
    // At 0.2 this is -0.325, near 0.561 it is 0 and shows the centre colour, and at 0.98 the 0.377
    // is capped to 0.3.
    const float m = std::min(0.3f, _progressSlider->value() * 0.9f - 0.505f);
    float hue = h - 0.5f * m;
    // Hue is a circle from 0 to 1. The centre hue of about 0.134 less 0.15 gives -0.016, which
    // wraps to 0.984, still red.
    hue -= std::floor(hue);
    if (_progressBarImage) _progressBarImage->color(engine::Color::HSVToRGB(hue, s, v));

    if (_terminatorImage && _terminatorImage->sprite() && _fillBarRectTransform) {
        const auto corners = _fillBarRectTransform->GetWorldCorners();  // from lower left, clockwise
        engine::Transform& marker = _terminatorImage->transform();
        // Corner 2 is the upper right one; only its x is used. The height comes from the fill's
        // position, and the marker keeps its own depth.
        marker.position({corners[2].x - _terminatorImagePadding.x, _fillBarRectTransform->position().y, marker.position().z});
    }
}

}  // namespace TavikEngine
