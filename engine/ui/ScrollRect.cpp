/*
 * Moves a content rectangle against a viewport and holds it to the edges. The drag and wheel
 * handlers set the content's anchored position, while LateUpdate springs or coasts it when no drag
 * is on, measures the speed of a drag so that a release can carry on as a flick, and raises the
 * change event. Edge tests run in the viewport's local space, where CalculateOffset gives the
 * correction to add. OnDrag does nothing until OnBeginDrag has stored its start points.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

struct ScrollRectFields {
    static void Describe(TypeBuilder<ScrollRect>& type) {
        type.Base<Behaviour>()
            .Field("_content", &ScrollRect::_content)
            .Field("_viewport", &ScrollRect::_viewport)
            .Field("_horizontal", &ScrollRect::_horizontal)
            .Field("_vertical", &ScrollRect::_vertical)
            .Field("_movementType", &ScrollRect::_movementType)
            .Field("_elasticity", &ScrollRect::_elasticity)
            .Field("_inertia", &ScrollRect::_inertia)
            .Field("_decelerationRate", &ScrollRect::_decelerationRate)
            .Field("_scrollSensitivity", &ScrollRect::_scrollSensitivity);
    }
};

ISLE_REGISTER_TYPE(ScrollRect, "engine.ScrollRect") { ScrollRectFields::Describe(type); }

namespace {
// How far past an edge a drag shows: less and less the further it goes, never a whole view.
float RubberDelta(float overStretching, float viewSize) {
    // Keeps the division below defined for an empty view. As an example, 100 units past the edge
    // of a 100-unit view give (1 - 1 / 1.55) * 100, about 35.5.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    // The cast gives null when this object's transform is not a RectTransform, so the result has
    // to be tested.
    return dynamic_cast<RectTransform*>(&transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    const RectTransform* view = viewport();
    if (view == nullptr) return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    const RectTransform* view = viewport();
    const RectTransform* c = _content.get();
    if (view == nullptr || c == nullptr) return {};
    // The box starts inside out, so the first corner replaces both ends. Taking the corners
    // through the viewport's space allows for content that is scaled or rotated against it.
    Box box{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector3 local = view->InverseTransformPoint(corner);
        box.min = Vector2::Min(box.min, {local.x, local.y});
        box.max = Vector2::Max(box.max, {local.x, local.y});
    }
    return box;
}

// Gives the shift that brings the content back to the view's edge once it has moved by delta. With
// a view from 0 to 100, content from -50 to 150 and a delta of 80, the left end lands at 30 and
// the offset is -30. A locked axis stays at zero.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted || !_content) return offset;
    const Box view = ViewBounds();
    const Box content = ContentBounds();
    const Vector2 lo = content.min + delta, hi = content.max + delta;
    if (_horizontal) {
        if (lo.x > view.min.x) offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x) offset.x = view.max.x - hi.x;
    }
    // Content shorter than the view rests at the top.
    if (_vertical) {
        if (hi.y < view.max.y) offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y) offset.y = view.min.y - lo.y;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const Box view = ViewBounds(), content = ContentBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    if (hidden <= 0.0f) return view.min[axis] > content.min[axis] ? 1.0f : 0.0f;
    // Content from -50 to 250 against a view from 0 to 100 hides 200 units, 50 of them before the
    // view, which gives 0.25.
    return (view.min[axis] - content.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = _content.get();
    if (c == nullptr) return;
    const Box view = ViewBounds(), content = ContentBounds();
    const float hidden = content.size()[axis] - view.size()[axis];
    // The inverse of NormalizedPosition: 0.25 with 200 hidden units puts the content's low end 50
    // below the view's. The value is not limited to 0..1, and the axis switches are not consulted.
    const float wantedMin = view.min[axis] - value * hidden;
    const float move = wantedMin - content.min[axis];
    if (std::abs(move) <= 0.01f) return;
    Vector2 position = c->anchoredPosition();
    position[axis] += move;
    c->anchoredPosition(position);
    // Otherwise LateUpdate could coast on from the position just set.
    _velocity[axis] = 0.0f;
}

void ScrollRect::normalizedPosition(const Vector2& value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = _content.get();
    if (c == nullptr) return;
    const Vector2 current = c->anchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) c->anchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    const RectTransform* view = viewport();
    if (e.button != PointerEventData::InputButton::Left || view == nullptr || !_content || !isActiveAndEnabled()) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera());
    if (!local) return;
    _pointerStart = *local;
    _contentStart = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* view = viewport();
    if (!_dragging || e.button != PointerEventData::InputButton::Left || view == nullptr || !_content) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera());
    if (!local) return;
    // Measured from the drag's start, not from the last event, so the rubber-band reduction below
    // is not applied on top of itself.
    Vector2 position = _contentStart + (*local - _pointerStart);
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        const Vector2 viewSize = ViewBounds().size();
        // The position already sits on the edge and offset points inwards, so subtracting shows a
        // shortened part of the overshoot.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!_content || !isActiveAndEnabled()) return;
    Vector2 delta = e.scrollDelta;
    delta.y *= -1.0f;  // the wheel turned away brings the top into view
    // With one axis open, the stronger wheel component drives it: a scrollDelta of (3, 1) becomes
    // (0, 3) in a vertical-only view.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    if (_movementType == MovementType::Clamped) position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = _content.get();
    if (c == nullptr) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero()) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                // The current velocity goes in and comes back updated, so a flick can run past the
                // edge before it turns. The floor keeps the smoothing time above zero.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, std::max(_elasticity, 0.0001f),
                                                   Mathf::Infinity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // A power of dt makes the slowing independent of frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second, in one step or in sixty.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::abs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Moves the velocity part of the way to this frame's speed: with dt 0.02, going from 0 towards
    // 500 gives 100. A pointer held still before release feeds in zeros, so the flick fades.
    if (_dragging && _inertia && dt > 0.0f && _hasPrevious) {
        const Vector2 fresh = (c->anchoredPosition() - _previousPosition) / dt;
        _velocity = Vector2::Lerp(_velocity, fresh, dt * 10.0f);
    }
    // Comparing positions catches drags, wheel, coasting and setters alike, with at most one event
    // per call; the first pass only records. The position is read again after Invoke, so a
    // listener that moves the content does not cause another event for that move.
    if (!_hasPrevious || c->anchoredPosition() != _previousPosition) {
        if (_hasPrevious) _onValueChanged.Invoke(normalizedPosition());
        _previousPosition = c->anchoredPosition();
        _hasPrevious = true;
    }
}

}  // namespace engine
