/*
 * Registers the wall list and the owning tile as named fields; the class holds references and runs
 * no logic of its own.
 */
#include "game/world/ChunkBoundary.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/LevelChunk.h"

ISLE_REGISTER_TYPE(ChunkBoundary, "ChunkBoundary") {
    type.Base<engine::Behaviour>()
        .Field("_boundingColliders", &ChunkBoundary::_boundingColliders)
        .Field("_levelChunkParent", &ChunkBoundary::_levelChunkParent);
}
