/*
 * Registers the tile kind, both prices and the character behaviour as named asset fields, which
 * game code reads through the header's accessors.
 */
#include "game/world/ChunkData.h"

#include "engine/core/Reflection.h"
#include "game/characters/PlayerBehaviourBase.h"

ISLE_REGISTER_TYPE(ChunkData, "ChunkData") {
    type.Base<engine::DataAsset>()
        .Field("_type", &ChunkData::_type)
        .Field("_costMoney", &ChunkData::_costMoney)
        .Field("_costGems", &ChunkData::_costGems)
        .Field("_playerBehaviour", &ChunkData::_playerBehaviour);
}
