/*
 * Keeps the slots in one vector that is built lazily: the operations call Init first, so none of
 * them depends on an earlier setup call. Modify spreads an amount over the slots and leaves the
 * limit and the clearing of a single slot to ModifySlotStackCount, which in turn uses RemoveAt.
 * Slots are written before the matching event is raised, so a listener that calls Peek sees the
 * new state. Load replaces the contents slot by slot and reports them through the same events.
 */
#include "game/world/InventoryStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "game/world/InventoryItemData.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

ISLE_REGISTER_TYPE(Inventory::InventoryStorage, "Inventory.InventoryStorage") {
    using Inventory::InventoryStorage;
    type.Base<engine::Behaviour>()
        .Field("_storageSize", &InventoryStorage::_storageSize)
        .Field("_ignoreStackMax", &InventoryStorage::_ignoreStackMax);
}

namespace Inventory {

void InventoryStorage::Init() {
    if (_initialised) return;
    // From here on the vector's length is fixed; a later change of _storageSize adds no slots. A
    // negative size gives none.
    _initialised = true;
    _storageData.assign(static_cast<std::size_t>(std::max(_storageSize, 0)), ItemStack{});
}

bool InventoryStorage::InRange(int slotIndex) const {
    return slotIndex >= 0 && slotIndex < static_cast<int>(_storageData.size());
}

int InventoryStorage::ModifySlotStackCount(int slotIndex, int stackAddition) {
    Init();
    // Nothing was applied, so the whole amount goes back to the caller.
    if (!InRange(slotIndex)) return stackAddition;
    ItemStack& slot = _storageData[static_cast<std::size_t>(slotIndex)];
    slot.stack += stackAddition;
    int overflow = 0;
    // With a limit of 5, a slot of 3 given 4 more reaches 7, keeps 5 and answers 2.
    if (!_ignoreStackMax && slot.itemData && slot.stack > slot.itemData->stackMax) {
        overflow = slot.stack - slot.itemData->stackMax;
        slot.stack = slot.itemData->stackMax;
    }
    if (slot.stack < 0) {
        // Saved first, because RemoveAt resets the slot that this reference points to. A slot of 3
        // asked for -5 answers -2 and raises the removed event instead of the updated one.
        const int shortfall = slot.stack;
        RemoveAt(slotIndex);
        return shortfall;
    }
    _ponItemUpdated.Invoke(slotIndex);
    return overflow;
}

int InventoryStorage::Modify(InventoryItemData* itemData, int stack) {
    Init();
    if (itemData == nullptr) return stack;
    int remaining = stack;
    // First pass: slots that already hold the kind. A removal carries its shortfall on to the next
    // such slot: -5 against slots of 3 and 4 leaves 0 and 2.
    for (int i = 0; i < static_cast<int>(_storageData.size()) && remaining != 0; ++i) {
        if (_storageData[static_cast<std::size_t>(i)].itemData.get() != itemData) continue;
        remaining = ModifySlotStackCount(i, remaining);
        ItemStack& slot = _storageData[static_cast<std::size_t>(i)];
        // A slot brought to exactly 0 is not cleared by ModifySlotStackCount, so its kind is
        // dropped here.
        if (slot.stack == 0) slot.itemData = nullptr;
    }
    // Only a surplus may open new slots; a removal that found too few items answers the missing
    // number as a negative.
    if (remaining <= 0) return remaining;
    for (int i = 0; i < static_cast<int>(_storageData.size()) && remaining != 0; ++i) {
        ItemStack& slot = _storageData[static_cast<std::size_t>(i)];
        if (slot.stack != 0) continue;
        // The kind must be set before the count is added, since the stack limit is read from it.
        // With a limit of 5, 12 new items fill three empty slots with 5, 5 and 2.
        slot.itemData = itemData;
        _ponItemAdded.Invoke(i);
        remaining = ModifySlotStackCount(i, remaining);
    }
    return remaining;
}

ItemStack InventoryStorage::RemoveAt(int slotIndex) {
    Init();
    if (!InRange(slotIndex)) return {};
    ItemStack former = std::exchange(_storageData[static_cast<std::size_t>(slotIndex)], ItemStack{});
    _ponItemRemoved.Invoke(slotIndex);
    return former;
}

ItemStack InventoryStorage::Peek(int slotIndex) {
    Init();
    return InRange(slotIndex) ? _storageData[static_cast<std::size_t>(slotIndex)] : ItemStack{};
}

bool InventoryStorage::Move(int from, int to) {
    Init();
    if (!InRange(from) || !InRange(to)) return false;
    if (Peek(from).stack < 1 || Peek(to).stack != 0) return false;
    _storageData[static_cast<std::size_t>(to)] = std::exchange(_storageData[static_cast<std::size_t>(from)], ItemStack{});
    // Both slots are reported as removed before the move, so a listener can drop whatever it shows
    // for either and then build the target afresh.
    _ponItemRemoved.Invoke(from);
    _ponItemRemoved.Invoke(to);
    _ponItemMoved.Invoke({from, to});
    return true;
}

std::vector<ItemStack>& InventoryStorage::GetItems() {
    Init();
    return _storageData;
}

int InventoryStorage::GetItemCount(InventoryItemData* itemData) {
    Init();
    int count = 0;
    for (const ItemStack& slot : _storageData) {
        if (slot.itemData.get() == itemData) count += slot.stack;
    }
    return count;
}

void InventoryStorage::Save(const std::string& key) {
    Init();
    for (int i = 0; i < static_cast<int>(_storageData.size()); ++i) {
        const ItemStack& slot = _storageData[static_cast<std::size_t>(i)];
        const std::string idKey = key + std::to_string(i);
        const std::string stackKey = key + "stack" + std::to_string(i);
        if (!slot.itemData) {
            // Deleting the keys of an empty slot keeps an older save's stack from coming back,
            // because Load skips a slot without an id key.
            SaveDataFacade::DeleteKey(idKey);
            SaveDataFacade::DeleteKey(stackKey);
            continue;
        }
        SaveDataFacade::SetString(idKey, slot.itemData->id);
        SaveDataFacade::SetInt(stackKey, slot.stack);
    }
}

InventoryItemData* InventoryStorage::FindItemData(const std::string& id) {
    // Stored ids come from the save file: only a plain name may pick a resource.
    if (id.empty() || id.find_first_of("/\\:") != std::string::npos || id.find("..") != std::string::npos) return nullptr;
    return engine::Resources::Load<InventoryItemData>(std::string(InventoryItemData::RESOURCE_FOLDER) + id);
}

void InventoryStorage::Load(const std::string& key) {
    Init();
    for (int i = 0; i < static_cast<int>(_storageData.size()); ++i) {
        // Clears the slot before any check, so a missing key or an unknown kind leaves it empty
        // rather than with its former stack.
        RemoveAt(i);
        const std::string idKey = key + std::to_string(i);
        if (!SaveDataFacade::HasKey(idKey)) continue;
        const std::string id = SaveDataFacade::GetString(idKey, "Unknown");
        engine::Log::Info("opening..." + id);
        InventoryItemData* kind = FindItemData(id);
        if (kind == nullptr) {
            engine::Log::Warning("InventoryStorage: no item kind \"" + id + "\" for slot " + std::to_string(i) + " of " + key);
            continue;
        }
        // For the prefix "bag", slot 2 reads its id from "bag2" and its count from "bagstack2",
        // matching Save. A missing count becomes 0.
        int count = std::max(SaveDataFacade::GetInt(key + "stack" + std::to_string(i), 0), 0);
        if (!_ignoreStackMax) count = std::min(count, kind->stackMax);
        ItemStack& slot = _storageData[static_cast<std::size_t>(i)];
        slot.itemData = kind;
        slot.stack = count;
        _ponItemMoved.Invoke({-1, i});
    }
}

}  // namespace Inventory
