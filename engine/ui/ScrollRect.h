#pragma once
// A scroll view: its content rectangle moves inside a viewport when dragged or scrolled,
// keeps moving after a flick (inertia), and is held within the viewport's edges softly
// (elastic) or hard (clamped). Position 0 is the left or bottom end, 1 the right or top end.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    [[nodiscard]] RectTransform* content() const { return _content.get(); }
    void content(RectTransform* value) { _content = value; }
    /// The visible window; this object's rectangle unless set.
    [[nodiscard]] RectTransform* viewport() const;
    void viewport(RectTransform* value) { _viewport = value; }
    [[nodiscard]] bool horizontal() const { return _horizontal; }
    void horizontal(bool value) { _horizontal = value; }
    [[nodiscard]] bool vertical() const { return _vertical; }
    void vertical(bool value) { _vertical = value; }
    [[nodiscard]] MovementType movementType() const { return _movementType; }
    void movementType(MovementType value) { _movementType = value; }
    /// Seconds an elastic overshoot takes to settle. [Usual: 0.1]
    [[nodiscard]] float elasticity() const { return _elasticity; }
    void elasticity(float value) { _elasticity = value; }
    [[nodiscard]] bool inertia() const { return _inertia; }
    void inertia(bool value) { _inertia = value; }
    /// Share of the speed kept after one second of coasting. [Usual: 0.135]
    [[nodiscard]] float decelerationRate() const { return _decelerationRate; }
    void decelerationRate(float value) { _decelerationRate = value; }
    /// Units moved per notch of the wheel. [Usual: 1]
    [[nodiscard]] float scrollSensitivity() const { return _scrollSensitivity; }
    void scrollSensitivity(float value) { _scrollSensitivity = value; }
    /// Units per second the content moves.
    [[nodiscard]] Vector2 velocity() const { return _velocity; }
    void velocity(const Vector2& value) { _velocity = value; }

    [[nodiscard]] Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void normalizedPosition(const Vector2& value);
    [[nodiscard]] float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    [[nodiscard]] float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    /// Raised with the normalised position whenever the content moved.
    [[nodiscard]] UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }
    /// Stops any coasting.
    void StopMovement() { _velocity = Vector2::zero(); }

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    friend struct ScrollRectFields;
    struct Box {
        Vector2 min, max;
        [[nodiscard]] Vector2 size() const { return max - min; }
    };
    [[nodiscard]] Box ContentBounds() const;
    [[nodiscard]] Box ViewBounds() const;
    [[nodiscard]] Vector2 CalculateOffset(const Vector2& delta) const;
    [[nodiscard]] float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    [[nodiscard]] bool enabledAxis(int axis) const { return axis == 0 ? _horizontal : _vertical; }

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    Vector2 _velocity;
    UIEvent<Vector2> _onValueChanged;

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _previousPosition;
    bool _hasPrevious = false;
};

}  // namespace engine
