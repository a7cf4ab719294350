/*
 * Runs a helicopter pad in one of two modes. By default Update keeps one helicopter spawned from
 * the template and files it with HelicopterManager under the pad's index.
 * AddOpponentInsideHelicopter turns the pad into a dynamic spawner: it hides the pad's own objects
 * and the rival, moves the helicopter it was given out from the island's centre, and leaves Update
 * with nothing but a one-time log to write. Nothing in this code switches a pad back.
 */
#include "game/world/SpawnHelicopter.h"

#include <cmath>
#include <numbers>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/characters/Opponent.h"
#include "game/world/Helicopter.h"
#include "game/world/HelicopterManager.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"

ISLE_REGISTER_TYPE(SpawnHelicopter, "SpawnHelicopter") {
    type.Base<engine::Behaviour>()
        .Field("_helicopterObj", &SpawnHelicopter::_helicopterObj)
        .Field("_heliPadObj", &SpawnHelicopter::_heliPadObj)
        .Field("_heliFloorSmokeObj", &SpawnHelicopter::_heliFloorSmokeObj)
        .Field("_hubHeliIndex", &SpawnHelicopter::_hubHeliIndex);
}

namespace {
constexpr float kParkHeight = 9.0f;
constexpr float kSpawnYaw = 45.0f;
}  // namespace

void SpawnHelicopter::AddOpponentInsideHelicopter(Opponent* opponent, engine::SceneObject* heliCopterObj) {
    if (_heliPadObj) _heliPadObj->SetActive(false);
    if (_heliFloorSmokeObj) _heliFloorSmokeObj->SetActive(false);
    _dynamicHelicopterObj = heliCopterObj;
    // Without a rival the mode flag stays as it was, so a hub pad goes on spawning.
    if (opponent == nullptr) return;
    opponent->Hide();
    Island* island = IslandManager::GetIsland(IslandManager::ACTIVE_ISLAND_INDEX);
    if (heliCopterObj != nullptr && island != nullptr) {
        // Rivals park in a fan around the island, farther out for higher indices.
        const float k = static_cast<float>(std::max(1, opponent->_playerIndex));
        // k is at least 1 because it divides here. Index 1 gives 0.32 pi (about 58 degrees) at
        // distance 2.368, index 2 gives -0.09 pi (about -16 degrees) at 3.118. The distances are
        // multiples of the island's size, so larger islands push the helicopters out further.
        const float angle = 0.82f * std::numbers::pi_v<float> / k - std::numbers::pi_v<float> / 2.0f;
        const float distance = k * 0.75f + 1.618f;
        const engine::Vector3 size = island->GetSize();
        heliCopterObj->transform().position(island->transform().position() +
                                            engine::Vector3{distance * std::sin(angle) * size.x, kParkHeight,
                                                            distance * std::cos(angle) * size.z});
        _dynamicHelicopter = heliCopterObj->GetComponent<Helicopter>();
    }
    _opponentInsideHeli = opponent;
    _isDynamicSpawner = true;
}

void SpawnHelicopter::Update() {
    if (_isDynamicSpawner) {
        // _isOppenentInsideHeli works as a latch: without it the log would be written every frame.
        if (_opponentInsideHeli && !_isOppenentInsideHeli) {
            _isOppenentInsideHeli = true;
            engine::Log::Info("_opponentInsideHeli:" + std::to_string(_opponentInsideHeli->_playerIndex));
            if (!_dynamicHelicopter) engine::Log::Info("SpawnHelicopter _isOppenentInsideHeli = true, _dynamicHelicopter is null");
        }
        return;
    }
    if (_opponentInsideHeli || _spawnedHeliObj || !_helicopterObj) return;
    engine::SceneObject* heli = engine::Instantiate(*_helicopterObj, transform().position() + HelicopterManager::GetSpawnOffset(),
                                                    engine::Quaternion::identity());
    if (heli == nullptr) return;
    heli->transform().Rotate(engine::Vector3{0.0f, kSpawnYaw, 0.0f});
    // Stored before the component check, so a helicopter without the component is reported once
    // instead of being spawned again on the next frame.
    _spawnedHeliObj = heli;
    if (Helicopter* component = heli->GetComponent<Helicopter>()) {
        HelicopterManager::AddToHubHelicopters(component, _hubHeliIndex);
    } else {
        engine::Log::Error("SpawnHelicopter: the spawned " + heli->name() + " has no Helicopter", this);
    }
}
