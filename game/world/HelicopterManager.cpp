/*
 * Hands out helicopters in two ways: as fresh copies of templates for the rivals, and by index
 * from a list of those standing at the hubs. The static methods work through the one registered
 * manager and do nothing, or return null, before its Start has run. A rival's helicopter goes
 * through a short-lived spawner object, while hub helicopters are put in the list by
 * AddToHubHelicopters.
 */
#include "game/world/HelicopterManager.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/characters/Opponent.h"
#include "game/world/Helicopter.h"
#include "game/world/SpawnHelicopter.h"

engine::Ref<HelicopterManager> HelicopterManager::_instance;

namespace {
const bool s_registered = engine::Statics::Register([] { HelicopterManager::_instance.reset(); });
constexpr float kDynamicSpawnerLife = 5.0f;
}  // namespace

ISLE_REGISTER_TYPE(HelicopterManager, "HelicopterManager") {
    type.Base<engine::Behaviour>()
        .Field("_helicopters", &HelicopterManager::_helicopters)
        .Field("_spawnHelicopterPreFab", &HelicopterManager::_spawnHelicopterPreFab);
}

void HelicopterManager::Start() {
    if (!_instance) _instance = this;
    // One empty slot per template, so a lookup before a helicopter is added returns null.
    _helicoptersInHub.assign(_helicopters.size(), engine::Ref<Helicopter>());
}

void HelicopterManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

engine::SceneObject* HelicopterManager::GetHelicopterObj(int index) {
    HelicopterManager* manager = _instance.get();
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_helicopters.size())) return nullptr;
    const engine::Ref<engine::Template>& original = manager->_helicopters[static_cast<std::size_t>(index)];
    // Each call makes a new object.
    return original ? engine::Instantiate(*original) : nullptr;
}

void HelicopterManager::CreateDynamicHeliSpawner(Opponent* opponent) {
    HelicopterManager* manager = _instance.get();
    engine::Log::Info("CreateDynamicHeliSpawner:" + std::to_string(opponent != nullptr ? opponent->_playerIndex : -1));
    if (manager == nullptr || !manager->_spawnHelicopterPreFab) return;
    engine::SceneObject* spawnerObj =
        engine::Instantiate(*manager->_spawnHelicopterPreFab, engine::Vector3{}, engine::Quaternion::identity());
    if (spawnerObj == nullptr) return;
    SpawnHelicopter* spawner = spawnerObj->GetComponent<SpawnHelicopter>();
    if (opponent != nullptr && spawner != nullptr) {
        // Rivals count from 1 and the templates from 0, so player index 1 gets template 0. An
        // index without a template passes null on.
        spawner->AddOpponentInsideHelicopter(opponent, GetHelicopterObj(opponent->_playerIndex - 1));
    } else {
        engine::Log::Info("opponent = null");
    }
    // Runs with or without a rival, so a spawner does not outlive its 5 seconds.
    engine::Destroy(spawnerObj, kDynamicSpawnerLife);
}

Helicopter* HelicopterManager::GetHubHelicopterFromIslandIndex(int islandIndex) {
    // Rounded down, so a negative index names no helicopter.
    return GetHelicopterFromHub(islandIndex >= 0 ? islandIndex / 3 : (islandIndex - 2) / 3);
}

Helicopter* HelicopterManager::GetHelicopterFromHub(int index) {
    HelicopterManager* manager = _instance.get();
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_helicoptersInHub.size())) return nullptr;
    return manager->_helicoptersInHub[static_cast<std::size_t>(index)].get();
}

void HelicopterManager::AddToHubHelicopters(Helicopter* heli, int insertIndex) {
    HelicopterManager* manager = _instance.get();
    if (manager == nullptr || heli == nullptr) return;
    std::vector<engine::Ref<Helicopter>>& hub = manager->_helicoptersInHub;
    // Adding the same helicopter twice changes nothing, not even its hub index.
    if (std::any_of(hub.begin(), hub.end(), [heli](const engine::Ref<Helicopter>& known) { return known.get() == heli; })) return;
    heli->_spawnedFromHub = true;
    heli->_hubIndex = insertIndex;
    const std::size_t at = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, insertIndex)), 0, hub.size());
    // Inserting moves later entries up by one, so add in ascending index order to keep list
    // positions equal to _hubIndex.
    hub.insert(hub.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<Helicopter>(heli));
}
