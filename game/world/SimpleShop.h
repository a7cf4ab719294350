#pragma once
// A zone that buys the carried items: whatever enters with an inventory storage has its slots
// sold from the first, one slot every 1.618 s, each whole stack paid in a coin burst that lands
// behind the shop. Shows the price of each of its exhibit slots, and has a sign bubble.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Component;
class SceneObject;
class Template;
class TextLabel;
}  // namespace engine
namespace Inventory {
class InventoryItemData;
class InventoryStorage;
}  // namespace Inventory
class InventoryDisplaySlot;
class SpeechBubble;

class SimpleShop : public engine::Behaviour {
public:
    /// Seconds between two slots of one sale.
    static constexpr float SELL_INTERVAL = 1.618f;
    static constexpr float JUMP_TIME = 0.3f;
    /// Where the coins land: this far behind the shop, at this height, this large.
    static constexpr float COIN_BACK_OFFSET = 2.0f;
    static constexpr float COIN_HEIGHT = -0.11f;
    static constexpr float COIN_SCALE = 2.618f;

    std::vector<engine::Ref<InventoryDisplaySlot>> _slots;
    std::vector<engine::Ref<engine::TextLabel>> _slotValueTexts;  ///< Label i shows slot i's price.
    engine::Ref<SpeechBubble> _shopSignBubble;
    engine::Ref<engine::Template> _coinExplosionPrefab;  ///< The coin burst's template.
    bool _canHideSign = false;
    int _currentItemIndex = 0;

    /// Sells the slot at the current index; false once the sale should end.
    bool ExchangeItemsForCurrency(Inventory::InventoryStorage* storage, engine::SceneObject* from = nullptr);
    void CoinExplode(double gold);
    void ShowSignAlert();
    void HideSignAlert();
    engine::Routine AnimateTo(engine::Vector3 from, InventoryDisplaySlot* slotTo, Inventory::InventoryItemData* itemType,
                              int amount, float delay);

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine ShopCoinExchange(engine::Ref<Inventory::InventoryStorage> storage, engine::Ref<engine::SceneObject> obj);
};
