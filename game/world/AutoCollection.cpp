/*
 * Draws a random waiting time at Start, counts it down each frame and hands the object to the
 * player's collect effect once the time drops below zero.
 */
#include "game/world/AutoCollection.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "game/characters/Player.h"

ISLE_REGISTER_TYPE(AutoCollection, "AutoCollection") {
    type.Base<engine::Behaviour>().Field("_collectionCountdown", &AutoCollection::_collectionCountdown);
}

// Two draws add up to a value near 1 more often than near 0 or 2, so most waits lie around 9
// seconds while pickups dropped together still go at different moments.
void AutoCollection::Start() { _collectionCountdown = 8.0f + engine::Random::value() + engine::Random::value(); }

void AutoCollection::Update() {
    if (_collectionCountdown <= 0.0f) return;
    _collectionCountdown -= engine::Time::deltaTime();
    if (_collectionCountdown < 0.0f) {
        // Resting at exactly zero makes the early return above catch every later frame, so the
        // effect is requested once.
        _collectionCountdown = 0.0f;
        Player::CollectItemFX(&sceneObject());
    }
}
