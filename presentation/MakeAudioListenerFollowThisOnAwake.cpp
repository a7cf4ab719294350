/*
 * Hands this object's transform to the sound facade once, in Awake; nothing here undoes it when
 * the object goes away.
 */
#include "presentation/MakeAudioListenerFollowThisOnAwake.h"

#include "engine/core/Reflection.h"
#include "presentation/SoundFacade.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(MakeAudioListenerFollowThisOnAwake, "TavikEngine.MakeAudioListenerFollowThisOnAwake") {
    type.Base<engine::Behaviour>();
}

void MakeAudioListenerFollowThisOnAwake::Awake() { SoundFacade::MakeAudioListenerTrackTransform(&transform()); }

}  // namespace TavikEngine
