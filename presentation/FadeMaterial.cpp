#include "presentation/FadeMaterial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeMaterial, "TavikEngine.FadeMaterial") {
    type.Base<engine::Behaviour>()
        .Field("_fadeInAnimTime", &FadeMaterial::_fadeInAnimTime)
        .Field("_fadeOutAnimTime", &FadeMaterial::_fadeOutAnimTime)
        .Field("_fadeInLength", &FadeMaterial::_fadeInLength)
        .Field("_fadeOutLength", &FadeMaterial::_fadeOutLength)
        .Method("FadeIn", &FadeMaterial::FadeIn)
        .Method("FadeOut", &FadeMaterial::FadeOut);
}

void FadeMaterial::Start() {
    _fadeInTimeFrac = 1.0f / _fadeInLength;
    _fadeOutTimeFrac = 1.0f / _fadeOutLength;
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) _mat = renderer->material();
}

void FadeMaterial::SetAlpha(float alpha) {
    if (!_mat) return;
    engine::Color color = _mat->color();
    color.a = alpha;
    _mat->color(color);
}

void FadeMaterial::Update() {
    const float dt = engine::Time::deltaTime();
    if (_fadeInAnimTime > 0.0f) {
        _fadeInAnimTime = std::max(0.0f, _fadeInAnimTime - dt * _fadeInTimeFrac);
        SetAlpha(1.0f - std::exp2(10.0f * (_fadeInAnimTime - 1.0f)));
    }
    if (_fadeOutAnimTime > 0.0f) {
        _fadeOutAnimTime -= dt * _fadeOutTimeFrac;
        SetAlpha(_fadeOutAnimTime * _fadeOutAnimTime);
        if (_fadeOutAnimTime < 0.0f) _fadeOutAnimTime = 0.0f;
    }
}

}  // namespace TavikEngine
