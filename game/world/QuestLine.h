#pragma once
// An ordered list of quests that one giver hands out, one at a time. Keeps the current quest's
// index and what each of its requests still misses, stores both under the line's id, waits
// before the first quest and between quests, and reports starts, hand-ins and completions.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/world/DelayedCalls.h"
#include "game/world/QuestData.h"

namespace Inventory { class InventoryStorage; }

namespace Quests {

class QuestLine : public engine::Behaviour {
public:
    engine::Event<int> _ponQuestStart;                                  ///< A quest started (its index).
    engine::Event<int> _ponItemSubmitFailed;                            ///< A hand-in took nothing.
    engine::Event<const std::vector<Inventory::ItemStack>&> _ponItemSubmitSuccess;  ///< What a hand-in took.
    engine::Event<int> _ponQuestComplete;                               ///< The quest at that index is complete.

    std::string _id;                  ///< Prefix of the saved keys.
    std::vector<QuestData> _quests;
    bool repeatFinalQuest = true;     ///< After the last quest, give the last quest again.
    float startDelay = 0.0f;          ///< Seconds before the first quest when nothing is stored.

    void StartQuest(int questIndex);
    void StartQuest() { StartQuest(_questIndex); }
    /// Ends the current quest, stores the next one and starts it after its delay.
    void CompleteQuest();
    /// One hand-in from `storage`. A hand-in that could take nothing (also one whose requests
    /// are all met already) reports failure. The flag has no effect.
    void SubmitItems(Inventory::InventoryStorage* storage, bool autostartNextQuest = true);
    /// Whether a hand-in from `storage` would take something.
    [[nodiscard]] bool CanSubmitItems(Inventory::InventoryStorage* storage);
    /// (running, the quest at the index); an empty quest past the end.
    [[nodiscard]] std::pair<bool, QuestData> GetCurrentQuest() const;
    /// (running, the missing counts); the list is empty until the first start.
    [[nodiscard]] std::pair<bool, const std::vector<Inventory::ItemStack>*> GetCurrentProgress() const;
    /// The current quest's reward tiles, plus one for a reward structure.
    [[nodiscard]] int GetCurrentQuestRewardCount() const;
    [[nodiscard]] int GetQuestNumber() const { return _questIndex; }
    /// Shows the reward structures of the quests before the index and hides the others.
    void DisplayRewards();
    void Save();
    /// Restores the stored index (and with `startQuest` starts it with its stored missing
    /// counts); false when nothing is stored.
    bool Load(bool startQuest = true);

    [[nodiscard]] bool IsQuestActive() const { return _questActive; }
    [[nodiscard]] bool HasProgress() const { return _hasProgress; }
    /// Continuations still waiting (the first start, the next quest).
    [[nodiscard]] std::size_t PendingWaits() const { return _waits.PendingCount(); }

protected:
    void Awake() override;

private:
    [[nodiscard]] bool InRange(int index) const { return index >= 0 && index < static_cast<int>(_quests.size()); }
    [[nodiscard]] std::string ProgressKey(std::size_t request) const;
    void ResetProgress();

    std::int32_t _questIndex = 0;
    bool _questActive = true;
    bool _hasProgress = false;
    std::vector<Inventory::ItemStack> _progress;
    DelayedCalls _waits;  // dropped with the line, so a destroyed line never starts a quest
};

}  // namespace Quests
