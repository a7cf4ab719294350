/*
 * Plays one fading shake at a time on a noise component. Shake scales the request by the scene's
 * size and length settings, starts the noise at full strength and stores the starting values;
 * Update then fades strength and speed from them. It finds its camera through CameraManager, so a
 * shake asked for before a camera is live runs down without noise.
 */
#include "game/characters/CameraShake.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/camera/BasicMultiChannelPerlin.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/characters/CameraManager.h"

engine::Ref<CameraShake> CameraShake::_instance;
engine::Ref<engine::BasicMultiChannelPerlin> CameraShake::_channelPerlin;

namespace {
const bool s_registered = engine::Statics::Register([] {
    CameraShake::_instance.reset();
    CameraShake::_channelPerlin.reset();
});
}  // namespace

ISLE_REGISTER_TYPE(CameraShake, "CameraShake") {
    type.Base<engine::Behaviour>()
        .Field("shakeMagnitude", &CameraShake::shakeMagnitude)
        .Field("shakeDamping", &CameraShake::shakeDamping)
        .Field("_cameraShakeSize", &CameraShake::_cameraShakeSize)
        .Field("_cameraShakeLength", &CameraShake::_cameraShakeLength);
}

void CameraShake::Awake() {
    // The first instance to awake keeps the role; Update does nothing on the others.
    if (!_instance) _instance = this;
}

void CameraShake::Shake(float duration, float intensity, float frequency) {
    CameraShake* shake = _instance.get();
    if (shake == nullptr) return;
    const float amplitude = shake->_cameraShakeSize * intensity;
    const float length = shake->_cameraShakeLength * duration;
    // Bound once and then kept, even when another camera goes live.
    if (!_channelPerlin) {
        if (engine::VirtualCamera* live = CameraManager::GetActiveVirtualCamera()) {
            engine::BasicMultiChannelPerlin* noise = live->GetComponent<engine::BasicMultiChannelPerlin>();
            _channelPerlin = noise != nullptr ? noise : live->sceneObject().AddComponent<engine::BasicMultiChannelPerlin>();
        }
    }
    if (engine::BasicMultiChannelPerlin* noise = _channelPerlin.get()) {
        noise->amplitudeGain = amplitude;
        noise->frequencyGain = frequency;
    }
    shake->_intensity = amplitude;
    shake->_frequency = frequency;
    shake->_shakeDuration = length;
    // Kept apart from the running time because Update needs the full length to work out the share
    // left.
    shake->_inititalShakeDuration = length;
}

void CameraShake::Update() {
    if (_instance.get() != this || _shakeDuration <= 0.0f) return;
    // A damping of 2 ends the shake in half its length.
    _shakeDuration -= engine::Time::deltaTime() * shakeDamping;
    if (engine::BasicMultiChannelPerlin* noise = _channelPerlin.get()) {
        // The last step can take the time below zero; the floor makes the amplitude end at exactly
        // 0.
        const float p = _inititalShakeDuration > 0.0f ? std::max(0.0f, _shakeDuration / _inititalShakeDuration) : 0.0f;
        noise->amplitudeGain = p * _intensity;
        // Halfway through, p is 0.5: amplitude is half, and a frequency of 5 has fallen to 3.75 on
        // its way to 2.5.
        noise->frequencyGain = (p + 1.0f) * _frequency * 0.5f;
    }
}
