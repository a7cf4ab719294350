#include "presentation/FadeImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeImage, "TavikEngine.FadeImage") {
    type.Base<engine::Behaviour>()
        .Field("_fadeInAnimTime", &FadeImage::_fadeInAnimTime)
        .Field("_fadeOutAnimTime", &FadeImage::_fadeOutAnimTime)
        .Field("_fadeInLength", &FadeImage::_fadeInLength)
        .Field("_fadeOutLength", &FadeImage::_fadeOutLength)
        .Method("FadeIn", &FadeImage::FadeIn)
        .Method("FadeOut", &FadeImage::FadeOut);
}

void FadeImage::Start() {
    _fadeInTimeFrac = 1.0f / _fadeInLength;
    _fadeOutTimeFrac = 1.0f / _fadeOutLength;
    _image = GetComponent<engine::Image>();
}

void FadeImage::SetAlpha(float alpha) {
    if (!_image) return;
    engine::Color color = _image->color();
    color.a = alpha;
    _image->color(color);
}

void FadeImage::Update() {
    const float dt = engine::Time::deltaTime();
    if (_fadeInAnimTime > 0.0f) {
        _fadeInAnimTime = std::max(0.0f, _fadeInAnimTime - dt * _fadeInTimeFrac);
        const float rise = 1.0f - std::exp2(10.0f * (_fadeInAnimTime - 1.0f));
        SetAlpha(rise * rise);
    }
    if (_fadeOutAnimTime > 0.0f) {
        _fadeOutAnimTime -= dt * _fadeOutTimeFrac;
        SetAlpha(_fadeOutAnimTime * _fadeOutAnimTime);
        if (_fadeOutAnimTime < 0.0f) _fadeOutAnimTime = 0.0f;
    }
}

}  // namespace TavikEngine
