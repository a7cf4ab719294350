/*
 * Registers the fields of a music group by name, so that they can be filled from data, and picks
 * the clip to play, with direct clips taking precedence over resource paths.
 */
#include "presentation/SoundFacadeMusicInfo.h"

#include "engine/core/Resources.h"
#include "engine/math/Random.h"

namespace TavikEngine {

using Info = SoundFacadeMusicInfo;

ISLE_REGISTER_TYPE(SoundFacadeMusicInfo, "TavikEngine.SoundFacadeMusicInfo") {
    type.Field("musicGroupName", &Info::musicGroupName)
        .Field("audioClips", &Info::audioClips)
        .Field("resourceLoadedAudioClips", &Info::resourceLoadedAudioClips)
        .Field("volume", &Info::volume)
        .Field("pan", &Info::pan);
}

namespace {
// The list must not be empty, and the index relies on Range leaving out its upper bound. The
// reference points into the list.
template <typename T>
const T& PickOne(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}
}  // namespace

engine::AudioClip* SoundFacadeMusicInfo::GetClip() const {
    if (!audioClips.empty()) return PickOne(audioClips).get();
    if (!resourceLoadedAudioClips.empty()) return engine::Resources::Load<engine::AudioClip>(PickOne(resourceLoadedAudioClips));
    return nullptr;
}

}  // namespace TavikEngine
