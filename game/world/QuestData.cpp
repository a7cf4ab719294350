/*
 * Registers ItemStack and QuestData with the reflection system, so that scene data can fill a
 * quest and the item requests nested in it.
 */
#include "game/world/QuestData.h"

#include "engine/core/SceneObject.h"
#include "game/world/InventoryItemData.h"
#include "game/world/LevelChunk.h"

using Inventory::ItemStack;
using Quests::QuestData;

// Scene data writes a request as {"itemData": {"asset": "InventoryItemData/Shell"}, "stack": 3}.
ISLE_REGISTER_TYPE(ItemStack, "Inventory.ItemStack") {
    type.Field("itemData", &ItemStack::itemData).Field("stack", &ItemStack::stack);
}

// The strings are the keys scene data uses, so a member can be renamed freely, but changing a
// string cuts existing data off from its field.
ISLE_REGISTER_TYPE(QuestData, "Quests.QuestData") {
    type.Field("questType", &QuestData::questType)
        .Field("itemRequests", &QuestData::itemRequests)
        .Field("saleMultiplierCoin", &QuestData::saleMultiplierCoin)
        .Field("saleMultiplierGem", &QuestData::saleMultiplierGem)
        .Field("rewardCoin", &QuestData::rewardCoin)
        .Field("rewardGem", &QuestData::rewardGem)
        .Field("rewardStructure", &QuestData::rewardStructure)
        .Field("rewardChunks", &QuestData::rewardChunks)
        .Field("nextQuestDelay", &QuestData::nextQuestDelay);
}
