#pragma once
// Turns the engine's two named analogue input axes into four directional buttons with pressed,
// just-pressed and just-released states and edge events. Its owner calls OnUpdate once a frame;
// the just-states last from one OnUpdate to the next.

#include <string>

#include "engine/core/Event.h"

class AnalogDpad {
public:
    static constexpr const char* HORZ_AXIS_DEFAULT = "Horizontal";
    static constexpr const char* VERT_AXIS_DEFAULT = "Vertical";
    /// Axis magnitude that counts as pressed. [Limit: 0 < threshold <= 1]
    static constexpr float PRESS_VALUE_THRESHOLD_DEFAULT = 0.9f;

    explicit AnalogDpad(std::string horzAxis = HORZ_AXIS_DEFAULT, std::string vertAxis = VERT_AXIS_DEFAULT,
                        float pressValueThreshold = PRESS_VALUE_THRESHOLD_DEFAULT);

    /// Reads both axes and raises the edge events of up, down, left and right, in that order.
    void OnUpdate();

    [[nodiscard]] bool _pIsPressedUp() const { return _isPressedUp; }
    [[nodiscard]] bool _pIsPressedDown() const { return _isPressedDown; }
    [[nodiscard]] bool _pIsPressedLeft() const { return _isPressedLeft; }
    [[nodiscard]] bool _pIsPressedRight() const { return _isPressedRight; }
    [[nodiscard]] bool _pIsJustPressedUp() const { return _isPressedUp && !_wasPressedUp; }
    [[nodiscard]] bool _pIsJustPressedDown() const { return _isPressedDown && !_wasPressedDown; }
    [[nodiscard]] bool _pIsJustPressedLeft() const { return _isPressedLeft && !_wasPressedLeft; }
    [[nodiscard]] bool _pIsJustPressedRight() const { return _isPressedRight && !_wasPressedRight; }
    [[nodiscard]] bool _pIsJustReleasedUp() const { return !_isPressedUp && _wasPressedUp; }
    [[nodiscard]] bool _pIsJustReleasedDown() const { return !_isPressedDown && _wasPressedDown; }
    [[nodiscard]] bool _pIsJustReleasedLeft() const { return !_isPressedLeft && _wasPressedLeft; }
    [[nodiscard]] bool _pIsJustReleasedRight() const { return !_isPressedRight && _wasPressedRight; }

    engine::Event<> _pOnJustPressedUp;
    engine::Event<> _pOnJustReleasedUp;
    engine::Event<> _pOnJustPressedDown;
    engine::Event<> _pOnJustReleasedDown;
    engine::Event<> _pOnJustPressedLeft;
    engine::Event<> _pOnJustReleasedLeft;
    engine::Event<> _pOnJustPressedRight;
    engine::Event<> _pOnJustReleasedRight;

private:
    static void RaiseEdges(bool now, bool before, engine::Event<>& pressed, engine::Event<>& released);

    std::string _horzAxis;
    std::string _vertAxis;
    float _pressValueThreshold;
    bool _isPressedUp = false, _isPressedDown = false, _isPressedLeft = false, _isPressedRight = false;
    bool _wasPressedUp = false, _wasPressedDown = false, _wasPressedLeft = false, _wasPressedRight = false;
};
