#pragma once
// A slider: a value between a minimum and a maximum shown by a fill rectangle and a handle,
// set by code or by pressing and dragging along it.

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    [[nodiscard]] float minValue() const { return _minValue; }
    void minValue(float value);
    [[nodiscard]] float maxValue() const { return _maxValue; }
    void maxValue(float value);
    /// Values snap to whole numbers.
    [[nodiscard]] bool wholeNumbers() const { return _wholeNumbers; }
    void wholeNumbers(bool value);
    /// The value, kept within [minValue, maxValue]; setting it raises onValueChanged when it changes.
    [[nodiscard]] float value() const;
    void value(float v) { Set(v, true); }
    /// Sets the value without raising onValueChanged.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as a fraction of the range. [Limit: 0..1]
    [[nodiscard]] float normalizedValue() const;
    void normalizedValue(float fraction);
    [[nodiscard]] Direction direction() const { return _direction; }
    void direction(Direction value);
    /// Stretched from the start of the slider to the value (a filled image instead fills).
    [[nodiscard]] RectTransform* fillRect() const { return _fillRect.get(); }
    void fillRect(RectTransform* value);
    /// Placed at the value.
    [[nodiscard]] RectTransform* handleRect() const { return _handleRect.get(); }
    void handleRect(RectTransform* value);
    [[nodiscard]] UIEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    friend struct SliderFields;
    void Set(float v, bool notify);
    [[nodiscard]] float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    [[nodiscard]] int axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
    [[nodiscard]] bool reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    UIEvent<float> _onValueChanged;
};

}  // namespace engine
