#pragma once
// A zone of exhibit slots that takes every matching stack from a storage, the items jumping to
// their slots one after another.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine { class SceneObject; }
namespace Inventory {
class InventoryItemData;
class InventoryStorage;
}  // namespace Inventory
class InventoryDisplaySlot;

class InventoryDisplayArea : public engine::Behaviour {
public:
    /// Seconds between animated deposits, and the length of each jump.
    static constexpr float JUMP_TIME = 0.3f;

    std::vector<engine::Ref<InventoryDisplaySlot>> _slots;
    bool _autoDeposit = true;
    bool _animateDeposit = true;

    /// Moves every stack the slots take from `storage`, slot by slot in order, each display slot
    /// going through the storage from its first slot.
    void AddToSlot(Inventory::InventoryStorage* storage, engine::SceneObject* from = nullptr);
    engine::Routine AnimateTo(engine::Vector3 from, InventoryDisplaySlot* slotTo, Inventory::InventoryItemData* itemType,
                              int amount, float delay);

    /// The deposit jump shared with the sell shop: the item appears at `from` with no size, and
    /// after `delay` grows, turns and jumps to the slot, with a haptic pulse and "Press".
    static engine::Routine AnimateDeposit(engine::Vector3 from, engine::Ref<InventoryDisplaySlot> slotTo,
                                          Inventory::InventoryItemData* itemType, int amount, float delay);
};
