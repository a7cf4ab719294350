#pragma once
// Engine-internal: what the audio module owns for the run: clips and mixers (kept until the
// statics reset), the enabled sources and listeners, the output format and the device.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioListener;
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace engine::audio_internal {

struct AudioSystem {
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::map<std::string, AudioClip*, std::less<>> clipsByPath;
    std::vector<std::unique_ptr<AudioMixer>> mixers;
    std::map<std::string, AudioMixer*, std::less<>> mixersByPath;
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    bool reportedListeners = false;
    int outputRate = 48000;
    /// Output frames mixed (or advanced) so far.
    double framesDone = 0.0;
    /// Output frames owed to engine time but not yet advanced (headless).
    double pendingFrames = 0.0;
    std::uint32_t device = 0;
    bool installed = false;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
    std::vector<float> scratch;
};

AudioSystem& System();
/// Adds the Audio phase to the frame (the first source or listener does it).
void Install();
void AddSource(AudioSource& source);
void RemoveSource(AudioSource& source);
void AddListener(AudioListener& listener);
void RemoveListener(AudioListener& listener);
/// The listener sounds are heard from: the first enabled one; null when none.
AudioListener* ActiveListener();

}  // namespace engine::audio_internal
