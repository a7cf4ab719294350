/*
 * Registers the asset's tuning fields with the reflection system under their own names, with
 * DataAsset as base.
 */
#include "game/world/GameData.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(GameData, "GameData") {
    type.Base<engine::DataAsset>()
        .Field("_startMoney", &GameData::_startMoney)
        .Field("_startGems", &GameData::_startGems)
        .Field("_chunkBuyInterval", &GameData::_chunkBuyInterval);
}
