#include "game/world/CheatCodes.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/InventoryStorage.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

ISLE_REGISTER_TYPE(CheatCodes, "CheatCodes") {
    type.Base<engine::Behaviour>()
        .Method("GiveMoney", &CheatCodes::GiveMoney)
        .Method("GiveGems", &CheatCodes::GiveGems)
        .Method("ClearCurrency", &CheatCodes::ClearCurrency)
        .Method("ClearSaveData", &CheatCodes::ClearSaveData);
}

void CheatCodes::GiveMoney(int amount) { CurrencyController::AddMoney(amount); }

void CheatCodes::GiveGems(int amount) { CurrencyController::AddGems(amount); }

void CheatCodes::ClearCurrency(int /*amount*/) {
    CurrencyController::DeductGems(CurrencyController::_gems);
    CurrencyController::DeductMoney(CurrencyController::_money);
}

void CheatCodes::ClearSaveData() {
    // Each removal makes the character save its now empty inventory before the keys go.
    if (Inventory::InventoryStorage* storage = Player::GetInventoryStorage()) {
        for (int i = 0; i < storage->GetSize(); ++i) storage->RemoveAt(i);
    }
    SaveDataFacade::DeleteAll();
    CurrencyController::ResetToStartValues();
    // Back to the scene's start, so the character's next save doesn't write the old place back.
    if (Player* player = Player::_instance.get()) {
        if (engine::SceneObject* spawn = engine::SceneObject::Find(SPAWN_OBJECT)) player->Warp(spawn->transform().position());
    }
}
