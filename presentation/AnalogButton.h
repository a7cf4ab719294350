#pragma once
// Turns an on-screen button's press and release into a value that rises and falls over time
// along editable curves. AnalogButtonParams holds the timing and curves, AnalogButtonCore the
// ramp, AnalogButton the scene component: OnPressed and OnReleased are for scene data to bind
// to a UI button's press and release; an opposite button held drops this one at once.
//
// Scene data sets the curves as lists of keys [time, value, in-tangent, out-tangent] in the
// fields "_downCurve" and "_upCurve", beside "_downTime" and "_upTime".

#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace TavikEngine {

class AnalogButtonParams {
public:
    /// Seconds for the ramp to go from 0 to 1 while held; 0 jumps at once.
    [[nodiscard]] float _pDownTime() const { return _downTime; }
    void _pDownTime(float value) { _downTime = value; }
    /// Maps the ramp position to the value while held.
    [[nodiscard]] engine::AnimationCurve& _pDownCurve() { return _downCurve; }
    [[nodiscard]] const engine::AnimationCurve& _pDownCurve() const { return _downCurve; }
    /// Seconds for the ramp to go from 1 to 0 after release; 0 drops at once.
    [[nodiscard]] float _pUpTime() const { return _upTime; }
    void _pUpTime(float value) { _upTime = value; }
    /// Maps the ramp position to the value while released.
    [[nodiscard]] engine::AnimationCurve& _pUpCurve() { return _upCurve; }
    [[nodiscard]] const engine::AnimationCurve& _pUpCurve() const { return _upCurve; }

    /// Copies both times and both curves' keys; the curves stay this object's own.
    void CopyFrom(const AnalogButtonParams& src);

private:
    float _downTime = 0.0f;
    engine::AnimationCurve _downCurve;
    float _upTime = 0.0f;
    engine::AnimationCurve _upCurve;
};

class AnalogButtonCore {
public:
    /// The down curve at the ramp position while held, else the up curve there.
    [[nodiscard]] float _pValue() const;
    /// The ramp position. [Limit: 0..1]
    [[nodiscard]] float _pCurrTime() const { return _currTime; }
    [[nodiscard]] bool _pIsButtonDown() const { return _buttonDown; }

    /// Takes a copy of `newParams`.
    void SetParams(const AnalogButtonParams& newParams) { _params.CopyFrom(newParams); }
    /// Released, with the ramp at 0.
    void SetFullyUp() {
        _buttonDown = false;
        _currTime = 0.0f;
    }
    /// Stores the held state and moves the ramp by `dt` seconds towards 1 (held) or 0.
    void Update(bool buttonDown, float dt);

private:
    AnalogButtonParams _params;
    bool _buttonDown = false;
    float _currTime = 0.0f;
};

class AnalogButton : public engine::Behaviour {
public:
    /// The button's timing and curves. Set in the editor.
    AnalogButtonParams _params;
    /// A button that cancels this one while held. Set in the editor.
    engine::Ref<AnalogButton> _oppositeButton;
    /// A press flips the state and a release does nothing.
    bool _isToggle = false;

    /// The ramp's value; 0 before the button's object was created.
    [[nodiscard]] float _pValue() const { return _core ? _core->_pValue() : 0.0f; }
    /// Held (or toggled on).
    [[nodiscard]] bool _pIsButtonDown() const { return _buttonDown; }
    [[nodiscard]] const AnalogButtonCore* _pCore() const { return _core.get(); }

    /// Press (toggle: flip); a zero down time reaches 1 at once.
    void OnPressed();
    /// Release (toggle: nothing).
    void OnReleased();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply(bool buttonDown);

    std::unique_ptr<AnalogButtonCore> _core;
    bool _buttonDown = false;
};

}  // namespace TavikEngine
