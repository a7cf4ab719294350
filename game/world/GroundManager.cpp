/*
 * Chooses, for each of a tile's four corners, between a corner piece and a full piece:
 * UpdatePerimeter tests the two sides that meet there with Closed, and SetCorner switches the pair
 * of objects to match.
 */
#include "game/world/GroundManager.h"

#include "engine/core/Reflection.h"
#include "game/world/LevelChunk.h"

ISLE_REGISTER_TYPE(GroundManager, "GroundManager") {
    type.Base<engine::Behaviour>()
        .Field("_northEastCorner", &GroundManager::_northEastCorner)
        .Field("_southEastCorner", &GroundManager::_southEastCorner)
        .Field("_southWestCorner", &GroundManager::_southWestCorner)
        .Field("_northWestCorner", &GroundManager::_northWestCorner)
        .Field("_northEastFull", &GroundManager::_northEastFull)
        .Field("_southEastFull", &GroundManager::_southEastFull)
        .Field("_southWestFull", &GroundManager::_southWestFull)
        .Field("_northWestFull", &GroundManager::_northWestFull);
}

namespace {
bool Closed(const LevelChunk* n) { return n == nullptr || !n->_isUnlocked; }

void SetCorner(const engine::Ref<engine::SceneObject>& corner, const engine::Ref<engine::SceneObject>& full, bool show) {
    if (corner) corner->SetActive(show);
    // Read after the corner has been switched, so the two pieces are never switched on together;
    // with no corner piece assigned, the full one stays on even where both sides are closed.
    if (full) full->SetActive(!(corner && corner->activeSelf()));
}
}  // namespace

void GroundManager::UpdatePerimeter(const std::array<LevelChunk*, 4>& n) {
    SetCorner(_northEastCorner, _northEastFull, Closed(n[0]) && Closed(n[1]));
    SetCorner(_southEastCorner, _southEastFull, Closed(n[1]) && Closed(n[2]));
    SetCorner(_southWestCorner, _southWestFull, Closed(n[2]) && Closed(n[3]));
    SetCorner(_northWestCorner, _northWestFull, Closed(n[3]) && Closed(n[0]));
}
