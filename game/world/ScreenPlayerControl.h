#pragma once
// A stand-alone joystick screen: the same drag joystick as the game screen's layer, but it
// holds the character still while the paint match counts down.

#include "engine/math/Vector2.h"
#include "presentation/ScreenBase.h"

namespace engine {
class PointerEventData;
}

class ScreenPlayerControl : public TavikEngine::ScreenBase<ScreenPlayerControl> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenLayerPlayerControl] ";

    void OnPointerDown(engine::PointerEventData* eventData);
    void OnPointerUp(engine::PointerEventData* eventData);
    void OnPointerDrag(engine::PointerEventData* eventData);

    engine::Vector2 _pointerStart;
    engine::Vector2 _pointerVector;

protected:
    void Update() override;
    void OnExitScreen() override;
};
