/*
 * Answers queries about an exhibit for the code that sends walkers through it: random points, a
 * random sideways offset, and which slots are empty or filled. It keeps no state of its own beyond
 * the registered fields, so each answer is worked out afresh and two calls may differ.
 */
#include "game/world/InventoryDisplayShop.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "framework/SimplePath.h"
#include "game/world/InventoryDisplaySlot.h"

ISLE_REGISTER_TYPE(InventoryDisplayShop, "InventoryDisplayShop") {
    type.Base<engine::Behaviour>()
        .Field("_exhibitPath", &InventoryDisplayShop::_exhibitPath)
        .Field("_pathWidth", &InventoryDisplayShop::_pathWidth)
        .Field("_spawnCooldown", &InventoryDisplayShop::_spawnCooldown)
        .Field("_slots", &InventoryDisplayShop::_slots)
        .Field("_visitorSpawnLocations", &InventoryDisplayShop::_visitorSpawnLocations)
        .Field("_visitorDespawnLocations", &InventoryDisplayShop::_visitorDespawnLocations);
}

engine::Vector3 InventoryDisplayShop::RandomPoint(const std::vector<engine::Ref<engine::Transform>>& points) const {
    if (points.empty()) return transform().position();
    // The empty list is dealt with first, since there would be no index to draw. The index relies
    // on the integer Range leaving out its upper end.
    const auto& chosen = points[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(points.size())))];
    // A chosen entry that is null also falls back to the shop's own position.
    return chosen ? chosen->position() : transform().position();
}

engine::Vector3 InventoryDisplayShop::GetSpawnPoint() const { return RandomPoint(_visitorSpawnLocations); }

engine::Vector3 InventoryDisplayShop::GetDespawnPoint() const { return RandomPoint(_visitorDespawnLocations); }

// The width counts to each side: 2 gives offsets from -2 to 2, a band 4 units wide.
float InventoryDisplayShop::GetPathWidth() const { return engine::Random::Range(-_pathWidth, _pathWidth); }

std::vector<InventoryDisplaySlot*> InventoryDisplayShop::GetSlotsEmpty() const {
    std::vector<InventoryDisplaySlot*> empty;
    for (const auto& slot : _slots) {
        // A slot without a storage reports 0 and so lands here; null entries appear in neither
        // this list nor the active one.
        if (slot && slot->GetItemCount() <= 0) empty.push_back(slot.get());
    }
    return empty;
}

std::vector<InventoryDisplaySlot*> InventoryDisplayShop::GetSlotsActive() const {
    std::vector<InventoryDisplaySlot*> active;
    for (const auto& slot : _slots) {
        if (slot && slot->GetItemCount() > 0) active.push_back(slot.get());
    }
    return active;
}
