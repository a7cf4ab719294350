#pragma once
// Keeps the hub's helicopters in pad order and makes a parking spawner for each rival's
// helicopter when a match starts.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

class Helicopter;
class Opponent;

class HelicopterManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ParticleManager] ";
    static engine::Ref<HelicopterManager> _instance;

    /// A new instance of helicopter template `index` where the template stands, or null.
    [[nodiscard]] static engine::SceneObject* GetHelicopterObj(int index);
    /// A spawner that parks `opponent`'s helicopter beside the island; it goes after 5 s.
    static void CreateDynamicHeliSpawner(Opponent* opponent = nullptr);
    [[nodiscard]] static engine::Vector3 GetSpawnOffset() { return {0.0f, 0.25f, 0.0f}; }
    /// Three islands per hub helicopter.
    [[nodiscard]] static Helicopter* GetHubHelicopterFromIslandIndex(int islandIndex);
    [[nodiscard]] static Helicopter* GetHelicopterFromHub(int index);
    static void SetupCamViewHelicopter() {}
    /// Inserts `heli` at `insertIndex` unless the list holds it already.
    static void AddToHubHelicopters(Helicopter* heli, int insertIndex);

    // --- Scene data ---
    /// Template k is the helicopter of the rival with player index k + 1.
    std::vector<engine::Ref<engine::Template>> _helicopters;
    engine::Ref<engine::Template> _spawnHelicopterPreFab;

    // --- State ---
    /// Hub helicopters in pad order, ahead of one empty entry per template.
    std::vector<engine::Ref<Helicopter>> _helicoptersInHub;

protected:
    void Start() override;
    void OnDestroy() override;
};
