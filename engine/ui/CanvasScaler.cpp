/*
 * Works out how many pixels a canvas unit takes and hands that factor to the canvas on the same
 * object. CanvasSystem::Prepare calls Handle before it drives the root rectangle, so the rectangle
 * is sized with the new factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

struct CanvasScalerFields {
    static void Describe(TypeBuilder<CanvasScaler>& type) {
        type.Base<Behaviour>()
            .Field("_scaleMode", &CanvasScaler::_scaleMode)
            .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
            .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
            .Field("_matchMode", &CanvasScaler::_matchMode)
            .Field("_match", &CanvasScaler::_match)
            .Field("_spriteDpi", &CanvasScaler::_spriteDpi);
    }
};

ISLE_REGISTER_TYPE(CanvasScaler, "engine.CanvasScaler") { CanvasScalerFields::Describe(type); }

float CanvasScaler::ComputeScaleFactor(float width, float height, float dpi) const {
    switch (_scaleMode) {
        case ScaleMode::ConstantPixelSize: return _scaleFactor;
        // A 192 dpi screen with 96 assumed gives 2; an unknown density of 0 gives 1.
        case ScaleMode::ConstantPhysicalSize: return dpi > 0.0f && _spriteDpi > 0.0f ? dpi / _spriteDpi : 1.0f;
        case ScaleMode::ScaleWithScreenSize: break;
    }
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) return 1.0f;
    const float wide = width / _referenceResolution.x;
    const float tall = height / _referenceResolution.y;
    switch (_matchMode) {
        // The smaller ratio keeps the canvas at least as large as the reference both ways. For
        // 1600 x 600 against 800 x 600 the ratios are 2 and 1: Expand gives 1, Shrink 2.
        case ScreenMatchMode::Expand: return std::min(wide, tall);
        case ScreenMatchMode::Shrink: return std::max(wide, tall);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps the factor symmetric: doubling one side and halving
    // the other with a half match gives 1.
    const float logWidth = std::log2(wide), logHeight = std::log2(tall);
    // With those ratios and a match of 0.5 this is 2^0.5, about 1.41.
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, _match));
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
    Vector2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Must measure the same area as Canvas::DriveRootRect, or the factor would not suit the
    // rectangle it scales.
    if (canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera() != nullptr) {
        size = canvas->worldCamera()->pixelRect().size();
    }
    canvas->scaleFactor(ComputeScaleFactor(size.x, size.y, Screen::dpi()));
}

}  // namespace engine
