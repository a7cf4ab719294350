// Player: handing the carried inventory to the inventory HUD layer.

#include "engine/core/Log.h"
#include "game/characters/Player.h"
#include "game/world/InventoryStorage.h"
#include "game/world/ScreenLayerInventory.h"

void Player::InitInventoryLayer() {
    ScreenLayerInventory* layer = ScreenLayerInventory::_pInstance();
    if (layer == nullptr) return;
    engine::Log::Info("ScreenLayerInventory Init");
    layer->Init(_inventoryStorage.get());
}
