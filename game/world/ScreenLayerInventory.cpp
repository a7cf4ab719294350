/*
 * Mirrors an inventory storage as a list of slot views, index for index. Init drops the old
 * handlers and views, subscribes to the new storage and builds its views; from then on an event
 * only names a slot, and the handlers for adding, updating and moving read the current stack back
 * from the storage. Hiding empty slots is separate work, done by polling in FixedUpdate. The
 * storage reference, the views and the event tokens belong together, so Init replaces them in one
 * go.
 */
#include "game/world/ScreenLayerInventory.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "game/characters/Player.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventorySlotUI.h"
#include "game/world/InventoryStorage.h"

using Inventory::InventorySlotUI;
using Inventory::InventoryStorage;

ISLE_REGISTER_TYPE(ScreenLayerInventory, "ScreenLayerInventory") {
    type.Base<TavikEngine::ScreenBase<>>()
        .Field("_hideEmptySlots", &ScreenLayerInventory::_hideEmptySlots)
        .Field("_inventoryPanel", &ScreenLayerInventory::_inventoryPanel)
        .Field("_inventorySlotPrefab", &ScreenLayerInventory::_inventorySlotPrefab);
}

// The character hands its storage over when it starts, but only if this layer is registered by
// then; neither start comes first, so a layer registered later fetches the storage itself.
void ScreenLayerInventory::OnNewScreensRegistered() {
    ScreenBase::OnNewScreensRegistered();
    if (!_storage) {
        if (InventoryStorage* storage = Player::GetInventoryStorage()) Init(storage);
    }
}

void ScreenLayerInventory::Init(InventoryStorage* storage) {
    // A null argument never takes this exit, even when no storage is held, so Init(nullptr) drops
    // the handlers and views and then stops at the null test below.
    if (storage != nullptr && storage == _storage.get()) return;  // already shown
    // Has to come before _storage is reassigned: Unsubscribe gives the tokens back to whatever
    // storage _storage still names.
    Unsubscribe();
    for (const engine::Ref<InventorySlotUI>& slot : _inventorySlots) {
        // The whole slot object goes, not just its view component. Entries are null where the
        // template had no view.
        if (slot) engine::Destroy(&slot->sceneObject());
    }
    _inventorySlots.clear();
    _storage = storage;
    if (storage == nullptr) return;

    // The handlers look the layer up through this Ref at each event, so one that finds no layer
    // does nothing.
    const engine::Ref<ScreenLayerInventory> self(this);
    const auto call = [self](void (ScreenLayerInventory::*handler)(int)) {
        return [self, handler](int slot) {
            if (ScreenLayerInventory* layer = self.get()) (layer->*handler)(slot);
        };
    };
    // The number beside each token tells Unsubscribe which event it came from: 0 added, 1 removed,
    // 2 updated, 3 moved. The two places must change together.
    _tokens.emplace_back(0, storage->_ponItemAdded.Add(call(&ScreenLayerInventory::AddInventoryItem)));
    _tokens.emplace_back(1, storage->_ponItemRemoved.Add(call(&ScreenLayerInventory::RemoveInventoryItem)));
    _tokens.emplace_back(2, storage->_ponItemUpdated.Add(call(&ScreenLayerInventory::UpdateInventoryItem)));
    _tokens.emplace_back(3, storage->_ponItemMoved.Add([self](std::pair<int, int> slots) {
        if (ScreenLayerInventory* layer = self.get()) layer->MoveInventoryItem(slots);
    }));

    if (!_inventorySlotPrefab) {
        engine::Log::Error("ScreenLayerInventory: no slot template set on " + sceneObject().name(), this);
        return;
    }
    // Without a panel the views go directly under the layer itself.
    engine::Transform* panel = _inventoryPanel ? static_cast<engine::Transform*>(_inventoryPanel.get()) : &transform();
    for (int i = 0; i < storage->GetSize(); ++i) {
        engine::SceneObject* object = engine::Instantiate(*_inventorySlotPrefab, panel);
        InventorySlotUI* view = object != nullptr ? object->GetComponent<InventorySlotUI>() : nullptr;
        if (view == nullptr) {
            engine::Log::Error("ScreenLayerInventory: slot template " + _inventorySlotPrefab->path() +
                               " has no Inventory.InventorySlotUI", this);
            if (object != nullptr) engine::Destroy(object);
            // The null entry keeps views and storage aligned: if slot 2 gets no view, slot 3 still
            // sits at index 3, and events for slot 2 are ignored.
            _inventorySlots.emplace_back(nullptr);
            continue;
        }
        view->Init(storage, i, this);
        // Goes into the list before ShowStack runs, because ShowStack finds the view through
        // GetSlot.
        _inventorySlots.emplace_back(view);
        // A storage loaded before the layer came up already holds items.
        if (storage->Peek(i).stack > 0) ShowStack(i, false);
    }
}

InventoryStorage* ScreenLayerInventory::storage() const { return _storage.get(); }

InventorySlotUI* ScreenLayerInventory::GetSlot(int slot) const {
    // With 8 views, both -1 and 8 give null. The list stays empty when no slot template is set, so
    // callers must expect null even for a slot the storage has.
    if (slot < 0 || slot >= static_cast<int>(_inventorySlots.size())) return nullptr;
    return _inventorySlots[static_cast<std::size_t>(slot)].get();
}

// Reads the stack at the time of the call, so the view shows what the slot holds now. Does nothing
// without a view or a storage.
void ScreenLayerInventory::ShowStack(int slot, bool animate) {
    InventorySlotUI* view = GetSlot(slot);
    if (view == nullptr || !_storage) return;
    const Inventory::ItemStack stack = _storage->Peek(slot);
    view->SetItem(stack.itemData.get(), stack.stack, animate);
}

void ScreenLayerInventory::AddInventoryItem(int slot) { ShowStack(slot, true); }

void ScreenLayerInventory::RemoveInventoryItem(int slot) {
    if (InventorySlotUI* view = GetSlot(slot)) view->Clear();
}

void ScreenLayerInventory::UpdateInventoryItem(int slot) {
    ShowStack(slot, true);
    // An update can also empty a slot: when a stack goes from 3 to 0 the view first gets the zero
    // count, then is cleared.
    if (_storage && _storage->Peek(slot).stack == 0) RemoveInventoryItem(slot);
}

void ScreenLayerInventory::MoveInventoryItem(std::pair<int, int> slots) { ShowStack(slots.second, false); }

void ScreenLayerInventory::FixedUpdate() {
    // With the flag off, visibility is never touched here.
    if (!_storage || !_hideEmptySlots) return;
    for (std::size_t i = 0; i < _inventorySlots.size(); ++i) {
        if (InventorySlotUI* view = _inventorySlots[i].get()) view->Show(_storage->Peek(static_cast<int>(i)).stack > 0);
    }
}

// The storage lives on the character, which may outlive this HUD (a scene reload brings a new
// one); leave no handler behind.
void ScreenLayerInventory::OnDestroy() {
    Unsubscribe();
    ScreenBase::OnDestroy();
}

// Can be called repeatedly, since the token list is empty after the first call.
void ScreenLayerInventory::Unsubscribe() {
    if (InventoryStorage* storage = _storage.get()) {
        for (const auto& [which, token] : _tokens) {
            switch (which) {
                case 0: storage->_ponItemAdded.Remove(token); break;
                case 1: storage->_ponItemRemoved.Remove(token); break;
                case 2: storage->_ponItemUpdated.Remove(token); break;
                default: storage->_ponItemMoved.Remove(token); break;
            }
        }
    }
    // Cleared even if the storage is gone, so that old tokens are not later handed to a different
    // storage.
    _tokens.clear();
}
