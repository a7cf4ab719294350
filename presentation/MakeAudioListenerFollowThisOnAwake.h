#pragma once
// Put on the object the player hears from (the camera, the character): when it is created it
// becomes the sound facade's listener follow transform.

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class MakeAudioListenerFollowThisOnAwake : public engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace TavikEngine
