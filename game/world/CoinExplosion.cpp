/*
 * Pays out money as coins that jump from a point and then fly to the HUD as icons. Burst throws
 * the coins and, when they collect themselves, starts one UIReceiveCoin routine for each coin and
 * a single AddCoinsFeedback routine. Each arrival asks NextCredit for its amount, pays it and
 * raises _CoinsAdded. The feedback routine watches that sum and plays the closing effects when it
 * reaches _CoinsToBeAdded. Without automatic collection, Burst only throws the coins and credits
 * nothing itself.
 */
#include "game/world/CoinExplosion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/TextLabel.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/GlobalDefines.h"
#include "game/world/RewardBurstMotion.h"
#include "game/world/ScreenLayerCurrency.h"
#include "game/world/ScreenLayerPlayerControl.h"
#include "presentation/SoundFacade.h"
#include "services/HapticManager.h"

using TavikEngine::SoundFacade;

namespace {

constexpr float kIconWaitFrac = 0.382f;
constexpr float kIconScale = 0.8f;
constexpr float kFlightStart = 0.92f;
constexpr float kFlightStagger = 0.025f;
constexpr float kFlightRate = 1.382f;

}  // namespace

ISLE_REGISTER_TYPE(CoinExplosion, "CoinExplosion") {
    type.Base<engine::Behaviour>()
        .Field("_coinPrefab", &CoinExplosion::_coinPrefab)
        .Field("_distance", &CoinExplosion::_distance)
        .Field("_jumpPower", &CoinExplosion::_jumpPower)
        .Field("_duration", &CoinExplosion::_duration)
        .Field("_bounces", &CoinExplosion::_bounces)
        .Field("minCoins", &CoinExplosion::minCoins)
        .Field("maxCoins", &CoinExplosion::maxCoins)
        .Field("_coinSprite", &CoinExplosion::_coinSprite)
        .Field("_coinAmountText", &CoinExplosion::_coinAmountText)
        .Field("_playerControlState", &CoinExplosion::_playerControlState)
        .Method("ItemLandSound", &CoinExplosion::ItemLandSound);
}

void CoinExplosion::Burst(double goldValue, int _goldPerCoin, float scale, bool autoCollectCoin, float delay) {
    // Nothing to pay: the burst object removes itself before any state is set.
    if (goldValue <= 0.0) {
        engine::Destroy(&sceneObject());
        return;
    }
    // The coin count comes from dividing by the share, and each arrival credits one share, so a
    // zero or negative share is raised to 1.
    const int share = std::max(1, _goldPerCoin);
    // Credits are whole numbers, so a fraction is dropped: 25.7 becomes 25, although the label
    // shows the value as it was passed in.
    _CoinsToBeAdded = static_cast<int>(std::floor(static_cast<float>(goldValue)));
    _coinsTextLabelValue = share;
    if (_coinAmountText) _coinAmountText->text(GlobalDefines::DoubleToFormattedString(goldValue));
    if (!_coinPrefab) {
        engine::Log::Error("CoinExplosion: no coin template on " + sceneObject().name(), this);
        return;
    }

    const float ringCount = RewardBurstMotion::RingCount(goldValue, share, MAX_COINS);
    _coinCount = RewardBurstMotion::PickupCount(goldValue, share, MAX_COINS);
    _coinsArrived = 0;
    const engine::Vector3 centre = transform().position();
    for (int i = 0; i < _coinCount; ++i) {
        engine::SceneObject* coin = RewardBurstMotion::ThrowOutPickup(*_coinPrefab, centre, i, ringCount,
                                                                      _distance * scale, _jumpPower, _bounces + 1,
                                                                      _duration * 0.5f);
        // Two draws halved centre on half of _duration, which is when the coins end their flight,
        // so the sounds gather around the landing without falling together.
        Invoke("ItemLandSound", _duration * (engine::Random::value() + engine::Random::value()) * 0.5f);
        if (autoCollectCoin && coin != nullptr) StartCoroutine(UIReceiveCoin(coin, i, delay));
    }
    if (autoCollectCoin) StartCoroutine(AddCoinsFeedback());
}

int CoinExplosion::NextCredit() {
    // Counts first, so the last coin sees its own arrival as equal to the total. A value of 20000
    // at share 10 is clamped to 1500 coins worth 15000, and the last one credits 10 + 5000. A
    // value of 25 throws 3 coins; 25 - 30 is negative and counts as 0, so the last coin still
    // brings its 10.
    ++_coinsArrived;
    int credit = _coinsTextLabelValue;
    // Past the clamp the coins are worth less than the value: the last one brings the rest.
    if (_coinsArrived == _coinCount) credit += std::max(0, _CoinsToBeAdded - _coinsTextLabelValue * _coinCount);
    return credit;
}

// Holds the coin as a reference taken by value, because the coin may be destroyed while the
// routine is suspended; it is tested again after the waits before it is used.
engine::Routine CoinExplosion::UIReceiveCoin(engine::Ref<engine::SceneObject> coin, int coinIndex, float delay) {
    auto wait = engine::WaitForSeconds(_duration * kIconWaitFrac);
    co_await wait;
    if (delay > 0.0f) {
        // Waits until the player's collected object is this very coin. A coin that has vanished
        // also ends the wait, so its share isn't held back for good.
        while (coin && Player::GetCollectItemObj() != coin.get()) {
            auto endOfFrame = engine::WaitForEndOfFrame();
            co_await endOfFrame;
        }
        engine::Log::Info("UIReceiveCoin: Delay " + engine::Format::ToString(delay));
        auto collected = engine::WaitForSeconds(delay);
        co_await collected;
    }

    std::optional<engine::Vector3> start;
    // The position has to be read before the coin is destroyed below. A missing coin or HUD leaves
    // one of the two points empty, which skips the flight.
    if (coin) start = RewardBurstMotion::WorldToIconPlane(coin->transform().position());
    ScreenLayerCurrency* hud = ScreenLayerCurrency::_pInstance();
    engine::Transform* gold = hud != nullptr ? hud->GetGoldTransform() : nullptr;
    std::optional<engine::Vector3> end;
    if (gold != nullptr) end = RewardBurstMotion::HudToIconPlane(*gold);
    if (coin) engine::Destroy(coin.get());

    // Without a HUD to fly to the money is still paid, at once.
    if (start && end) {
        engine::Ref<engine::SceneObject> icon = RewardBurstMotion::MakeIcon(_coinSprite, kIconScale, *start);
        // The clock runs down at 1.382 a second, so later coins fly longer and the icons string
        // out: coin 0 starts at 0.92 and takes about 0.67 s, coin 10 starts at 1.17 and takes
        // about 0.85 s.
        float t = static_cast<float>(coinIndex) * kFlightStagger + kFlightStart;
        while (t > 0.0f && icon) {
            t = std::max(0.0f, t - engine::Time::deltaTime() * kFlightRate);
            const float w = RewardBurstMotion::FlightWeight(t);
            // The weight blends the two ends: 1 is the coin's place, 0 the money counter.
            icon->transform().position(*start * w + *end * (1.0f - w));
            auto endOfFrame = engine::WaitForEndOfFrame();
            co_await endOfFrame;
        }
        if (icon) engine::Destroy(icon.get());
    }
    // Stands outside the flight block, so an icon lost on the way still pays. NextCredit advances
    // the arrival count, so it must be called exactly once per coin.
    const int credit = NextCredit();
    _CoinsAdded += credit;
    CurrencyController::AddMoney(credit);
    SoundFacade::TryPlayOneShotSFX("Pickup", &transform());
}

// Checks the sum once a frame and tests for less rather than for equality, because whole shares
// can pass the total: three coins of 10 bring 30 for a value of 25.
engine::Routine CoinExplosion::AddCoinsFeedback() {
    while (_CoinsAdded < _CoinsToBeAdded) {
        auto endOfFrame = engine::WaitForEndOfFrame();
        co_await endOfFrame;
    }
    CurrencyController::CoinAddingComplete();
    SoundFacade::TryPlayOneShotSFX("CashRecieved", &transform());
    TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::MEDIUM_IMPACT);
}

// Burst schedules this method by its name as a string, so a rename must also change that string
// and the registered name.
void CoinExplosion::ItemLandSound() { SoundFacade::TryPlayOneShotSFX("GrassLanded", &transform()); }

void CoinExplosion::DisablePlayerControl() {
    if (ScreenLayerPlayerControl* control = ScreenLayerPlayerControl::_pInstance()) control->_penableMovement = false;
}

void CoinExplosion::RestorePlayerControl() {
    if (ScreenLayerPlayerControl* control = ScreenLayerPlayerControl::_pInstance()) control->_penableMovement = true;
    engine::Destroy(&sceneObject());
}

bool CoinExplosion::IsTransformVisible(const engine::Transform& trans) const {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    const engine::Vector3 point = camera->WorldToViewportPoint(trans.position());
    return point.x > 0.25f && point.x < 0.75f && point.y > 0.0f && point.y < 1.0f && point.z > 0.0f;
}
