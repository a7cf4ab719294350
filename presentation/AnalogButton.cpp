/*
 * Drives a button's analog value from its held state. OnPressed and OnReleased go through Apply,
 * which stores the state and passes it to the core at once; Update then moves the core's ramp each
 * frame, and _pValue reads the matching curve at the ramp position. Awake creates the core and
 * Start gives it a copy of the parameters, so edits to _params after Start do not reach it.
 */
#include "presentation/AnalogButton.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector4.h"

namespace TavikEngine {

namespace {
using Keys = std::vector<engine::Vector4>;

// Packs each key as (time, value, in-tangent, out-tangent) into x, y, z, w. SetKeys unpacks in the
// same order, so the two must change together.
Keys KeysOf(const engine::AnimationCurve& curve) {
    Keys keys;
    for (const engine::Keyframe& k : curve.keys()) keys.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    return keys;
}

void SetKeys(engine::AnimationCurve& curve, const Keys& keys) {
    std::vector<engine::Keyframe> frames;
    for (const engine::Vector4& k : keys) frames.emplace_back(k.x, k.y, k.z, k.w);
    curve.keys(std::move(frames));
}
}  // namespace

ISLE_REGISTER_TYPE(AnalogButton, "TavikEngine.AnalogButton") {
    type.Base<engine::Behaviour>()
        .Property<float>(
            "_downTime", [](const AnalogButton& b) { return b._params._pDownTime(); },
            [](AnalogButton& b, const float& v) { b._params._pDownTime(v); })
        .Property<Keys>(
            "_downCurve", [](const AnalogButton& b) { return KeysOf(b._params._pDownCurve()); },
            [](AnalogButton& b, const Keys& v) { SetKeys(b._params._pDownCurve(), v); })
        .Property<float>(
            "_upTime", [](const AnalogButton& b) { return b._params._pUpTime(); },
            [](AnalogButton& b, const float& v) { b._params._pUpTime(v); })
        .Property<Keys>(
            "_upCurve", [](const AnalogButton& b) { return KeysOf(b._params._pUpCurve()); },
            [](AnalogButton& b, const Keys& v) { SetKeys(b._params._pUpCurve(), v); })
        .Field("_oppositeButton", &AnalogButton::_oppositeButton)
        .Field("_isToggle", &AnalogButton::_isToggle)
        .Method("OnPressed", &AnalogButton::OnPressed)
        .Method("OnReleased", &AnalogButton::OnReleased);
}

// [SECTION] Parameters and ramp -------------------------------------------------------------

void AnalogButtonParams::CopyFrom(const AnalogButtonParams& src) {
    _downTime = src._downTime;
    _upTime = src._upTime;
    _downCurve.keys(src._downCurve.keys());
    _upCurve.keys(src._upCurve.keys());
}

float AnalogButtonCore::_pValue() const {
    // Both curves are read at the same ramp position, so if they differ there, the value jumps
    // when the held state changes.
    return _buttonDown ? _params._pDownCurve().Evaluate(_currTime) : _params._pUpCurve().Evaluate(_currTime);
}

void AnalogButtonCore::Update(bool buttonDown, float dt) {
    _buttonDown = buttonDown;
    if (_buttonDown) {
        const float downTime = _params._pDownTime();
        // The ramp moves by a share of the full time: with a down time of 0.5 and steps of 0.1 it
        // gains 0.2 a step and is full after five. The test for a positive time also keeps a zero
        // from dividing.
        _currTime = downTime > 0.0f ? std::min(1.0f, _currTime + dt / downTime) : 1.0f;
    } else {
        const float upTime = _params._pUpTime();
        // Falls from wherever the ramp stood, so a press released at 0.4 starts down from 0.4, not
        // from 1.
        _currTime = upTime > 0.0f ? std::max(0.0f, _currTime - dt / upTime) : 0.0f;
    }
}

// [SECTION] The component -----------------------------------------------------------------

void AnalogButton::Awake() { _core = std::make_unique<AnalogButtonCore>(); }

void AnalogButton::Start() { _core->SetParams(_params); }

void AnalogButton::Update() {
    const AnalogButton* opposite = _oppositeButton.get();
    // An opposite button that is held cuts short this one's fall after release. A button that is
    // itself held keeps its ramp, so both can be active together.
    if (opposite != nullptr && opposite->_buttonDown && !_buttonDown) _core->SetFullyUp();
    _core->Update(_buttonDown, engine::Time::deltaTime());
}

void AnalogButton::OnPressed() { Apply(_isToggle ? !_buttonDown : true); }

void AnalogButton::OnReleased() {
    if (!_isToggle) Apply(false);
}

void AnalogButton::Apply(bool buttonDown) {
    _buttonDown = buttonDown;
    // A step of 0 seconds switches curves without moving the ramp, unless the time for that
    // direction is 0, when it jumps to its end at once. Before Awake there is no core; the stored
    // state is then picked up by the first Update.
    if (_core) _core->Update(_buttonDown, 0.0f);
}

}  // namespace TavikEngine
