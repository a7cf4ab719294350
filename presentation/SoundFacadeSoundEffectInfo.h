#pragma once
// One sound group of the sound facade: its clips, output and source settings. Editor data,
// written in scene data as an object of these fields, e.g.
//     {"soundGroupName": "Press", "audioClips": [{"asset": "Press"}],
//      "mixer": {"asset": "Main:SFX/GUI"}, "poolPriority": 1}

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace TavikEngine {

class SoundFacadeSoundEffectInfo {
public:
    /// The name requests use.
    std::string soundGroupName;
    /// One of these plays per request, chosen at random.
    std::vector<engine::Ref<engine::AudioClip>> audioClips;
    /// Where the voice's sound goes; null goes straight to the output.
    engine::Ref<engine::AudioMixerGroup> mixer;
    /// A full pool lets a request take over a voice of strictly lower priority.
    int poolPriority = 0;
    /// [Limit: 0..1] [Usual: 1]
    float volume = 1.0f;
    /// [Limit: -3..3] [Usual: 1]
    float pitch = 1.0f;
    /// Stereo pan, -1 left .. 1 right.
    float pan = 0.0f;
    /// Spatial blend, 0 flat .. 1 positional.
    float space = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 0.0f;
    engine::AudioRolloffMode rolloffMode = engine::AudioRolloffMode::Logarithmic;
    /// [Units: m]
    float minDistance = 1.0f;
    float spread = 0.0f;
    /// [Units: m]
    float maxDistance = 500.0f;

    /// A uniformly random clip of audioClips; null when there is none.
    [[nodiscard]] engine::AudioClip* GetClip() const;
};

}  // namespace TavikEngine

namespace engine {
template <>
struct VariantTraits<TavikEngine::SoundFacadeSoundEffectInfo> : PlainStructTraits<TavikEngine::SoundFacadeSoundEffectInfo> {};
}  // namespace engine
