#pragma once
// A money reward paid as a burst: a ring of coins jumps out of the burst's point, each coin
// turns into an icon that flies to the HUD's money counter, and each arrival credits one
// share. A burst with a delay waits for the character to collect each coin first.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
class Sprite;
class Template;
class TextLabel;
class Transform;
}  // namespace engine

class CoinExplosion : public engine::Behaviour {
public:
    /// Most coins one burst throws out; the last icon carries whatever the rest is worth.
    static constexpr float MAX_COINS = 1500.0f;

    /// Throws out ceil(value / share) coins (at least one, at most 1500) and credits them as they arrive.
    void Burst(double goldValue, int _goldPerCoin = 10, float scale = 1.0f, bool autoCollectCoin = true,
               float delay = 0.0f);
    /// The landing sound of a coin; called by name on a timer.
    void ItemLandSound();

    // --- Scene data ---
    engine::Ref<engine::Template> _coinPrefab;
    float _distance = 1.0f;
    float _jumpPower = 1.0f;
    /// The coins fly for half of it; icons wait 0.382 of it.
    float _duration = 1.0f;
    int _bounces = 0;
    int minCoins = 5;
    int maxCoins = 15;
    std::shared_ptr<engine::Sprite> _coinSprite;
    engine::Ref<engine::TextLabel> _coinAmountText;
    bool _playerControlState = false;

    // --- State ---
    int _CoinsAdded = 0;
    int _CoinsToBeAdded = 0;
    int _coinsTextLabelValue = 0;
    /// Coins thrown out by the last burst, and how many of their icons have arrived.
    int _coinCount = 0;
    int _coinsArrived = 0;

private:
    engine::Routine UIReceiveCoin(engine::Ref<engine::SceneObject> coin, int coinIndex, float delay = 0.0f);
    engine::Routine AddCoinsFeedback();
    void DisablePlayerControl();
    void RestorePlayerControl();
    [[nodiscard]] bool IsTransformVisible(const engine::Transform& trans) const;
    /// What the arriving icon credits: one share, and on the last arrival anything the clamp left out.
    [[nodiscard]] int NextCredit();

};
