#pragma once
// Slides an object in from the left: placed _fadeInDistance to the left of where it stands, it
// waits, and StartSlide() brings it back, fast first and slowing down.

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace TavikEngine {

class SlideInFromLeft : public engine::Behaviour {
public:
    /// Slide time left, 1 down to 0.
    float _fadeInAnimTime = 0.0f;
    float _fadeInLength = 0.5f;
    /// 1 / the length, set on the first frame.
    float _fadeInTimeFrac = 1.0f;
    float _fadeInDistance = 2.0f;
    engine::Vector3 _startPos;

    void StartSlide() { _fadeInAnimTime = 1.0f; }

protected:
    void Start() override;
    void Update() override;
};

}  // namespace TavikEngine
