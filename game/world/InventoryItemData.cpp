/*
 * Registers the fields of an item kind by name with the engine's reflection, on top of those of
 * DataAsset; each quoted name must match the one used in the asset data.
 */
#include "game/world/InventoryItemData.h"

#include "engine/core/Reflection.h"

ISLE_REGISTER_TYPE(Inventory::InventoryItemData, "Inventory.InventoryItemData") {
    using Inventory::InventoryItemData;
    type.Base<engine::DataAsset>()
        .Field("id", &InventoryItemData::id)
        .Field("worldSpace", &InventoryItemData::worldSpace)
        .Field("uiSpace", &InventoryItemData::uiSpace)
        .Field("stackMax", &InventoryItemData::stackMax)
        .Field("moneyValueDefault", &InventoryItemData::moneyValueDefault)
        .Field("gemValueDefault", &InventoryItemData::gemValueDefault)
        .Field("carryOffset", &InventoryItemData::carryOffset);
}
