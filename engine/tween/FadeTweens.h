#pragma once
// Fades: the alpha of a UI graphic (images, labels), a canvas group or a material's colour.
// Each targets what it fades (Tweens::Kill stops it) and dies with it.

#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Material;

/// The graphic's colour alpha to `endAlpha` over `duration` seconds.
Tween DOFade(Graphic& graphic, float endAlpha, float duration);
/// The group's alpha to `endAlpha`.
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
/// The alpha of the material's "_Color" to `endAlpha`; the tween holds the material weakly.
Tween DOFade(const std::shared_ptr<Material>& material, float endAlpha, float duration);

}  // namespace engine
