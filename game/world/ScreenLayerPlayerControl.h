#pragma once
// The drag joystick of the game screen. There is no drawn stick: where the finger goes down
// becomes the centre, and the finger's offset from it in screen pixels steers the character.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "presentation/ScreenBase.h"

namespace engine {
class PointerEventData;
}

class ScreenLayerPlayerControl : public TavikEngine::ScreenBase<ScreenLayerPlayerControl> {
public:
    enum class ControlStateType { Movement = 0, Casting = 1 };

    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLayerPlayerControl] ";

    // Pointer handlers, bound in scene data to the touch area's pointer events.
    void OnPointerDown(engine::PointerEventData* eventData);
    void OnPointerUp(engine::PointerEventData* eventData);
    void OnPointerDrag(engine::PointerEventData* eventData);

    /// Movement switches steering on and clears the held vector; Casting switches it off.
    void SetControllerState(ControlStateType state);
    [[nodiscard]] ControlStateType GetControllerState() const { return _playerControlType; }
    /// The held vector; in Casting mode scaled by (-1/260, -1/520).
    [[nodiscard]] engine::Vector2 GetControlVector() const;
    void BackPeddleSeconds(float seconds, const engine::Vector3& backPeddleDir);
    [[nodiscard]] float GetBackPeddleTime() const { return _backPeddleTime; }
    [[nodiscard]] engine::Vector3 GetBackPeddleDirection() const { return _backPeddleDir; }
    void ResetBackPeddleDirection() { _backPeddleDir = {}; }

    /// Where the pointer went down, screen pixels.
    engine::Vector2 _pointerStart;
    /// Pointer position minus _pointerStart, screen pixels.
    engine::Vector2 _pointerVector;
    ControlStateType _playerControlType = ControlStateType::Movement;
    float _backPeddleTime = 0.0f;
    /// Steering reaches the character; the reward bursts switch it off and on.
    bool _penableMovement = true;
    engine::Vector3 _backPeddleDir;

protected:
    void Awake() override;
    void Update() override;
    void OnExitScreen() override;
};
