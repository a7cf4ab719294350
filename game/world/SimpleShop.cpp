/*
 * Sells the inventory of whatever enters the trigger, slot by slot, and pays in coin bursts.
 * OnTriggerEnter starts a coroutine that calls ExchangeItemsForCurrency for the slot at
 * _currentItemIndex, waits, and advances the index until that call returns false or the storage is
 * gone. Each sale takes the stack out of the storage and passes its worth to CoinExplode, which
 * asks HudBridge for the burst. Start separately fills in the price labels.
 */
#include "game/world/SimpleShop.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/HudBridge.h"
#include "game/world/InventoryDisplayArea.h"
#include "game/world/InventoryDisplaySlot.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"
#include "services/HapticManager.h"

ISLE_REGISTER_TYPE(SimpleShop, "SimpleShop") {
    type.Base<engine::Behaviour>()
        .Field("_slots", &SimpleShop::_slots)
        .Field("_slotValueTexts", &SimpleShop::_slotValueTexts)
        .Field("_shopSignBubble", &SimpleShop::_shopSignBubble)
        .Field("_coinExplosionPrefab", &SimpleShop::_coinExplosionPrefab)
        .Method("ShowSignAlert", &SimpleShop::ShowSignAlert)
        .Method("HideSignAlert", &SimpleShop::HideSignAlert);
}

void SimpleShop::Start() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]) continue;
        // The label list may be shorter than the slot list, so the index is tested before the
        // entry. A missing label is reported and the remaining slots still get theirs.
        if (i >= _slotValueTexts.size() || !_slotValueTexts[i]) {
            engine::Log::Error("[SimpleShop] " + sceneObject().name() + ": no price label for display slot " + std::to_string(i), this);
            continue;
        }
        _slotValueTexts[i]->text(std::to_string(_slots[i]->GetDefaultMoneyValue()));
    }
}

void SimpleShop::OnTriggerEnter(engine::Collider& other) {
    engine::Log::Info("Player Enter Shop");
    engine::SceneObject& object = other.sceneObject();
    // Colliders whose object has no storage are only logged.
    if (auto* storage = object.GetComponent<Inventory::InventoryStorage>()) {
        StartCoroutine(ShopCoinExchange(engine::Ref<Inventory::InventoryStorage>(storage), engine::Ref<engine::SceneObject>(&object)));
    }
}

void SimpleShop::OnTriggerExit(engine::Collider& /*other*/) { engine::Log::Info("Player Leave Shop"); }

engine::Routine SimpleShop::ShopCoinExchange(engine::Ref<Inventory::InventoryStorage> storage, engine::Ref<engine::SceneObject> obj) {
    _currentItemIndex = 0;
    // The storage is tested again after each wait, since its object may have gone in the meantime.
    while (storage && ExchangeItemsForCurrency(storage.get(), obj.get())) {
        // Empty slots wait too: a storage of 5 slots, with nothing worthless in it, is finished
        // after 5 × 1.618 = 8.09 s.
        co_await engine::WaitForSeconds(SELL_INTERVAL);
        TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::HEAVY_IMPACT);
        ++_currentItemIndex;
    }
}

bool SimpleShop::ExchangeItemsForCurrency(Inventory::InventoryStorage* storage, engine::SceneObject* /*from*/) {
    engine::Log::Info("ExchangeItemsForCurrency");
    if (storage == nullptr || _currentItemIndex >= storage->_storageSize) return false;
    engine::Log::Info("Exchange Item Index " + std::to_string(_currentItemIndex) + " player storage " + std::to_string(storage->_storageSize));
    const Inventory::ItemStack slot = storage->Peek(_currentItemIndex);
    // True here means "carry on": an empty slot is passed over without a burst and the sale moves
    // to the next one.
    if (!slot.itemData || slot.stack <= 0) return true;
    const int count = slot.stack;
    // Worked out before the stack is taken: 3 items worth 5 each pay 15.
    const double gold = slot.itemData->moneyValueDefault * count;
    engine::Log::Info("Storage index " + std::to_string(_currentItemIndex));
    const int result = storage->Modify(slot.itemData.get(), -count);
    engine::Log::Info("Result:" + std::to_string(result));
    CoinExplode(gold);
    // A kind worth nothing is taken without pay and ends the sale.
    return gold > 0.0;
}

void SimpleShop::CoinExplode(double gold) {
    HudBridge::CoinBurstRequest burst;
    burst.prefab = _coinExplosionPrefab.get();
    // The offset runs along the world z axis, so turning the shop does not move the landing point.
    // The height is then overwritten, which makes the shop's own height irrelevant.
    engine::Vector3 at = transform().position() + engine::Vector3(0.0f, 0.0f, -COIN_BACK_OFFSET);
    at.y = COIN_HEIGHT;
    burst.position = at;
    burst.gold = gold;
    burst.goldPerCoin = HudBridge::GOLD_PER_COIN;
    burst.scale = COIN_SCALE;
    HudBridge::Get().CoinBurst(burst);
}

void SimpleShop::ShowSignAlert() {
    if (_shopSignBubble) _shopSignBubble->Show();
}

void SimpleShop::HideSignAlert() {
    if (_shopSignBubble) _shopSignBubble->Hide();
}

engine::Routine SimpleShop::AnimateTo(engine::Vector3 from, InventoryDisplaySlot* slotTo, Inventory::InventoryItemData* itemType,
                                      int amount, float delay) {
    // Uses no state of the shop; the shared deposit animation does the work.
    return InventoryDisplayArea::AnimateDeposit(from, engine::Ref<InventoryDisplaySlot>(slotTo), itemType, amount, delay);
}
