#include "game/world/DelayActive.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ISLE_REGISTER_TYPE(DelayActive, "DelayActive") {
    type.Base<engine::Behaviour>()
        .Field("_delaySec", &DelayActive::_delaySec)
        .Field("_childToActivate", &DelayActive::_childToActivate)
        .Field("_delayTime", &DelayActive::_delayTime)
        .Method("StartDelay", &DelayActive::StartDelay);
}

void DelayActive::Start() {
    if (engine::SceneObject* child = _childToActivate.get()) child->SetActive(false);
}

void DelayActive::StartDelay() {
    engine::Log::Info("Delay Active: StartDelay()");
    _delayTime = _delaySec;
}

// A countdown of exactly 0 is idle, so a delay of 0 never fires; a negative one fires next frame.
void DelayActive::Update() {
    if (_delayTime == 0.0f) return;
    if (_delayTime > 0.0f) _delayTime -= engine::Time::deltaTime();
    if (_delayTime < 0.0f) {
        _delayTime = 0.0f;
        if (engine::SceneObject* child = _childToActivate.get()) child->SetActive(true);
        engine::Log::Info("Delay Active: setActive TRUE");
    }
}
