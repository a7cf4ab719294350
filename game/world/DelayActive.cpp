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
// A countdown that runs down to exactly 0 has had its full time and fires too, rather than
// reading as idle and leaving the child off for good.
void DelayActive::Update() {
    if (_delayTime == 0.0f) return;
    bool due = _delayTime < 0.0f;
    if (_delayTime > 0.0f) {
        _delayTime -= engine::Time::deltaTime();
        due = _delayTime <= 0.0f;
    }
    if (due) {
        _delayTime = 0.0f;
        if (engine::SceneObject* child = _childToActivate.get()) child->SetActive(true);
        engine::Log::Info("Delay Active: setActive TRUE");
    }
}
