/*
 * Registers the interest asset's name and icon, so reflection can reach them.
 */
#include "game/characters/InterestItemData.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(InterestItemData, "InterestItemData") {
    type.Base<engine::DataAsset>().Field("name", &InterestItemData::name).Field("icon", &InterestItemData::icon);
}
