/*
 * Start looks up the player and destroys this whole object if there is none or it is too far away.
 * If the object stays, Update switches the effect on while the player is in range and DestroyDelay
 * limits its life.
 */
#include "game/world/DistanceChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

ISLE_REGISTER_TYPE(DistanceChecker, "DistanceChecker") {
    type.Base<engine::Behaviour>()
        .Field("_Player", &DistanceChecker::_Player)
        .Field("_RangeToPlayerBeforeTriggerParticle", &DistanceChecker::_RangeToPlayerBeforeTriggerParticle)
        .Field("_ParticleToPlay", &DistanceChecker::_ParticleToPlay)
        .Method("DestroyDelay", &DistanceChecker::DestroyDelay);
}

bool DistanceChecker::PlayerInRange() const {
    const engine::SceneObject* player = _Player.get();
    if (player == nullptr) return false;
    // Strictly less, whereas Start removes only what is strictly farther: at a distance of exactly
    // the range the object stays but the effect waits until the player comes closer.
    return engine::Vector3::Distance(player->transform().position(), transform().position()) < _RangeToPlayerBeforeTriggerParticle;
}

void DistanceChecker::Start() {
    _Player = engine::SceneObject::FindWithTag("Player");
    if (_Player.get() == nullptr) {
        // Without a player the check can never pass; keep quiet in play but say why.
        engine::Log::Warning("DistanceChecker on \"" + sceneObject().name() + "\" found no object tagged \"Player\"");
        engine::Destroy(&sceneObject());
        return;
    }
    if (engine::Vector3::Distance(_Player->transform().position(), transform().position()) > _RangeToPlayerBeforeTriggerParticle) {
        engine::Destroy(&sceneObject());
    }
}

void DistanceChecker::Update() {
    engine::SceneObject* effect = _ParticleToPlay.get();
    if (effect == nullptr || effect->IsDestroyPending() || !PlayerInRange()) return;
    effect->SetActive(true);
    DestroyDelay();
}

void DistanceChecker::DestroyDelay() {
    // Update comes here on every frame in range, so the flag lets only the first call schedule the
    // destruction.
    if (_destroyQueued) return;
    engine::SceneObject* effect = _ParticleToPlay.get();
    if (effect == nullptr) return;
    _destroyQueued = true;
    engine::Destroy(effect, kEffectLifetime);
}
