/*
 * Registers the patch's fields by name and exposes Load and AutoInit as methods callable by name;
 * renaming a member in C++ leaves those strings as they are, so existing data still matches.
 */
#include "game/world/CropPatch.h"

#include "engine/core/Reflection.h"
#include "game/world/InventoryItemData.h"

ISLE_REGISTER_TYPE(CropPatch, "CropPatch") {
    type.Base<engine::Behaviour>()
        .Field("_init", &CropPatch::_init)
        .Field("_unlockItemsNeeded", &CropPatch::_unlockItemsNeeded)
        .Field("_locked", &CropPatch::_locked)
        .Field("_currentItemsRecieved", &CropPatch::_currentItemsRecieved)
        .Field("_speechBubble", &CropPatch::_speechBubble)
        .Field("_itemData", &CropPatch::_itemData)
        .Method("Load", &CropPatch::Load)
        .Method("AutoInit", &CropPatch::AutoInit);
}
