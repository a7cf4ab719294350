/*
 * Turns the pointer flags and the interactable switch into one selection state and fades the
 * target graphic to that state's colour. The handlers only set a flag and call Evaluate, which
 * picks the state and does nothing more when it is unchanged. Clearing _evaluated first forces the
 * tint to be applied again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

struct SelectableFields {
    static void Describe(TypeBuilder<Selectable>& type) {
        type.Base<Behaviour>()
            .Field("_interactable", &Selectable::_interactable)
            .Field("_transition", &Selectable::_transition)
            .Field("_targetGraphic", &Selectable::_targetGraphic);
    }
};

ISLE_REGISTER_TYPE(Selectable, "engine.Selectable") { SelectableFields::Describe(type); }

void Selectable::interactable(bool value) {
    if (value == _interactable) return;
    _interactable = value;
    Evaluate(false);
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::At(transform()).interactable; }

void Selectable::colors(const ColorBlock& value) {
    _colors = value;
    // New colours leave the state as it was, so without this Evaluate would return before applying
    // them.
    _evaluated = false;
    Evaluate(true);
}

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // OnDisable may have reset the graphic to white, so the tint is due again even for the same
    // state.
    _evaluated = false;
    Evaluate(true);
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press does not come back pressed or highlighted.
    _pressed = false;
    _hovered = false;
    if (Graphic* g = _targetGraphic.get(); g != nullptr && _transition == Transition::ColorTint) {
        g->CrossFadeColor(Color::white(), 0.0f, true, true);
    }
}

void Selectable::Evaluate(bool instant) {
    // Disabled wins over Pressed, and Pressed over Highlighted. A press whose pointer leaves the
    // control stays Pressed, because leaving clears only _hovered.
    SelectionState state = SelectionState::Normal;
    if (!IsInteractable()) state = SelectionState::Disabled;
    else if (_pressed) state = SelectionState::Pressed;
    else if (_hovered) state = SelectionState::Highlighted;
    if (_evaluated && state == _state) return;
    // Stored before the graphic is checked, so currentSelectionState holds without a graphic or a
    // tint transition.
    _state = state;
    _evaluated = true;
    Graphic* g = _targetGraphic.get();
    if (g == nullptr || _transition != Transition::ColorTint) return;
    Color tint = _colors.normalColor;
    switch (state) {
        case SelectionState::Highlighted: tint = _colors.highlightedColor; break;
        case SelectionState::Pressed: tint = _colors.pressedColor; break;
        case SelectionState::Disabled: tint = _colors.disabledColor; break;
        case SelectionState::Normal: break;
    }
    g->CrossFadeColor(tint * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _pressed = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _pressed = false;
    Evaluate(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _hovered = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    Evaluate(false);
}

}  // namespace engine
