/*
 * Mirrors a storage's slots as carried models by listening to its events. Init makes one anchor
 * per slot; OnEnable hooks the handlers up and OnDisable unhooks them with the kept tokens. The
 * handlers reduce to Remove and Add, which destroy or create a slot's model and then let
 * PositionUpdate restack the anchors. Contents are read back with Peek, which works because the
 * storage changes its slots before it raises an event.
 */
#include "game/world/InventoryStackDisplay.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"

namespace Inventory {

ISLE_REGISTER_TYPE(InventoryStackDisplay, "Inventory.InventoryStackDisplay") {
    type.Base<engine::Behaviour>()
        .Field("_storage", &InventoryStackDisplay::_storage)
        .Field("_animator", &InventoryStackDisplay::_animator);
}

void InventoryStackDisplay::Init() {
    // Without a storage the flag stays false, so a later enable tries again.
    if (_initalized || !_storage) return;
    _initalized = true;
    const int size = _storage->GetSize();
    _slots.clear();
    // Kept as long as _slots, so ValidSlot guards the indexes of both vectors.
    _display.assign(static_cast<std::size_t>(size), nullptr);
    for (int i = 0; i < size; ++i) {
        engine::SceneObject* anchor = engine::SceneObject::Create("slot " + std::to_string(i));
        anchor->transform().SetParent(&transform(), false);
        anchor->transform().localPosition(engine::Vector3::zero());
        _slots.emplace_back(anchor);
    }
}

void InventoryStackDisplay::OnEnable() {
    Init();
    InventoryStorage* storage = _storage.get();
    if (storage == nullptr) return;
    const engine::Ref<InventoryStackDisplay> self(this);
    const auto call = [self](void (InventoryStackDisplay::*handler)(int)) {
        return [self, handler](int slot) {
            if (InventoryStackDisplay* display = self.get()) (display->*handler)(slot);
        };
    };
    // The number stored with each token tells OnDisable which event it belongs to; the two lists
    // must stay in step.
    _tokens.emplace_back(0, storage->_ponItemAdded.Add(call(&InventoryStackDisplay::Add)));
    _tokens.emplace_back(1, storage->_ponItemMoved.Add([self](std::pair<int, int> slots) {
        if (InventoryStackDisplay* display = self.get()) display->Moved(slots);
    }));
    _tokens.emplace_back(2, storage->_ponItemRemoved.Add(call(&InventoryStackDisplay::Remove)));
    _tokens.emplace_back(3, storage->_ponItemUpdated.Add(call(&InventoryStackDisplay::UpdateItem)));
}

void InventoryStackDisplay::OnDisable() {
    InventoryStorage* storage = _storage.get();
    if (storage != nullptr) {
        for (const auto& [which, token] : _tokens) {
            switch (which) {
                case 0: storage->_ponItemAdded.Remove(token); break;
                case 1: storage->_ponItemMoved.Remove(token); break;
                case 2: storage->_ponItemRemoved.Remove(token); break;
                default: storage->_ponItemUpdated.Remove(token); break;
            }
        }
    }
    // Cleared even when the storage is gone, so the next enable starts with an empty list.
    _tokens.clear();
}

void InventoryStackDisplay::PositionUpdate() {
    int k = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The height is the number of occupied slots before this one. Counts of 4, 0, 2 give
        // heights 0, 1, 1: the empty slot leaves no gap, and k ends at 2.
        if (engine::SceneObject* anchor = _slots[i].get()) anchor->transform().localPosition({0.0f, static_cast<float>(k), 0.0f});
        if (_storage && _storage->Peek(static_cast<int>(i)).stack > 0) ++k;
    }
    if (_animator) _animator->SetBool("IsHolding", k > 0);
}

// Overwrites the slot's entry in _display without destroying what it held, so a former model has
// to be removed first, as UpdateItem does.
void InventoryStackDisplay::Add(int slot) {
    if (!_storage || !ValidSlot(slot)) return;
    const ItemStack stack = _storage->Peek(slot);
    InventoryItemData* kind = stack.itemData.get();
    engine::SceneObject* anchor = _slots[static_cast<std::size_t>(slot)].get();
    // The added event comes while the count is still 0; the model follows with the update.
    if (stack.stack <= 0 || kind == nullptr || !kind->worldSpace || anchor == nullptr) return;
    engine::SceneObject* model = engine::Instantiate(*kind->worldSpace, anchor->transform().position(),
                                                     engine::Quaternion::identity(), &anchor->transform());
    if (model == nullptr) return;
    engine::Transform& t = model->transform();
    // Shifts the model along the anchor's z axis by the kind's own offset, on top of the local
    // position it already has.
    t.localPosition(t.localPosition() + engine::Vector3::forward() * kind->carryOffset);
    // A carried model must neither fall nor be picked up again.
    for (auto* body : model->GetComponentsInChildren<engine::Rigidbody>(true)) engine::DestroyImmediate(body);
    for (auto* collider : model->GetComponentsInChildren<engine::Collider>(true)) engine::DestroyImmediate(collider);
    _display[static_cast<std::size_t>(slot)] = model;
    PositionUpdate();
}

void InventoryStackDisplay::Remove(int slot) {
    // A loaded stack arrives through Moved with -1 as its source, so there is no model to take
    // away.
    if (slot < 0) return;
    if (ValidSlot(slot)) {
        engine::Ref<engine::SceneObject>& model = _display[static_cast<std::size_t>(slot)];
        if (model) engine::Destroy(model.get());
        model.reset();
    }
    PositionUpdate();
}

// Rebuilds the model on every count change. At a count of 0 Add returns early, so only the removal
// remains.
void InventoryStackDisplay::UpdateItem(int slot) {
    Remove(slot);
    Add(slot);
}

// For a move inside the storage, both slots' removed events have come before this one, so the
// first call finds no model left; the second builds it at the new slot.
void InventoryStackDisplay::Moved(std::pair<int, int> slots) {
    Remove(slots.first);
    Add(slots.second);
}

}  // namespace Inventory
