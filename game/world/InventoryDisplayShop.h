#pragma once
// The data of an exhibit visited by walkers: its slots, a walking path with a width, where
// walkers appear and leave, and how often they come.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine { class Transform; }
class SimplePath;
class InventoryDisplaySlot;

class InventoryDisplayShop : public engine::Behaviour {
public:
    engine::Ref<SimplePath> _exhibitPath;
    float _pathWidth = 0.0f;
    float _spawnCooldown = 6.0f;
    std::vector<engine::Ref<InventoryDisplaySlot>> _slots;
    std::vector<engine::Ref<engine::Transform>> _visitorSpawnLocations;
    std::vector<engine::Ref<engine::Transform>> _visitorDespawnLocations;

    /// A random spawn (despawn) point; the shop's own position when none is set.
    [[nodiscard]] engine::Vector3 GetSpawnPoint() const;
    [[nodiscard]] engine::Vector3 GetDespawnPoint() const;
    [[nodiscard]] SimplePath* GetPath() const { return _exhibitPath.get(); }
    /// A random sideways offset within the path's width.
    [[nodiscard]] float GetPathWidth() const;
    [[nodiscard]] float GetSpawnRate() const { return _spawnCooldown; }
    /// The slots with nothing in them, in order.
    [[nodiscard]] std::vector<InventoryDisplaySlot*> GetSlotsEmpty() const;
    /// The slots holding something, in order.
    [[nodiscard]] std::vector<InventoryDisplaySlot*> GetSlotsActive() const;

private:
    [[nodiscard]] engine::Vector3 RandomPoint(const std::vector<engine::Ref<engine::Transform>>& points) const;
};
