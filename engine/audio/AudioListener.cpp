/*
 * Keeps the listener list in step with enabling and disabling, and reads and writes the one volume
 * and pause flag all listeners share.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflection.h"

namespace engine {

ISLE_REGISTER_TYPE(AudioListener, "engine.AudioListener") { type.Base<Behaviour>(); }

float AudioListener::volume() { return audio_internal::System().listenerVolume; }

void AudioListener::volume(float value) {
    // NaN is dropped here because std::clamp would pass it through into every source's gain.
    if (!std::isnan(value)) audio_internal::System().listenerVolume = std::clamp(value, 0.0f, 1.0f);
}

bool AudioListener::pause() { return audio_internal::System().listenerPaused; }
void AudioListener::pause(bool value) { audio_internal::System().listenerPaused = value; }

void AudioListener::OnEnable() { audio_internal::AddListener(*this); }
void AudioListener::OnDisable() { audio_internal::RemoveListener(*this); }

}  // namespace engine
