/*
 * Describes the sound group's fields to reflection and picks the clip for a request.
 */
#include "presentation/SoundFacadeSoundEffectInfo.h"

#include "engine/math/Random.h"

namespace TavikEngine {

using Info = SoundFacadeSoundEffectInfo;

// The quoted names are the keys used in scene data, so renaming one also means changing the data
// that uses it.
ISLE_REGISTER_TYPE(SoundFacadeSoundEffectInfo, "TavikEngine.SoundFacadeSoundEffectInfo") {
    type.Field("soundGroupName", &Info::soundGroupName)
        .Field("audioClips", &Info::audioClips)
        .Field("mixer", &Info::mixer)
        .Field("poolPriority", &Info::poolPriority)
        .Field("volume", &Info::volume)
        .Field("pitch", &Info::pitch)
        .Field("pan", &Info::pan)
        .Field("space", &Info::space)
        .Field("reverbZoneMix", &Info::reverbZoneMix)
        .Field("dopplerLevel", &Info::dopplerLevel)
        .Field("rolloffMode", &Info::rolloffMode)
        .Field("minDistance", &Info::minDistance)
        .Field("spread", &Info::spread)
        .Field("maxDistance", &Info::maxDistance);
}

engine::AudioClip* SoundFacadeSoundEffectInfo::GetClip() const {
    if (audioClips.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: three clips give index 0, 1 or 2. No earlier
    // draw is remembered, so the same clip can come up twice running.
    return audioClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(audioClips.size())))].get();
}

}  // namespace TavikEngine
