#pragma once
// The HUD layer that shows the character's inventory: one slot view per storage slot, kept
// current through the storage's four events.

#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ScreenBase.h"

namespace Inventory {
class InventorySlotUI;
class InventoryStorage;
}  // namespace Inventory

class ScreenLayerInventory : public TavikEngine::ScreenBase<ScreenLayerInventory> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenInventory] ";

    /// Follows `storage` and makes one slot view per slot under the panel. A call with the
    /// storage already shown does nothing; another storage replaces it and rebuilds the views.
    void Init(Inventory::InventoryStorage* storage);

    // Storage event handlers.
    void AddInventoryItem(int slot);
    void RemoveInventoryItem(int slot);
    void UpdateInventoryItem(int slot);
    /// Refreshes the destination only; the storage reports the emptied slot on its own.
    void MoveInventoryItem(std::pair<int, int> slots);

    [[nodiscard]] Inventory::InventoryStorage* storage() const;
    [[nodiscard]] Inventory::InventorySlotUI* GetSlot(int slot) const;

    // --- State ---
    engine::Ref<Inventory::InventoryStorage> _storage;
    std::vector<engine::Ref<Inventory::InventorySlotUI>> _inventorySlots;

    // --- Scene data ---
    /// Hide the slots whose stack is empty.
    bool _hideEmptySlots = false;
    /// Parent of the slot views.
    engine::Ref<engine::RectTransform> _inventoryPanel;
    /// Template of a slot view: an object with an Inventory.InventorySlotUI.
    engine::Ref<engine::Template> _inventorySlotPrefab;

protected:
    void OnNewScreensRegistered() override;
    /// Shows the occupied slots and hides the empty ones when asked to.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void ShowStack(int slot, bool animate);
    std::vector<std::pair<int, engine::EventToken>> _tokens;  // which event (0..3) and its token
};
