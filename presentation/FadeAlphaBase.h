#pragma once
// Fades an alpha in or out over set lengths: in along an exponential rise, out as the square
// of the time left. What carries the alpha, and how the rise is shaped, is each fade's own.

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class FadeAlphaBase : public engine::Behaviour {
public:
    /// Fade-in time left, 1 down to 0.
    float _fadeInAnimTime = 0.0f;
    /// Fade-out time left, 1 down to 0.
    float _fadeOutAnimTime = 0.0f;
    float _fadeInLength = 0.5f;
    float _fadeOutLength = 0.5f;
    /// 1 / the lengths, set on the first frame.
    float _fadeInTimeFrac = 1.0f;
    float _fadeOutTimeFrac = 1.0f;

    void FadeIn() {
        _fadeInAnimTime = 1.0f;
        _fadeOutAnimTime = 0.0f;
    }
    void FadeOut() {
        _fadeInAnimTime = 0.0f;
        _fadeOutAnimTime = 1.0f;
    }

protected:
    /// Takes the rates from the lengths; an override must call this.
    void Start() override;
    void Update() override;
    /// The alpha shown for `rise`, the fade-in's progress 0..1; the rise itself by default.
    [[nodiscard]] virtual float FadeInAlpha(float rise) const { return rise; }
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace TavikEngine
