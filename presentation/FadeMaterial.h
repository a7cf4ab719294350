#pragma once
// Fades the colour alpha of the object's own material in or out: in along an exponential
// curve, out as the square of the time left.

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
}

namespace TavikEngine {

class FadeMaterial : public engine::Behaviour {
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
    /// The renderer's own material instance; null before the first frame or without a renderer.
    [[nodiscard]] const std::shared_ptr<engine::Material>& _pMaterial() const { return _mat; }

protected:
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    std::shared_ptr<engine::Material> _mat;
};

}  // namespace TavikEngine
