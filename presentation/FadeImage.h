#pragma once
// Fades a UI image in or out; it fades in by itself when it first runs, along the square of
// the rise.

#include "engine/core/Ref.h"
#include "presentation/FadeAlphaBase.h"

namespace engine {
class Image;
}

namespace TavikEngine {

class FadeImage : public FadeAlphaBase {
public:
    FadeImage() { _fadeInAnimTime = 1.0f; }

protected:
    void Start() override;
    [[nodiscard]] float FadeInAlpha(float rise) const override { return rise * rise; }
    void SetAlpha(float alpha) override;

private:
    engine::Ref<engine::Image> _image;
};

}  // namespace TavikEngine
