/*
 * Applies the inherited fade to the colour alpha of the material taken from this object's mesh
 * renderer.
 */
#include "presentation/FadeMaterial.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(FadeMaterial, "TavikEngine.FadeMaterial") { type.Base<FadeAlphaBase>(); }

void FadeMaterial::Start() {
    FadeAlphaBase::Start();
    // The material is taken once, so one assigned to the renderer later isn't faded.
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) _mat = renderer->material();
}

void FadeMaterial::SetAlpha(float alpha) {
    // Without a renderer the fade runs with no effect.
    if (!_mat) return;
    engine::Color color = _mat->color();
    color.a = alpha;
    _mat->color(color);
}

}  // namespace TavikEngine
