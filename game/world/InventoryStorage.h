#pragma once
// A fixed row of slots, each one stack of one kind. Adds and removes by kind, moves a stack
// to an empty slot, reports every change through four events, and saves to and loads from
// the save data under a key prefix of the caller's choosing.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/world/ItemStack.h"

namespace Inventory {

class InventoryStorage : public engine::Behaviour {
public:
    engine::Event<int> _ponItemAdded;               ///< An empty slot received a kind.
    engine::Event<int> _ponItemRemoved;             ///< A slot was cleared.
    engine::Event<int> _ponItemUpdated;             ///< A slot's count changed and is 0 or more.
    engine::Event<std::pair<int, int>> _ponItemMoved;  ///< A stack moved; from -1 when loaded.

    int _storageSize = 0;          ///< Number of slots. Set in the editor.
    bool _ignoreStackMax = false;  ///< Slots without an upper limit.

    /// Creates the slots on first use.
    void Init();
    /// Adds (stack > 0) or removes (stack < 0) items of one kind. Answers what could not be
    /// applied: the items that found no room, or minus the items missing. Without a kind,
    /// changes nothing and answers `stack`.
    int Modify(InventoryItemData* itemData, int stack = 1);
    /// Changes one slot's count within the stack limit; answers the overflow, or the
    /// shortfall (negative) after clearing the slot.
    int ModifySlotStackCount(int slotIndex, int stackAddition);
    /// Clears a slot and answers its former content; outside the slots, an empty stack.
    ItemStack RemoveAt(int slotIndex);
    [[nodiscard]] ItemStack Peek(int slotIndex);
    /// Moves the stack of `from` to the empty slot `to`; false when either does not fit.
    bool Move(int from, int to);
    /// The slots themselves, index 0 first.
    std::vector<ItemStack>& GetItems();
    [[nodiscard]] int GetItemCount(InventoryItemData* itemData);
    [[nodiscard]] int GetSize() const { return _storageSize; }
    /// Writes every slot under the prefix `key`: key + i holds the id, key + "stack" + i the count.
    void Save(const std::string& key);
    /// Replaces every slot with what is stored under the prefix `key`. Ids that name no known
    /// kind leave their slot empty; counts are kept within 0 and the kind's limit.
    void Load(const std::string& key);

    /// The kind with this id from the packaged resources; null for an unknown id or one that
    /// is not a plain name.
    [[nodiscard]] static InventoryItemData* FindItemData(const std::string& id);

private:
    [[nodiscard]] bool InRange(int slotIndex) const;
    std::vector<ItemStack> _storageData;
    bool _initialised = false;
};

}  // namespace Inventory
