#pragma once
// Fades a UI image in or out; it fades in by itself when it first runs.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace TavikEngine {

class FadeImage : public engine::Behaviour {
public:
    float _fadeInAnimTime = 1.0f;
    float _fadeOutAnimTime = 0.0f;
    float _fadeInLength = 0.5f;
    float _fadeOutLength = 0.5f;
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
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    engine::Ref<engine::Image> _image;
};

}  // namespace TavikEngine
