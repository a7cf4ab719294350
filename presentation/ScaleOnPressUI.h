#pragma once
// A quick press-down-and-back of the local scale when the element is clicked; a button that is
// not interactable stays still.

#include "engine/math/Vector3.h"
#include "presentation/ButtonUI.h"

namespace TavikEngine {

class ScaleOnPressUI : public ButtonUI {
public:
    /// The local scale taken on the first frame.
    engine::Vector3 _baseScale;
    /// Fraction of the base scale at the bottom of the press.
    float _scale = 0.9f;

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
};

}  // namespace TavikEngine
