/*
 * Plays coin bursts from the throw to the payout and checks coins, money and the report of the
 * end. Burst splits a value into coins that each carry a share, and a coin adds its share to the
 * money when it is collected, not when it is thrown. The fixture listens to CurrencyController to
 * count the reported ends and record the money after each change. SetUp points the
 * application-wide data path at the test data, where AddBurst finds its coin template, and
 * TearDown sets it back.
 */
#include "game/world/CoinExplosion.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"

namespace {

class CoinExplosionTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/game");
        CurrencyController::_OnFinishedAddingMoney.Add([this] { ++_ends; });
        CurrencyController::_OnCurrencyValueChanged.Add([this] { _moneySteps.push_back(CurrencyController::_pMoney()); });
    }
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    CoinExplosion* AddBurst() {
        engine::SceneObject* object = engine::SceneObject::Create("CoinExplosion");
        object->transform().position({0.0f, 1.0f, 0.0f});
        auto* burst = object->AddComponent<CoinExplosion>();
        burst->_coinPrefab = engine::Resources::LoadTemplate("Templates/BurstCoin");
        EXPECT_TRUE(burst->_coinPrefab) << "test coin template missing";
        return burst;
    }

    // Counts by tag across the whole scene, so coins of several bursts would add up.
    static int CountCoins() { return static_cast<int>(engine::SceneObject::FindGameObjectsWithTag("PickupItem").size()); }

    int _ends = 0;
    std::vector<double> _moneySteps;
};

TEST_F(CoinExplosionTest, FifteenInSharesOfTwoThrowsEightCoinsPaysSixteenAndReportsTheEndOnce) {
    const double before = CurrencyController::_pMoney();
    CoinExplosion* burst = AddBurst();
    // 15 in shares of 2 is 7.5, rounded up to 8 coins. Each pays a full share, so 16 is paid out
    // although _CoinsToBeAdded stays at 15.
    burst->Burst(15.0, 2, 1.382f, true, 0.0f);
    runtime.StepFrames(1);
    EXPECT_EQ(CountCoins(), 8);
    EXPECT_EQ(burst->_CoinsToBeAdded, 15);

    runtime.StepSeconds(3.0);
    EXPECT_EQ(CurrencyController::_pMoney() - before, 16.0);
    ASSERT_EQ(_moneySteps.size(), 8u);
    // Seven equal steps of 2 between eight records leave 2 for the first coin as well, given the
    // total of 16 checked above.
    for (std::size_t i = 1; i < _moneySteps.size(); ++i) EXPECT_EQ(_moneySteps[i] - _moneySteps[i - 1], 2.0);
    EXPECT_EQ(_ends, 1);
    EXPECT_EQ(CountCoins(), 0) << "every coin is gone once its icon started";
}

TEST_F(CoinExplosionTest, CoinsOfADelayedBurstWaitForTheCharacterToCollectThem) {
    engine::SceneObject* character = engine::SceneObject::Create("Player");
    character->AddComponent<Player>();
    CoinExplosion* burst = AddBurst();
    // 4 in shares of 2 gives two coins. The last argument is the collect delay of 0.684 s, which
    // falls between the checks at 0.5 s and 1.0 s after the collection.
    burst->Burst(4.0, 2, 1.0f, true, 0.684f);
    runtime.StepSeconds(3.0);
    EXPECT_EQ(burst->_CoinsAdded, 0);
    EXPECT_EQ(CountCoins(), 2);

    Player::CollectItemFX(engine::SceneObject::FindGameObjectsWithTag("PickupItem").front());
    runtime.StepSeconds(0.5);
    EXPECT_EQ(burst->_CoinsAdded, 0) << "the collect delay has not passed";
    runtime.StepSeconds(0.5);
    EXPECT_EQ(burst->_CoinsAdded, 2);
    // Only one of the two coins was collected, so 2 of 4 are paid and the end must not be reported
    // yet.
    EXPECT_EQ(_ends, 0);
}

TEST_F(CoinExplosionTest, SmallAndEmptyValues) {
    // Below one share: one coin, the end is reported before it flies, and it still pays its share.
    CoinExplosion* half = AddBurst();
    half->Burst(0.5, 2);
    runtime.StepFrames(2);
    EXPECT_EQ(_ends, 1);
    EXPECT_EQ(half->_CoinsAdded, 0);
    runtime.StepSeconds(3.0);
    EXPECT_EQ(half->_CoinsAdded, 2);

    // Nothing to pay: the burst object goes, silently.
    engine::Log::StartCapture();
    CoinExplosion* none = AddBurst();
    // The reference turns empty when the object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::SceneObject> object = &none->sceneObject();
    none->Burst(0.0, 2);
    runtime.StepFrames(1);
    EXPECT_FALSE(object);
    EXPECT_EQ(_ends, 1);
}

TEST_F(CoinExplosionTest, ABurstPastTheCoinClampPaysItsWholeValueAndReportsTheEndAfterTheLastCoin) {
    const double before = CurrencyController::_pMoney();
    CoinExplosion* burst = AddBurst();
    // 3001 in shares of 2 would need 1501 coins, but the number stops at 1500. Equal shares would
    // then pay only 3000, so the odd unit has to be paid on top.
    burst->Burst(3001.0, 2, 1.0f, true, 0.0f);
    runtime.StepFrames(1);
    EXPECT_EQ(CountCoins(), 1500);
    runtime.StepSeconds(45.0);
    EXPECT_EQ(CurrencyController::_pMoney() - before, 3001.0);
    EXPECT_EQ(burst->_CoinsAdded, 3001);
    EXPECT_EQ(_ends, 1);
}

}  // namespace
