#pragma once
// One music group of the sound facade. Editor data, written in scene data as an object of
// these fields, e.g. {"musicGroupName": "Hub", "resourceLoadedAudioClips": ["music/Hub"]}.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace TavikEngine {

class SoundFacadeMusicInfo {
public:
    /// The name PlayMusic uses.
    std::string musicGroupName;
    /// Clips given directly; one plays, chosen at random.
    std::vector<engine::Ref<engine::AudioClip>> audioClips;
    /// Resource paths of clips loaded when needed, used when audioClips is empty.
    std::vector<std::string> resourceLoadedAudioClips;
    /// [Limit: 0..1] [Usual: 1]
    float volume = 1.0f;
    /// Stereo pan, -1 left .. 1 right.
    float pan = 0.0f;

    /// A uniformly random clip of audioClips; else one loaded from a random path of
    /// resourceLoadedAudioClips (null when that path holds no clip); else null.
    [[nodiscard]] engine::AudioClip* GetClip() const;
};

}  // namespace TavikEngine

namespace engine {
template <>
struct VariantTraits<TavikEngine::SoundFacadeMusicInfo> : PlainStructTraits<TavikEngine::SoundFacadeMusicInfo> {};
}  // namespace engine
