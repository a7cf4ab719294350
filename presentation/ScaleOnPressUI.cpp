/*
 * Gives a clicked element a short shrink-and-return of its scale, with Start recording the resting
 * scale that both halves of the click animation are computed from.
 */
#include "presentation/ScaleOnPressUI.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScaleOnPressUI, "TavikEngine.ScaleOnPressUI") {
    type.Base<ButtonUI>().Field("_scale", &ScaleOnPressUI::_scale);
}

namespace {
constexpr float kHalfPressSeconds = 0.1f;
}

void ScaleOnPressUI::Start() { _baseScale = transform().localScale(); }

void ScaleOnPressUI::OnPointerClick(engine::PointerEventData& eventData) {
    ButtonUI::OnPointerClick(eventData);
    if (const auto* button = GetComponent<engine::Button>(); button != nullptr && !button->interactable()) return;
    ButtonUI::OnPointerDown(eventData);
    // Both targets come from _baseScale, not the current scale, so clicks don't add up: 1 goes to
    // 0.9, then back to 1.
    engine::Tweens::CreateSequence()
        .Append(engine::DOScale(transform(), _baseScale * _scale, kHalfPressSeconds))
        .Append(engine::DOScale(transform(), _baseScale, kHalfPressSeconds));
}

}  // namespace TavikEngine
