#pragma once
// The calls quest givers, the shop and the exhibits make into the HUD layers, coin bursts, world
// items and speech bubbles, gathered in one place so each can be replaced as a whole (tests do,
// to watch them).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/world/ItemStack.h"

namespace engine {
class SceneObject;
class Sprite;
class Template;
class Transform;
}  // namespace engine

namespace Quests { struct QuestData; }
class SpeechBubble;

class HudBridge {
public:
    /// Coins paid per coin of a burst; a burst pays whole coins.
    static constexpr double GOLD_PER_COIN = 10.0;

    struct CoinBurstRequest {
        engine::Template* prefab = nullptr;  ///< The burst's template; none throws no coins.
        engine::Vector3 position;
        double gold = 0.0;
        double goldPerCoin = GOLD_PER_COIN;
        float scale = 1.0f;
    };

    struct Calls {
        /// Shows or hides a named panel ("SellPanel", "QuestCompletePanel", "ConfirmPanel").
        std::function<void(const std::string&, bool)> SetPanelShown;
        /// Adds a listener to a named button's click ("SellButton", "ConfirmButton"); 0 when absent.
        std::function<engine::EventToken(const std::string&, std::function<void()>)> AddButtonListener;
        std::function<void(const std::string&, engine::EventToken)> RemoveButtonListener;
        /// A coin burst with auto-collect on and no delay; 0 gold or less pays nothing.
        std::function<void(const CoinBurstRequest&)> CoinBurst;
        /// Flies `count` icons of a kind from one object to another.
        std::function<void(std::shared_ptr<engine::Sprite>, engine::Transform*, engine::Transform*, int)> ItemCollectEffect;
        std::function<void(bool)> SetCelebrationParticles;

        /// A speech bubble showing a quest's request (gold and treasure rewards), hidden, and
        /// whether it is hidden.
        std::function<void(SpeechBubble*, const Quests::QuestData&, const std::vector<Inventory::ItemStack>&, int, int, bool)>
            ShowRequest;
        std::function<void(SpeechBubble*)> HideBubble;
        std::function<bool(SpeechBubble*)> IsBubbleHidden;

        /// A world item of a kind, its collider off; null when it cannot be made.
        std::function<engine::SceneObject*(Inventory::InventoryItemData*, int, const engine::Vector3&, const engine::Quaternion&)>
            CreateWorldItem;

    };

    /// The current calls.
    static Calls& Get();

    /// Puts every call back to the game's own.
    static void UseGameCalls();
};
