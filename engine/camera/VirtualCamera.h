#pragma once
// A virtual camera: a wish for where the real camera should be. Its body, aim and noise
// components (on the same object) shape its state from its Follow and LookAt targets each
// frame in the Cameras phase; a CameraBrain on the real camera follows the live one.
//
// Without a body the camera stands where its transform is; without an aim it looks the way its
// transform looks. What the body and aim decide is written back to the transform (noise is not).

#include "engine/camera/CameraState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class VirtualCameraComponent;

class VirtualCamera : public Behaviour {
public:
    VirtualCamera();
    ~VirtualCamera() override;

    /// The highest priority among enabled cameras is live; ties go to the most recently enabled.
    /// [Usual: 10]
    int Priority = 10;
    /// What the body follows.
    Ref<Transform> Follow;
    /// What the aim looks at.
    Ref<Transform> LookAt;
    LensSettings lens;

    /// The state computed by the last update.
    [[nodiscard]] const CameraState& State() const { return _state; }
    /// Computes this frame's state. The engine calls it; a negative `deltaTime` snaps.
    void UpdateCameraState(float deltaTime);
    /// Makes the next update snap instead of damping (after teleporting a target).
    void InvalidatePreviousState() { _previousStateValid = false; }
    [[nodiscard]] bool PreviousStateIsValid() const { return _previousStateValid; }

    /// The body, aim or noise component, or null.
    [[nodiscard]] VirtualCameraComponent* GetStage(int stage) const;
    /// Order of enabling, for breaking priority ties.
    [[nodiscard]] std::uint64_t activationStamp() const { return _stamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraState _state;
    bool _previousStateValid = false;
    std::uint64_t _stamp = 0;
};

}  // namespace engine
