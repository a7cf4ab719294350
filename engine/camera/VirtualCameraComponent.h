#pragma once
// The parts a virtual camera is made of, each a component on the camera's own object: one body
// (where the camera stands), one aim (where it looks) and noise (a shake on top).

#include "engine/camera/CameraState.h"
#include "engine/core/Behaviour.h"

namespace engine {

class VirtualCamera;

class VirtualCameraComponent : public Behaviour {
public:
    enum class Stage { Body = 0, Aim = 1, Noise = 2 };

    [[nodiscard]] virtual Stage stage() const = 0;
    /// Moves or turns `state` for this frame. `deltaTime` is negative when the camera has no
    /// previous frame to damp from (it just went live or was warped): then it snaps.
    virtual void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) = 0;
};

}  // namespace engine
