/*
 * Supplies the image for the inherited fade: Start finds it on the same object, and SetAlpha
 * replaces its alpha while keeping its colour.
 */
#include "presentation/FadeImage.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeImage, "TavikEngine.FadeImage") { type.Base<FadeAlphaBase>(); }

void FadeImage::Start() {
    // Without this call the fade lengths would be ignored.
    FadeAlphaBase::Start();
    _image = GetComponent<engine::Image>();
}

void FadeImage::SetAlpha(float alpha) {
    if (!_image) return;
    engine::Color color = _image->color();
    color.a = alpha;
    _image->color(color);
}

}  // namespace TavikEngine
