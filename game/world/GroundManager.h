#pragma once
// Corner pieces of a tile's ground: a corner shows where both of its sides face a missing
// or locked tile, its full piece where it doesn't.

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class LevelChunk;

class GroundManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GroundManager] ";

    engine::Ref<engine::SceneObject> _northEastCorner, _southEastCorner, _southWestCorner, _northWestCorner;
    engine::Ref<engine::SceneObject> _northEastFull, _southEastFull, _southWestFull, _northWestFull;

    /// `neighbours` north, east, south, west, as LevelController::GetNeighbours gives them.
    void UpdatePerimeter(const std::array<LevelChunk*, 4>& neighbours);
};
