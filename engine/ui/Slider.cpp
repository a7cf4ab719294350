/*
 * Keeps a number within a range and shows it as a fraction along one axis, through the anchors of
 * a fill and a handle rectangle. Pointer input runs the other way: UpdateDrag turns a screen point
 * into a fraction of the track, and normalizedValue turns that into a value. Changes to the range
 * or to rounding go through Set, which clamps, redraws and notifies only on request.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

struct SliderFields {
    static void Describe(TypeBuilder<Slider>& type) {
        // _value is written through a setter instead of straight to the member, and of the event
        // only its persistentCalls are exposed.
        type.Base<Selectable>()
            .Field("_minValue", &Slider::_minValue)
            .Field("_maxValue", &Slider::_maxValue)
            .Field("_wholeNumbers", &Slider::_wholeNumbers)
            .Property<float>("_value", [](const Slider& s) { return s._value; }, [](Slider& s, const float& v) { s.SetValueWithoutNotify(v); })
            .Field("_direction", &Slider::_direction)
            .Field("_fillRect", &Slider::_fillRect)
            .Field("_handleRect", &Slider::_handleRect)
            .Property<std::vector<PersistentCall>>(
                "_onValueChanged", [](const Slider& s) { return s._onValueChanged.persistentCalls; },
                [](Slider& s, const std::vector<PersistentCall>& calls) { s._onValueChanged.persistentCalls = calls; });
    }
};

ISLE_REGISTER_TYPE(Slider, "engine.Slider") { SliderFields::Describe(type); }

float Slider::Clamp(float v) const {
    // Ordering the two ends allows a range whose minimum is above its maximum; std::clamp needs
    // its low bound first.
    v = std::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(_value); }

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (clamped == _value) {
        // An equal value can still need a redraw: at 5 in 0..10, raising the maximum to 20 moves
        // the fraction from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    _value = clamped;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(_value);
}

// Applies the stored value again under the new limit, without an event. Lowering the maximum to 5
// turns a value of 8 into 5, and raising it later does not bring the 8 back.
void Slider::minValue(float v) { _minValue = v; Set(_value, false); }
void Slider::maxValue(float v) { _maxValue = v; Set(_value, false); }
void Slider::wholeNumbers(bool v) { _wholeNumbers = v; Set(_value, false); }
void Slider::direction(Direction v) { _direction = v; UpdateVisuals(); }
void Slider::fillRect(RectTransform* v) { _fillRect = v; UpdateVisuals(); }
void Slider::handleRect(RectTransform* v) { _handleRect = v; UpdateVisuals(); }

float Slider::normalizedValue() const {
    // A range of no width has no fraction to work out, so it shows as empty.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0.0f;
    return Mathf::InverseLerp(_minValue, _maxValue, value());
}

void Slider::normalizedValue(float fraction) { value(Mathf::Lerp(_minValue, _maxValue, fraction)); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    Set(_value, false);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = _fillRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        Image* image = fill->GetComponent<Image>();
        // A filled image keeps its full rectangle and is cut by fillAmount. Other fills are
        // resized by their anchors: at 0.25 they span 0 to 0.25, or 0.75 to 1 when reversed.
        if (image != nullptr && image->type() == Image::Type::Filled) {
            image->fillAmount(n);
        } else if (reversed()) {
            lo[a] = 1.0f - n;
        } else {
            hi[a] = n;
        }
        fill->anchorMin(lo);
        fill->anchorMax(hi);
    }
    if (RectTransform* handle = _handleRect.get()) {
        Vector2 lo = Vector2::zero(), hi = Vector2::one();
        // Both anchors meet at one point on the slider's axis, so the handle follows the fraction
        // without stretching along it.
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        handle->anchorMin(lo);
        handle->anchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Anchors are fractions of the parent, so the parent is the track to measure the pointer
    // against.
    RectTransform* track = _handleRect ? _handleRect->parentRect() : _fillRect ? _fillRect->parentRect() : nullptr;
    if (track == nullptr) return;
    const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, e.position, e.pressEventCamera());
    if (!local) return;
    const Rect r = track->rect();
    const int a = axis();
    const float size = r.size()[a];
    if (size <= 0.0f) return;
    // On a track that starts at -100 and is 200 long, a local 50 gives 0.75, or 0.25 when
    // reversed. A pointer beyond either end holds at that end.
    const float n = std::clamp(((*local)[a] - r.min()[a]) / size, 0.0f, 1.0f);
    normalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    // Tested on each drag event, so a slider that is switched off in mid-drag stops following the
    // pointer.
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
