/*
 * Runs a list of quests as a small state machine whose state is the index, the active flag and the
 * missing count per request. StartQuest fills the counts from the quest's requests, SubmitItems
 * lowers them against a storage, and when none remain CompleteQuest advances the index and
 * schedules the next start. Both SubmitItems and CompleteQuest save, so the stored state follows
 * each change. Awake resumes from that state or, if there is none, waits for the start delay.
 */
#include "game/world/QuestLine.h"

#include <cstdlib>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

ISLE_REGISTER_TYPE(Quests::QuestLine, "Quests.QuestLine") {
    using Quests::QuestLine;
    type.Base<engine::Behaviour>()
        .Field("_id", &QuestLine::_id)
        .Field("_quests", &QuestLine::_quests)
        .Field("repeatFinalQuest", &QuestLine::repeatFinalQuest)
        .Field("startDelay", &QuestLine::startDelay);
}

namespace Quests {

using Inventory::InventoryStorage;
using Inventory::ItemStack;

void QuestLine::Awake() {
    // A true result means the stored quest has already been started, or the line is finished; in
    // both cases the start delay is skipped.
    if (Load(true)) return;
    _waits.After(startDelay, [this] { StartQuest(_questIndex); });
}

// An id of "Dock" gives "DockquestProgressStack0" for the first request. The key holds no quest
// index, so successive quests reuse the same slots, and lines need distinct ids to keep their
// progress apart.
std::string QuestLine::ProgressKey(std::size_t request) const { return _id + "questProgressStack" + std::to_string(request); }

void QuestLine::ResetProgress() {
    // Copies the requests, so hand-ins lower the copy and the quest's own counts stay intact for a
    // repeat.
    _progress = InRange(_questIndex) ? _quests[static_cast<std::size_t>(_questIndex)].itemRequests : std::vector<ItemStack>{};
    _hasProgress = true;
}

void QuestLine::StartQuest(int questIndex) {
    _questActive = true;
    _questIndex = questIndex;
    ResetProgress();
    _ponQuestStart.Invoke(_questIndex);
}

bool QuestLine::Load(bool startQuest) {
    if (!SaveDataFacade::HasKey(_id + "questIndex")) return false;
    _questIndex = SaveDataFacade::GetInt(_id + "questIndex", _questIndex);
    // The range check also stops the loop when the stored index lies beyond the present quest
    // list.
    for (int j = 0; j < _questIndex && InRange(j); ++j) {
        const auto& structure = _quests[static_cast<std::size_t>(j)].rewardStructure;
        if (structure) structure->SetActive(true);
    }
    if (!startQuest) return true;
    // Past the last quest (no repeat) there is nothing to start.
    if (!InRange(_questIndex)) {
        _questActive = false;
        return true;
    }
    StartQuest(_questIndex);
    // Must follow StartQuest, which resets the counts to the full request: with 3 asked for and 1
    // stored as missing, the count goes from 3 to 1. Start listeners therefore run before the
    // stored counts are back.
    for (std::size_t i = 0; i < _progress.size(); ++i) {
        _progress[i].stack = SaveDataFacade::GetInt(ProgressKey(i), _progress[i].stack);
    }
    return true;
}

void QuestLine::Save() {
    SaveDataFacade::SetInt(_id + "questIndex", _questIndex);
    for (std::size_t i = 0; i < _progress.size(); ++i) SaveDataFacade::SetInt(ProgressKey(i), _progress[i].stack);
}

bool QuestLine::CanSubmitItems(InventoryStorage* storage) {
    // The active flag is true from construction, so the progress flag is what refuses hand-ins
    // during the start delay.
    if (!_questActive || !_hasProgress || storage == nullptr || !InRange(_questIndex)) return false;
    const QuestType type = _quests[static_cast<std::size_t>(_questIndex)].questType;
    bool missesSomething = false;
    for (const ItemStack& request : _progress) {
        const int held = storage->GetItemCount(request.itemData.get());
        switch (type) {
            case QuestType::FullSubmit:
                // A full hand-in is all or nothing, so one request that is short settles the
                // answer: 2 held of 3 asked for gives false.
                if (held < request.stack) return false;
                break;
            case QuestType::PartialSubmit:
                // A request already met takes nothing, so only one still missing counts.
                if (held > 0 && request.stack > 0) return true;
                break;
            case QuestType::Sell:
                if (held > 0) return true;
                break;
        }
        if (request.stack > 0) missesSomething = true;
    }
    // A full hand-in of requests that are all met already would take nothing.
    return type == QuestType::FullSubmit && missesSomething;
}

void QuestLine::SubmitItems(InventoryStorage* storage, bool /*autostartNextQuest*/) {
    if (!_questActive || !_hasProgress || !InRange(_questIndex)) return;
    const QuestType type = _quests[static_cast<std::size_t>(_questIndex)].questType;
    std::vector<ItemStack> submitted;
    bool allHeld = true;
    int taken = 0;
    for (ItemStack& request : _progress) {
        const int held = storage != nullptr ? storage->GetItemCount(request.itemData.get()) : 0;
        if (type == QuestType::FullSubmit) {
            if (held < request.stack) allHeld = false;
        } else if (type == QuestType::PartialSubmit && held > 0) {
            const int missing = request.stack;
            // Modify's result is taken as the part that could not be removed. With 5 missing and 3
            // held, a result of -2 leaves 2 missing, and 3 are recorded as taken.
            request.stack = std::abs(storage->Modify(request.itemData.get(), -missing));
            submitted.push_back({request.itemData, missing - request.stack});
            taken += missing - request.stack;
        } else if (type == QuestType::Sell && held > 0) {
            // Sells the whole held amount and leaves the request's count alone, which is why a
            // Sell quest never counts as complete below.
            storage->Modify(request.itemData.get(), -held);
            submitted.push_back({request.itemData, held});
            taken += held;
        }
    }
    // Items are removed only after the first loop has checked every request, so a failed full
    // hand-in leaves the storage untouched. The null check matters because requests with a count
    // of zero pass as held even without a storage.
    if (type == QuestType::FullSubmit && allHeld && storage != nullptr) {
        for (ItemStack& request : _progress) {
            taken += request.stack;
            request.stack = storage->Modify(request.itemData.get(), -request.stack);
            submitted.push_back({request.itemData, request.stack});
        }
    }
    // Success needs at least one item actually taken: a list of entries that all took nothing
    // (every request already met) is a failure, not a hand-in.
    if (taken > 0 && !submitted.empty() && _ponItemSubmitSuccess.Count() > 0) {
        _ponItemSubmitSuccess.Invoke(submitted);
    } else {
        _ponItemSubmitFailed.Invoke(_questIndex);
    }
    bool complete = type != QuestType::Sell;
    for (const ItemStack& request : _progress) {
        if (request.stack > 0) complete = false;
    }
    Save();
    if (complete) CompleteQuest();
}

void QuestLine::CompleteQuest() {
    _questActive = false;
    // Raised before the index moves, so listeners can still read the completed quest; the flag
    // cleared above already blocks further hand-ins.
    _ponQuestComplete.Invoke(_questIndex);
    ++_questIndex;
    // With three quests, completing index 2 gives 3, which is set back to 2. Without repetition
    // the index stays at 3, out of range, and that marks the line as finished.
    if (repeatFinalQuest && _questIndex >= static_cast<int>(_quests.size())) _questIndex = static_cast<int>(_quests.size()) - 1;
    // Resets before saving so that the next quest's full counts are stored with its index. A load
    // during the wait then starts that quest at once, without its delay.
    if (InRange(_questIndex)) ResetProgress();
    Save();
    const float wait = InRange(_questIndex) ? _quests[static_cast<std::size_t>(_questIndex)].nextQuestDelay : 0.0f;
    const int next = _questIndex;
    if (!InRange(next)) return;
    _waits.After(wait, [this, next] { StartQuest(next); });
}

std::pair<bool, QuestData> QuestLine::GetCurrentQuest() const {
    if (!InRange(_questIndex)) return {false, QuestData{}};
    return {_questActive, _quests[static_cast<std::size_t>(_questIndex)]};
}

std::pair<bool, const std::vector<ItemStack>*> QuestLine::GetCurrentProgress() const {
    return {_questActive, _hasProgress ? &_progress : nullptr};
}

int QuestLine::GetCurrentQuestRewardCount() const {
    if (!InRange(_questIndex)) return 0;
    const QuestData& quest = _quests[static_cast<std::size_t>(_questIndex)];
    // Two chunks and a structure count as 3; the list's size is used, so empty chunk entries count
    // too.
    return static_cast<int>(quest.rewardChunks.size()) + (quest.rewardStructure ? 1 : 0);
}

void QuestLine::DisplayRewards() {
    for (int j = 0; j < static_cast<int>(_quests.size()); ++j) {
        const auto& structure = _quests[static_cast<std::size_t>(j)].rewardStructure;
        if (structure) structure->SetActive(j < _questIndex);
    }
}

}  // namespace Quests
