#pragma once
// Stacks the user-interface camera on the game camera as an overlay while enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class CameraStackManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[CameraStackManager] ";

    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::Camera> _gameCamera;
    // The engine's cameras carry their render type and stack themselves; these are the
    // cameras whose data was taken, kept so disabling undoes exactly what enabling did.
    engine::Ref<engine::Camera> _uiCameraUACD;
    engine::Ref<engine::Camera> _gameCameraUACD;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
