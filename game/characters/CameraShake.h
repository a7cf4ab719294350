#pragma once
// A damped camera shake with a static entry: drives the noise of the director's active virtual
// camera, its amplitude fading to nothing and its frequency to half over the shake.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class BasicMultiChannelPerlin;
}

class CameraShake : public engine::Behaviour {
public:
    /// The first shake created claims it.
    static engine::Ref<CameraShake> _instance;
    /// The noise this shake drives; bound to the camera it was taken from.
    static engine::Ref<engine::BasicMultiChannelPerlin> _channelPerlin;

    float _shakeDuration = 0.0f;
    float _intensity = 0.0f;
    float _frequency = 0.0f;
    float _inititalShakeDuration = 0.0f;
    engine::Vector3 shakeMagnitude{1.719f, 5.562f, 0.0f};
    /// Seconds of shake time that pass per real second.
    float shakeDamping = 2.618f;
    /// Scales every shake's amplitude. Set in the editor.
    float _cameraShakeSize = 1.0f;
    /// Scales every shake's duration. Set in the editor.
    float _cameraShakeLength = 1.0f;

    /// Starts (or restarts) a shake; nothing without a claimed shake.
    static void Shake(float duration, float intensity, float frequency);

protected:
    void Awake() override;
    void Update() override;
};
