#pragma once
// One inventory slot's content: a kind and its count. Empty when the count is 0.

#include "engine/core/Ref.h"

namespace Inventory {

class InventoryItemData;

struct ItemStack {
    engine::Ref<InventoryItemData> itemData;  ///< The kind held; compared by identity.
    int stack = 0;                            ///< The count held.
};

}  // namespace Inventory
