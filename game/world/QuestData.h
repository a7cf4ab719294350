#pragma once
// One quest of a quest line: what it asks for, how hand-ins work and what it pays. Editor data,
// written in scene data as an object of these fields.

#include <cstdint>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "game/world/ItemStack.h"

namespace engine { class SceneObject; }
class LevelChunk;

namespace Quests {

enum class QuestType : std::int32_t {
    FullSubmit = 0,     ///< Every request must be met in one hand-in.
    PartialSubmit = 1,  ///< Items are taken as the player has them.
    Sell = 2,           ///< The requested kinds are bought without end.
};

struct QuestData {
    QuestType questType = QuestType::FullSubmit;
    std::vector<Inventory::ItemStack> itemRequests;  ///< Kinds asked for, each with its count.
    float saleMultiplierCoin = 0.0f;  ///< Coins per unit of money value for each item handed in.
    float saleMultiplierGem = 0.0f;
    std::int32_t rewardCoin = 0;      ///< Paid when the quest is complete.
    std::int32_t rewardGem = 0;
    engine::Ref<engine::SceneObject> rewardStructure;  ///< Shown once the quest is complete.
    std::vector<engine::Ref<LevelChunk>> rewardChunks;  ///< Opened for free on completion.
    float nextQuestDelay = 0.0f;      ///< Seconds from the previous quest's completion to this start.
};

}  // namespace Quests

namespace engine {
template <>
struct VariantTraits<Inventory::ItemStack> : PlainStructTraits<Inventory::ItemStack> {};
template <>
struct VariantTraits<Quests::QuestData> : PlainStructTraits<Quests::QuestData> {};
}  // namespace engine
