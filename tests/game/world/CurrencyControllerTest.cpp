/*
 * Checks how the economy's static state is loaded, changed and stored. Most cases fill it through
 * LoadEconomy, act through the static methods, then compare the fields, the recorded event names
 * and the save store. The level table ties the cases together: a level's crowd size and money
 * reward come from the row with index level minus one, while its "XP required" comes from one row
 * further on. The final case builds its own runtime, because it needs a data folder without that
 * table.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/world/CurrencyController.h"
#include "game/world/Tutorial.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/WorldTestSupport.h"

using TavikEngine::SaveData::SaveDataFacade;
using CC = CurrencyController;

namespace {

class CurrencyControllerTest : public worldtest::WorldTest {
protected:
    std::vector<std::string> events;

    // Gives the static events listeners that append a short name, so a test can compare the order
    // as well as the number of events. The tests call it after LoadEconomy, which keeps anything
    // raised by the load out of the list.
    void Record() {
        auto on = [this](engine::Event<>& e, const char* name) { e.Add([this, name] { events.emplace_back(name); }); };
        on(CC::_OnCurrencyValueChanged, "currency");
        on(CC::_OnStarLevelChanged, "star");
        on(CC::_OnCurrentProgressChanged, "progress");
        on(CC::_OnCurrentMoblingChanged, "mobling");
        on(CC::_OnMoblingCap, "mobcap");
        on(CC::_OnMoblingCapChanged, "mobcapchanged");
        on(CC::_OnNoMoney, "nomoney");
        on(CC::_OnLevelUp, "levelup");
    }
};

TEST_F(CurrencyControllerTest, FirstRunTakesTheTuningDefaultsAndTheLoadedLevelsLimits) {
    AddGameData(100, 5);
    LoadEconomy();
    EXPECT_DOUBLE_EQ(CC::_money, 100);
    EXPECT_DOUBLE_EQ(CC::_gems, 5);
    EXPECT_EQ(CC::_starLevel, 1);
    EXPECT_EQ(CC::_currentXPProgress, 0);
    EXPECT_EQ(CC::_nextXPProgress, 10);  // "XP required" of row 1
    EXPECT_EQ(CC::_capMobling, 4);       // crowd size of row 0
}

TEST_F(CurrencyControllerTest, WithoutTuningAssetStartsWithNothingAndStoredValuesWin) {
    LoadEconomy();
    EXPECT_DOUBLE_EQ(CC::_money, 0);
    EXPECT_DOUBLE_EQ(CC::_gems, 0);

    // 16777217.5 lies above 2^24, where a float can no longer hold the half or even the odd whole
    // number, so an exact match shows that money stays a double through the store and the load.
    SaveDataFacade::SetDouble("skcm", 16777217.5);
    SaveDataFacade::SetInt("sklv", 3);
    SaveDataFacade::SetInt("skxp", 7);
    LoadEconomy();
    EXPECT_DOUBLE_EQ(CC::_money, 16777217.5);
    EXPECT_EQ(CC::_starLevel, 3);
    EXPECT_EQ(CC::_currentXPProgress, 7);
    EXPECT_EQ(CC::_nextXPProgress, 30);
    EXPECT_EQ(CC::_capMobling, 6);
}

TEST_F(CurrencyControllerTest, AddXPClimbsTwoLevelsPayingTheirRewardsWithEventsInOrder) {
    AddGameData(100, 0);
    LoadEconomy();
    Record();
    // Level 1 asks for 10 and level 2 for 20, so 35 XP goes 35 - 10 = 25, then 25 - 20 = 5, which
    // is short of level 3's 30. The levels left behind pay 50 and 75.
    CC::AddXP(35);
    EXPECT_EQ(CC::_starLevel, 3);
    EXPECT_EQ(CC::_currentXPProgress, 5);
    EXPECT_DOUBLE_EQ(CC::_money, 100 + 50 + 75);
    EXPECT_EQ(CC::_capMobling, 6);
    EXPECT_EQ(CC::_nextXPProgress, 30);
    EXPECT_TRUE(Tutorial::ADD_XP_EVENT);
    // The four level-up events repeat as a block for each level climbed; the crowd and progress
    // events follow once the climb is over.
    const std::vector<std::string> expected = {"currency", "star", "mobcapchanged", "levelup",
                                               "currency", "star", "mobcapchanged", "levelup",
                                               "mobling",  "progress", "progress"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(SaveDataFacade::GetInt("sklv", 0), 3);  // written at each level-up
}

TEST_F(CurrencyControllerTest, AtTheTopLevelExperienceOnlyGrows) {
    SaveDataFacade::SetInt("sklv", 4);
    LoadEconomy();
    // Read before adding XP, so the later comparison shows that the top level keeps its
    // requirement, whatever its value is.
    const int requirement = CC::_nextXPProgress;
    CC::AddXP(50);
    EXPECT_EQ(CC::_starLevel, 4);
    EXPECT_EQ(CC::_currentXPProgress, 50);
    EXPECT_DOUBLE_EQ(CC::_money, 0);
    EXPECT_EQ(CC::_nextXPProgress, requirement);
    EXPECT_FALSE(CC::LevelUp());
}

TEST_F(CurrencyControllerTest, RowsThatAskForNoExperienceClimbToTheTopInOneCall) {
    LoadEconomy();
    // Replaced after the load, which would otherwise fill the table from the asset. With zero
    // requirements the climb has to stop at the last row: levels 1 to 3 pay 10 + 20 + 30, and the
    // 40 of row 4 stays unpaid.
    CC::_levelData = CSVReader::ReadText(
        "Lvl,XP required,Mobling crowd size,Money reward\n1,0,1,10\n2,0,2,20\n3,0,3,30\n4,0,4,40\n");
    CC::AddXP(1);
    EXPECT_EQ(CC::_starLevel, 4);
    EXPECT_DOUBLE_EQ(CC::_money, 10 + 20 + 30);
}

TEST_F(CurrencyControllerTest, MoneyGemsAndExperienceReachTheStoreOnlyInThePreSaveEvent) {
    AddGameData(100, 5);
    LoadEconomy();
    CC::AddMoney(20);
    CC::AddGems(1);
    CC::AddXP(3);
    EXPECT_FALSE(SaveDataFacade::HasKey("skcm"));
    EXPECT_FALSE(SaveDataFacade::HasKey("skcg"));
    EXPECT_FALSE(SaveDataFacade::HasKey("skxp"));
    // Save raises the pre-save event in which the running values are written: 100 + 20 money, 5 +
    // 1 gems and 3 XP.
    SaveDataFacade::Save();
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("skcm", 0), 120);
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("skcg", 0), 6);
    EXPECT_EQ(SaveDataFacade::GetInt("skxp", 0), 3);
    EXPECT_EQ(SaveDataFacade::GetInt("sklv", 0), 1);
}

TEST_F(CurrencyControllerTest, DeductingNothingSignalsNoMoneyAndChangesNothing) {
    AddGameData(10, 0);
    LoadEconomy();
    Record();
    // Zero and negative amounts take the same path as a lack of money: one event each and no
    // change, so a negative deduction can't add money.
    CC::DeductMoney(0);
    CC::DeductMoney(-5);
    EXPECT_DOUBLE_EQ(CC::_money, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"nomoney", "nomoney"}));
    CC::DeductMoney(4);
    EXPECT_DOUBLE_EQ(CC::_money, 6);
}

TEST_F(CurrencyControllerTest, CrowdCounterHonoursItsCapAndNeverGoesNegative) {
    LoadEconomy();
    CC::SetMoblingCapLevel(2);
    CC::_currentMobling = 2;
    Record();
    // The refused add returns false and raises the cap event alone, yet the counter still goes
    // from 2 to 3.
    EXPECT_FALSE(CC::AddMobling());
    EXPECT_EQ(CC::_currentMobling, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"mobcap"}));

    events.clear();
    CC::_currentMobling = 0;
    CC::RemoveMobling();
    EXPECT_EQ(CC::_currentMobling, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(CurrencyControllerTest, LevelLookupsOutsideTheTableAnswerZero) {
    LoadEconomy();
    EXPECT_EQ(CC::GetXPForLevel(4), 0);
    EXPECT_EQ(CC::GetStickMenCapForLevel(0), 0);
    EXPECT_EQ(CC::GetCashRewardAmountForLevel(5), 0);
    EXPECT_EQ(CC::GetCashRewardAmountForLevel(2), 75);
}

}  // namespace

namespace {

TEST(CurrencyControllerMissingTable, LoadsWithoutLevelsAndSaysWhichTableIsMissing) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_TEST_DATA_DIR "/presentation");  // no CSV/xpLevels here
    auto* object = engine::SceneObject::Create("Economy");
    object->AddComponent<worldtest::LoadableCurrency>()->startInitialising();
    EXPECT_TRUE(CC::_levelData.empty());
    EXPECT_EQ(CC::_starLevel, 1);
    EXPECT_FALSE(CC::LevelUp());
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[CSVReader] Read: Missing text resource CSV/xpLevels"));
    // The data path is static and outlives this runtime, so it is put back for later tests. The
    // checks above are EXPECTs, which let the body run on to this line after a failure.
    engine::Application::dataPath(ISLE_ASSETS_DIR);
}

}  // namespace
