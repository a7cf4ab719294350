#pragma once
// The four walls of a tile, north, east, south, west: the order of the tile's neighbours.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class LevelChunk;

class ChunkBoundary : public engine::Behaviour {
public:
    /// North, east, south and west walls; empty entries are skipped.
    std::vector<engine::Ref<engine::BoxCollider>> _boundingColliders{4};
    engine::Ref<LevelChunk> _levelChunkParent;

    [[nodiscard]] LevelChunk* GetLevelChunk() const { return _levelChunkParent.get(); }
};
