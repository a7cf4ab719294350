#pragma once
// A body that keeps the camera at an offset from the Follow target, in the target's frame
// as the binding mode says, with damping in that frame.

#include "engine/camera/VirtualCameraComponent.h"

namespace engine {

class Transposer : public VirtualCameraComponent {
public:
    enum class BindingMode {
        LockToTargetOnAssign = 0,  ///< treated as WorldSpace
        LockToTargetWithWorldUp = 1,  ///< the target's yaw only
        LockToTargetNoRoll = 2,
        LockToTarget = 3,          ///< the target's full rotation
        WorldSpace = 4,
    };

    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    /// Where the camera sits relative to the target. [Usual: (0, 0, -10)]
    Vector3 followOffset{0.0f, 0.0f, -10.0f};
    /// Seconds to catch up along the frame's axes (0: at once). [Usual: 1]
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;

    /// The offset in use (followOffset).
    [[nodiscard]] Vector3 EffectiveOffset() const { return followOffset; }

    [[nodiscard]] Stage stage() const override { return Stage::Body; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) override;
};

}  // namespace engine
