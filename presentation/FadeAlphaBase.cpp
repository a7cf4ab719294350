/*
 * Counts the running fade's time from 1 down to 0 and passes the resulting alpha to the subclass's
 * SetAlpha. FadeIn and FadeOut each zero the other's time, so only one runs; with both at 0,
 * Update leaves the alpha alone.
 */
#include "presentation/FadeAlphaBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeAlphaBase, "TavikEngine.FadeAlphaBase") {
    type.Base<engine::Behaviour>()
        .Field("_fadeInAnimTime", &FadeAlphaBase::_fadeInAnimTime)
        .Field("_fadeOutAnimTime", &FadeAlphaBase::_fadeOutAnimTime)
        .Field("_fadeInLength", &FadeAlphaBase::_fadeInLength)
        .Field("_fadeOutLength", &FadeAlphaBase::_fadeOutLength)
        .Method("FadeIn", &FadeAlphaBase::FadeIn)
        .Method("FadeOut", &FadeAlphaBase::FadeOut);
}

void FadeAlphaBase::Start() {
    // A length of 0.5 s gives a rate of 2 per second. Later changes to the lengths don't alter the
    // rates.
    _fadeInTimeFrac = 1.0f / _fadeInLength;
    _fadeOutTimeFrac = 1.0f / _fadeOutLength;
}

void FadeAlphaBase::Update() {
    const float dt = engine::Time::deltaTime();
    if (_fadeInAnimTime > 0.0f) {
        _fadeInAnimTime = std::max(0.0f, _fadeInAnimTime - dt * _fadeInTimeFrac);
        // With half the time left, 2^-5 is 0.031 and the rise is already 0.969.
        SetAlpha(FadeInAlpha(1.0f - std::exp2(10.0f * (_fadeInAnimTime - 1.0f))));
    }
    if (_fadeOutAnimTime > 0.0f) {
        _fadeOutAnimTime -= dt * _fadeOutTimeFrac;
        SetAlpha(_fadeOutAnimTime * _fadeOutAnimTime);
        if (_fadeOutAnimTime < 0.0f) _fadeOutAnimTime = 0.0f;
    }
}

}  // namespace TavikEngine
