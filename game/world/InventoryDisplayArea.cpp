/*
 * Moves stacks from a storage into display slots and plays a jump for the deposits. AddToSlot
 * settles the counts at once and starts one routine per deposit, which shows a short-lived model
 * made through HudBridge. As the counts change first, the animation is only for show: when no
 * model can be made, no items are lost.
 */
#include "game/world/InventoryDisplayArea.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TransformTweens.h"
#include "game/world/HudBridge.h"
#include "game/world/InventoryDisplaySlot.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "presentation/SoundFacade.h"
#include "services/HapticManager.h"

using Inventory::ItemStack;

ISLE_REGISTER_TYPE(InventoryDisplayArea, "InventoryDisplayArea") {
    type.Base<engine::Behaviour>()
        .Field("_slots", &InventoryDisplayArea::_slots)
        .Field("_autoDeposit", &InventoryDisplayArea::_autoDeposit)
        .Field("_animateDeposit", &InventoryDisplayArea::_animateDeposit);
}

void InventoryDisplayArea::AddToSlot(Inventory::InventoryStorage* storage, engine::SceneObject* from) {
    if (storage == nullptr) return;
    float delay = 0.0f;
    for (const auto& slotRef : _slots) {
        InventoryDisplaySlot* slot = slotRef.get();
        if (slot == nullptr) continue;
        for (int i = 0; i < storage->GetSize(); ++i) {
            const ItemStack stack = storage->Peek(i);
            if (stack.stack <= 0) continue;
            const auto [accepted, remainder] = slot->Modify(stack, delay);
            if (!accepted) continue;
            // The slot answers how many items did not fit, and only the difference leaves the
            // storage: a stack of 5 with remainder 2 moves 3.
            const int amount = stack.stack - remainder;
            storage->Modify(stack.itemData.get(), -amount);
            if (_animateDeposit && from != nullptr) {
                StartCoroutine(AnimateTo(from->transform().position(), slot, stack.itemData.get(), amount, delay));
                // Jumps start at 0, 0.3, 0.6 s and so on. The delay is not reset between slots, so
                // the whole call plays as one chain.
                delay += JUMP_TIME;
            }
        }
    }
}

engine::Routine InventoryDisplayArea::AnimateTo(engine::Vector3 from, InventoryDisplaySlot* slotTo,
                                                Inventory::InventoryItemData* itemType, int amount, float delay) {
    return AnimateDeposit(from, engine::Ref<InventoryDisplaySlot>(slotTo), itemType, amount, delay);
}

// The position and the Ref are taken by value because the routine's frame outlives the call; a
// reference to a caller's local would dangle after the first wait.
engine::Routine InventoryDisplayArea::AnimateDeposit(engine::Vector3 from, engine::Ref<InventoryDisplaySlot> slotTo,
                                                     Inventory::InventoryItemData* itemType, int amount, float delay) {
    engine::SceneObject* item = HudBridge::Get().CreateWorldItem(itemType, amount, from, engine::Quaternion::identity());
    if (item != nullptr && slotTo) {
        // The game's CreateWorldItem switches off only the collider on the item's own object; this
        // reaches those on its children too.
        for (engine::Collider* collider : item->GetComponentsInChildren<engine::Collider>(true)) collider->enabled(false);
        engine::Transform& moving = item->transform();
        moving.localScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        engine::DOScale(moving, engine::Vector3(1.0f, 1.0f, 1.0f), 0.1f).SetDelay(delay);
        engine::DORotate(moving, slotTo->transform().eulerAngles(), 0.6f).SetDelay(delay);
        engine::DOJump(moving, slotTo->transform().position(), 10.0f, 1, JUMP_TIME).SetDelay(delay);
        // The time counts from now, not from the start of the jump: with a delay of 0.6 s the
        // model goes at 0.9 s.
        engine::Destroy(item, delay + JUMP_TIME);
    }
    // The pulse and sound wait for the start of the jump, and play even when no model was made.
    co_await engine::WaitForSeconds(delay);
    TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::HEAVY_IMPACT);
    TavikEngine::SoundFacade::TryPlayOneShotSFX("Press");
}
