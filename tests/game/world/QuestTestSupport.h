#pragma once
// Shared set-up of the quest, shop and exhibit tests: item kinds made in code, storages, and a
// recorder in place of the HUD calls so tests see every burst, panel and icon.

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/HudBridge.h"
#include "game/world/InventoryItemData.h"
#include "game/world/InventoryStorage.h"

namespace questtest {

/// What the HUD was asked to do, in order.
struct HudRecord {
    std::vector<double> bursts;          ///< Gold of each coin burst.
    std::vector<HudBridge::CoinBurstRequest> burstRequests;
    std::vector<int> icons;              ///< Icon count of each item effect.
    std::vector<std::string> panels;     ///< "+Name" shown, "-Name" hidden.
    std::vector<std::string> calls;      ///< Everything above and more, as text, in order.
    std::vector<bool> particles;
    int requestsShown = 0;

    void Install() {
        HudBridge::Calls& hud = HudBridge::Get();
        hud.CoinBurst = [this](const HudBridge::CoinBurstRequest& burst) {
            bursts.push_back(burst.gold);
            burstRequests.push_back(burst);
            calls.push_back("burst " + std::to_string(static_cast<int>(burst.gold)));
        };
        hud.ItemCollectEffect = [this](std::shared_ptr<engine::Sprite>, engine::Transform*, engine::Transform*, int count) {
            icons.push_back(count);
        };
        hud.SetPanelShown = [this](const std::string& name, bool shown) {
            panels.push_back((shown ? "+" : "-") + name);
            calls.push_back((shown ? "+" : "-") + name);
        };
        hud.SetCelebrationParticles = [this](bool on) {
            particles.push_back(on);
            calls.push_back(on ? "particles on" : "particles off");
        };
        hud.ShowRequest = [this](SpeechBubble*, const Quests::QuestData&, const std::vector<Inventory::ItemStack>&, int, int, bool) {
            ++requestsShown;
        };
    }
};

/// A kind made in code.
inline Inventory::InventoryItemData* MakeKind(const std::string& id, double value, int stackMax = 99) {
    auto* kind = engine::DataAsset::CreateInstance<Inventory::InventoryItemData>();
    kind->id = id;
    kind->moneyValueDefault = value;
    kind->stackMax = stackMax;
    return kind;
}

/// A plain object standing for a kind's world model (kinds made in code have none), placed.
inline engine::SceneObject* MakeWorldItemStandIn(Inventory::InventoryItemData* kind, const engine::Vector3& at,
                                                 const engine::Quaternion& turn) {
    engine::SceneObject* item = engine::SceneObject::Create(kind->id);
    item->transform().position(at);
    item->transform().rotation(turn);
    return item;
}

inline Inventory::InventoryStorage* MakeStorage(int size, const std::string& name = "Storage") {
    auto* storage = engine::SceneObject::Create(name)->AddComponent<Inventory::InventoryStorage>();
    storage->_storageSize = size;
    return storage;
}

}  // namespace questtest
