#pragma once
// Base of pointer-driven UI elements: the UI event system calls these eight handlers on the
// element; each is empty here for subclasses to fill in.

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace TavikEngine {

class ButtonUI : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
public:
    float _timeCount = 0.0f;

    void OnPointerEnter(engine::PointerEventData& /*eventData*/) override {}
    void OnPointerClick(engine::PointerEventData& /*eventData*/) override {}
    void OnPointerExit(engine::PointerEventData& /*eventData*/) override {}
    void OnBeginDrag(engine::PointerEventData& /*eventData*/) override {}
    void OnDrag(engine::PointerEventData& /*eventData*/) override {}
    void OnEndDrag(engine::PointerEventData& /*eventData*/) override {}
    void OnPointerDown(engine::PointerEventData& /*eventData*/) override {}
    void OnPointerUp(engine::PointerEventData& /*eventData*/) override {}
};

}  // namespace TavikEngine
