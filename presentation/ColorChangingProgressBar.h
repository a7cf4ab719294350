#pragma once
// A slider whose bar shifts from green through yellow to red as it fills, with an end marker
// that rides on the fill's right edge.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Sprite;
}  // namespace engine

namespace TavikEngine {

class ColorChangingProgressBar : public engine::Behaviour {
public:
    /// The colour at the middle of the range.
    static constexpr engine::Color CENTER_BAR_COLOR{247.0f / 255.0f, 202.0f / 255.0f, 17.0f / 255.0f, 1.0f};

    /// Recoloured every frame. Set in the editor.
    engine::Ref<engine::Image> _progressBarImage;
    /// The end marker. Set in the editor.
    engine::Ref<engine::Image> _terminatorImage;
    engine::Ref<engine::Slider> _progressSlider;
    /// The slider's fill. Set in the editor.
    engine::Ref<engine::RectTransform> _fillBarRectTransform;
    /// The last fraction set.
    float _progressFrac = 0.0f;
    /// Only x is used: how far the marker sits inside the fill's right edge.
    engine::Vector2 _terminatorImagePadding{1.0f * 0.125f * 0.75f, 1.0f * 0.125f * 0.75f};

    /// Stores frac; the slider shows it kept within 0.2..0.98 so the bar never looks empty or full.
    void SetProgress(float frac);
    void SetTerminatorSprite(std::shared_ptr<engine::Sprite> term);

protected:
    void Update() override;
};

}  // namespace TavikEngine
