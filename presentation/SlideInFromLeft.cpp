/*
 * Moves an object aside at start and eases it back along x once a slide is triggered. Start must
 * run before the first moving Update, since it derives both the start position and the rate from
 * the settings.
 */
#include "presentation/SlideInFromLeft.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(SlideInFromLeft, "TavikEngine.SlideInFromLeft") {
    type.Base<engine::Behaviour>()
        .Field("_fadeInLength", &SlideInFromLeft::_fadeInLength)
        .Field("_fadeInDistance", &SlideInFromLeft::_fadeInDistance)
        .Method("StartSlide", &SlideInFromLeft::StartSlide);
}

void SlideInFromLeft::Start() {
    _fadeInTimeFrac = 1.0f / _fadeInLength;
    _startPos = transform().position() - engine::Vector3(_fadeInDistance, 0.0f, 0.0f);
    transform().position(_startPos);
}

void SlideInFromLeft::Update() {
    if (_fadeInAnimTime <= 0.0f) return;
    // With a length of 0.5 s the factor is 2, so the value falls from 1 to 0 in half a second.
    _fadeInAnimTime = std::max(0.0f, _fadeInAnimTime - engine::Time::deltaTime() * _fadeInTimeFrac);
    // Exponential ease-out from 1 to 0 at 1 - time.
    const float e = std::exp2(-10.0f * (1.0f - _fadeInAnimTime));
    engine::Vector3 position = transform().position();
    // At time 1, e is 1 and gives the start x; at 0, e is 2^-10, about 0.001. Only x is written,
    // so y and z stay free.
    position.x = e * _startPos.x + (1.0f - e) * (_startPos.x + _fadeInDistance);
    transform().position(position);
}

}  // namespace TavikEngine
