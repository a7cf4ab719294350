// Player: the inventory it carries, shown by the inventory HUD layer and saved with the
// character's position.

#include "engine/core/Log.h"
#include "game/characters/Player.h"
#include "game/world/InventoryStorage.h"
#include "game/world/ScreenLayerInventory.h"

Inventory::InventoryStorage* Player::GetInventoryStorage() {
    return _instance ? _instance->_inventoryStorage.get() : nullptr;
}

void Player::InitInventoryLayer() {
    ScreenLayerInventory* layer = ScreenLayerInventory::_pInstance();
    if (layer == nullptr) return;
    engine::Log::Info("ScreenLayerInventory Init");
    layer->Init(_inventoryStorage.get());
}

void Player::SaveOnInventoryChanges() {
    Inventory::InventoryStorage* storage = _inventoryStorage.get();
    if (storage == nullptr) return;
    const engine::Ref<Player> self(this);
    const auto save = [self](auto&&...) {
        if (Player* player = self.get()) player->Save();
    };
    storage->_ponItemAdded.Add(save);
    storage->_ponItemMoved.Add(save);
    storage->_ponItemRemoved.Add(save);
    storage->_ponItemUpdated.Add(save);
}
