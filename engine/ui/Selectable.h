#pragma once
// Base of the UI controls: whether it takes input (its own switch and the canvas groups
// above it), and the tint of its target graphic for the normal, highlighted, pressed and
// disabled states.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    /// Multiplies every state colour. [Usual: 1]
    float colorMultiplier = 1.0f;
    /// Seconds a change of tint takes. [Usual: 0.1]
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 4 };

    [[nodiscard]] bool interactable() const { return _interactable; }
    void interactable(bool value);
    /// Interactable, and every canvas group above allows interaction.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] Transition transition() const { return _transition; }
    void transition(Transition value) { _transition = value; }
    [[nodiscard]] const ColorBlock& colors() const { return _colors; }
    void colors(const ColorBlock& value);
    /// The graphic tinted; the graphic on this object unless set.
    [[nodiscard]] Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void targetGraphic(Graphic* value) { _targetGraphic = value; }
    [[nodiscard]] SelectionState currentSelectionState() const { return _state; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    Selectable() = default;
    /// Works out the state and tints the target when it changed.
    void Evaluate(bool instant);

private:
    friend struct SelectableFields;
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    Ref<Graphic> _targetGraphic;
    SelectionState _state = SelectionState::Normal;
    bool _pressed = false;
    bool _hovered = false;
    bool _evaluated = false;
};

}  // namespace engine
