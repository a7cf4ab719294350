#pragma once
// A button: a click on it (pressed and released over it) raises onClick while it is
// interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
public:
    [[nodiscard]] UIEvent<>& onClick() { return _onClick; }
    void OnPointerClick(PointerEventData& eventData) override;
    /// Raises onClick as a click would (when active and interactable).
    void Press();

private:
    friend struct ButtonFields;
    UIEvent<> _onClick;
};

}  // namespace engine
