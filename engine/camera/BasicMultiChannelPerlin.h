#pragma once
// Noise: smooth random wobble of the camera's position and rotation on top of its body and
// aim, scaled by amplitudeGain and sped up by frequencyGain. A gain of 0 is perfectly still.

#include "engine/camera/VirtualCameraComponent.h"

namespace engine {

/// The wobble of each axis: how far (units, or degrees for rotation) and how often (per second).
struct NoiseSettings {
    struct Channel {
        float amplitude = 0.0f;
        float frequency = 0.0f;
    };
    Channel position[3];
    Channel orientation[3];

    /// A hand-held camera: a little drift in every axis.
    static NoiseSettings Handheld();
};

class BasicMultiChannelPerlin : public VirtualCameraComponent {
public:
    NoiseSettings noiseProfile = NoiseSettings::Handheld();
    /// Multiplies every amplitude. [Usual: 1]
    float amplitudeGain = 1.0f;
    /// Multiplies every frequency. [Usual: 1]
    float frequencyGain = 1.0f;

    [[nodiscard]] Stage stage() const override { return Stage::Noise; }
    void MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) override;

private:
    float _time = 0.0f;
};

}  // namespace engine
