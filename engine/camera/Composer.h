#pragma once
// Aims: the Composer turns the camera so the LookAt target sits at a screen position (with
// damping); HardLookAt points it straight at the target.

#include "engine/camera/VirtualCameraComponent.h"

namespace engine {

class Composer : public VirtualCameraComponent {
public:
    /// Added to the target's position, in the target's own axes.
    Vector3 trackedObjectOffset;
    /// Where the target appears on screen: x from the left, y from the top. [Usual: 0.5]
    float screenX = 0.5f;
    float screenY = 0.5f;
    /// Seconds to catch up turning sideways and up and down (0: at once). [Usual: 0.5]
    float horizontalDamping = 0.5f;
    float verticalDamping = 0.5f;

    [[nodiscard]] Stage stage() const override { return Stage::Aim; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) override;
};

class HardLookAt : public VirtualCameraComponent {
public:
    [[nodiscard]] Stage stage() const override { return Stage::Aim; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) override;
};

}  // namespace engine
