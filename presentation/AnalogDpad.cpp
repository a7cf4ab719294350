/*
 * Turns two analog axes into four on/off directions with press and release events. Each OnUpdate
 * keeps the last states, reads the axes, compares them with the threshold and lets RaiseEdges
 * report the changes.
 */
#include "presentation/AnalogDpad.h"

#include "engine/input/Input.h"

AnalogDpad::AnalogDpad(std::string horzAxis, std::string vertAxis, float pressValueThreshold)
    : _horzAxis(std::move(horzAxis)), _vertAxis(std::move(vertAxis)), _pressValueThreshold(pressValueThreshold) {}

void AnalogDpad::OnUpdate() {
    // Saved before the new reading, or no change could be seen.
    _wasPressedUp = _isPressedUp;
    _wasPressedDown = _isPressedDown;
    _wasPressedLeft = _isPressedLeft;
    _wasPressedRight = _isPressedRight;
    const float h = engine::Input::GetAxis(_horzAxis);
    const float v = engine::Input::GetAxis(_vertAxis);
    // The threshold itself counts: at 0.5, a reading of 0.5 is up, -0.5 is down and 0.49 neither.
    // The axes are independent, so a diagonal presses two directions.
    _isPressedUp = v >= _pressValueThreshold;
    _isPressedDown = v <= -_pressValueThreshold;
    _isPressedLeft = h <= -_pressValueThreshold;
    _isPressedRight = h >= _pressValueThreshold;
    // Raised only after all four states are new, so a handler never sees a mix of old and new. On
    // a direct swing from down to up, the up press comes before the down release.
    RaiseEdges(_isPressedUp, _wasPressedUp, _pOnJustPressedUp, _pOnJustReleasedUp);
    RaiseEdges(_isPressedDown, _wasPressedDown, _pOnJustPressedDown, _pOnJustReleasedDown);
    RaiseEdges(_isPressedLeft, _wasPressedLeft, _pOnJustPressedLeft, _pOnJustReleasedLeft);
    RaiseEdges(_isPressedRight, _wasPressedRight, _pOnJustPressedRight, _pOnJustReleasedRight);
}

void AnalogDpad::RaiseEdges(bool now, bool before, engine::Event<>& pressed, engine::Event<>& released) {
    if (now && !before) pressed.Invoke();
    if (!now && before) released.Invoke();
}
