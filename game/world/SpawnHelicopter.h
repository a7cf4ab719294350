#pragma once
// A helicopter pad. On the hub it spawns its helicopter (again whenever that one is gone) and
// files it in the hub list; as a dynamic spawner it parks a rival's helicopter off the island.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
}

class Helicopter;
class Opponent;

class SpawnHelicopter : public engine::Behaviour {
public:
    void AddOpponentInsideHelicopter(Opponent* opponent, engine::SceneObject* heliCopterObj);

    // --- Scene data ---
    /// The helicopter a hub pad spawns.
    engine::Ref<engine::Template> _helicopterObj;
    engine::Ref<engine::SceneObject> _heliPadObj;
    engine::Ref<engine::SceneObject> _heliFloorSmokeObj;
    int _hubHeliIndex = 0;

    // --- State ---
    /// The rival's helicopter a dynamic spawner placed.
    engine::Ref<engine::SceneObject> _dynamicHelicopterObj;
    engine::Ref<Helicopter> _dynamicHelicopter;
    bool _isDynamicSpawner = false;
    engine::Ref<Opponent> _opponentInsideHeli;
    bool _isOppenentInsideHeli = false;
    engine::Ref<engine::SceneObject> _spawnedHeliObj;

protected:
    void Update() override;
};
