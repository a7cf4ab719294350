/*
 * Tests the cheat commands against the static economy in CurrencyController and the store behind
 * SaveDataFacade. The tests of ClearSaveData save again after clearing, since removing the keys is
 * not enough: state still held in memory would be written straight back.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/world/CheatCodes.h"
#include "game/world/CurrencyController.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/WorldTestSupport.h"

using TavikEngine::SaveData::SaveDataFacade;
using CC = CurrencyController;

namespace {

class CheatCodesTest : public worldtest::WorldTest {
protected:
    CheatCodes* codes = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        codes = engine::SceneObject::Create("Cheats")->AddComponent<CheatCodes>();
    }
};

TEST_F(CheatCodesTest, ClearCurrencyTakesMoneyAndSignalsWhenGemsWereNone) {
    LoadEconomy();
    CC::_money = 120;
    int noMoney = 0;
    CC::_OnNoMoney.Add([&] { ++noMoney; });
    codes->ClearCurrency(7);
    EXPECT_DOUBLE_EQ(CC::_money, 0);
    EXPECT_DOUBLE_EQ(CC::_gems, 0);
    codes->ClearCurrency(0);
    // The counter is read once, after both calls, so this fixes the total at one signal and does
    // not tell which call raised it.
    EXPECT_EQ(noMoney, 1);
}

TEST_F(CheatCodesTest, ClearSaveDataLeavesNoOldEconomyToBeWrittenBack) {
    // These are the 100 money and 5 gems that a new game must start with again after the clear.
    AddGameData(100, 5);
    LoadEconomy();
    codes->GiveMoney(900);
    codes->GiveGems(3);
    CC::AddXP(15);
    SaveDataFacade::Save();
    ASSERT_DOUBLE_EQ(SaveDataFacade::GetDouble("skcm", 0), CC::_money);

    codes->ClearSaveData();
    EXPECT_FALSE(SaveDataFacade::HasKey("skcm"));
    EXPECT_DOUBLE_EQ(CC::_money, 100);
    EXPECT_EQ(CC::_starLevel, 1);
    SaveDataFacade::Save();  // the next save writes a new game's economy
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("skcm", 0), 100);
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("skcg", 0), 5);
    EXPECT_EQ(SaveDataFacade::GetInt("sklv", 0), 1);
    // The fallback of -1 differs from the expected 0, so a key that was never written would fail
    // here.
    EXPECT_EQ(SaveDataFacade::GetInt("skxp", -1), 0);
}

}  // namespace

#include "game/characters/Player.h"

namespace {

TEST_F(CheatCodesTest, ClearSaveDataPutsTheCharacterBackAtTheSpawn) {
    engine::SceneObject::Create("Spawn")->transform().position(engine::Vector3(0, 0.1f, -5));
    auto* player = engine::SceneObject::Create("Player")->AddComponent<Player>();
    runtime.StepFrames(2);
    player->transform().position(engine::Vector3(40, 0.1f, 12));
    player->Save();
    codes->ClearSaveData();
    EXPECT_FALSE(SaveDataFacade::HasKey("playerX"));
    // Saving again records where the character stands now, so reading 0 and -5 proves that it was
    // moved and not merely that the keys were erased.
    player->Save();
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerX", 99), 0);
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerZ", 99), -5);
}

}  // namespace
