/*
 * Checks a painting match from its intro to its payout in the loaded Game scene, along with the
 * rivals' names and colliders. SetUp loads the scene first, because the OpponentManager and its
 * labels come from it. The tests then call the manager, step time and read the outcome from
 * labels, static flags, the log and the player's money. Splitting the names needs no scene, so
 * that test runs without the fixture.
 */
#include "game/characters/OpponentManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "framework/Extensions.h"
#include "game/characters/ColorChangingMesh.h"
#include "game/characters/Opponent.h"
#include "game/world/CurrencyController.h"
#include "game/world/IslandManager.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "services/SaveDataFacade.h"
#include "tests/support/GameTest.h"

using TavikEngine::SaveData::SaveDataFacade;

namespace {

class OpponentManagerTest : public isletest::GameTest {
protected:
    void SetUp() override {
        LoadScene("Game");
        manager = OpponentManager::_instance.get();
        ASSERT_NE(manager, nullptr);
    }
    engine::TextLabel& Intro() const { return *manager->_matchIntroCountdownText; }
    engine::TextLabel& SecondsLeft() const { return *manager->_countdownText; }
    static std::string ChildText(engine::SceneObject& panel, std::string_view name) {
        engine::Transform* child = Extensions::FindChildDeep(panel.transform(), name);
        // A missing child comes back as a text that no row expects, so the check fails with a
        // readable message. A child that is found must have a TextLabel.
        return child != nullptr ? child->sceneObject().GetComponent<engine::TextLabel>()->text() : "<missing>";
    }
    OpponentManager* manager = nullptr;
};

TEST_F(OpponentManagerTest, TheIntroHoldsVsForTheRivalsThenCountsThreeTwoOnePaint) {
    // Two rivals: a hold of 3.64 s. "VS" is fully visible within about 0.125 s and stays so
    // while the countdown stands still; "3" comes about 0.875 s after the hold ends.
    constexpr double kFrame = 1.0 / 60.0;
    OpponentManager::StartMatchCountdown(4, 2 * 1.82f);
    EXPECT_TRUE(OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS);
    std::vector<std::pair<std::string, double>> shown;
    double fullyVisibleAt = -1.0;
    bool dimmedDuringHold = false;
    // The texts are due at these times: 3 at 0.125 + 3.64 + 0.875 = 4.64 s, then 2, 1 and PAINT!
    // at 5.64, 6.64 and 7.64 s. Running for 9 s leaves over a second for the last one to fade.
    for (int frame = 1; frame <= 60 * 9; ++frame) {
        runtime.StepFrames(1, kFrame);
        const double t = frame * kFrame;
        // Adds an entry when the text changes, with the time of the frame that first showed it, so
        // the list gives both the order and the spacing.
        if (shown.empty() || shown.back().first != Intro().text()) shown.emplace_back(Intro().text(), t);
        if (fullyVisibleAt < 0.0 && Intro().color().a >= 1.0f) fullyVisibleAt = t;
        // The window lies inside the hold, which runs from about 0.125 to 3.765 s, so the fades on
        // either side do not count as dimming.
        if (t > 0.2 && t < 3.7 && Intro().color().a < 1.0f) dimmedDuringHold = true;
    }
    ASSERT_EQ(shown.size(), 5u);
    const char* expected[] = {"VS", "3", "2", "1", "PAINT!"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shown[i].first, expected[i]);
    EXPECT_NEAR(fullyVisibleAt, 0.125, 0.03);
    EXPECT_FALSE(dimmedDuringHold);
    EXPECT_NEAR(shown[1].second, 0.125 + 3.64 + 0.875, 0.06);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_NEAR(shown[i].second - shown[i - 1].second, 1.0, 0.04);
    EXPECT_TRUE(OpponentManager::MATCH_STARTED);
    EXPECT_FALSE(OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS);
    EXPECT_LT(Intro().color().a, 0.05f) << "the last pulse fades out";
}

TEST_F(OpponentManagerTest, TheClockStandsAtTwentyUntilTheTutorialIsDoneThenRunsFromThereToTheResult) {
    OpponentManager::StartMatch();
    Seconds(5.0);
    EXPECT_EQ(SecondsLeft().text(), "20");
    EXPECT_FLOAT_EQ(OpponentManager::GetMatchTime(), 20.0f);
    EXPECT_FALSE(manager->_gameMatchTimer->activeSelf()) << "the clock display is off while it stands";

    SaveDataFacade::SetInt("tutorialComplete", 1);
    // 20 - 14.5 leaves 5.5 s and the label reads 6, so it rounds up. The 0.52 s that follow leave
    // 4.98 s, just after the change to 5.
    Seconds(14.5);
    EXPECT_TRUE(manager->_gameMatchTimer->activeSelf());
    EXPECT_EQ(SecondsLeft().text(), "6");
    EXPECT_FLOAT_EQ(SecondsLeft().color().a, 1.0f) << "19 down to 6 change without blinking";
    Seconds(0.52);  // a frame or two into the "5"
    EXPECT_EQ(SecondsLeft().text(), "5");
    EXPECT_LT(SecondsLeft().color().a, 0.6f) << "5 and below blink";
    EXPECT_FALSE(OpponentManager::PLAYERS_RETURN_TO_HUB);
    // 4.98 - 5.5 runs past zero. The label has to stop at 0, and the match must end by itself.
    Seconds(5.5);
    EXPECT_EQ(SecondsLeft().text(), "0");
    EXPECT_TRUE(OpponentManager::PLAYERS_RETURN_TO_HUB);
    EXPECT_FALSE(OpponentManager::MATCH_STARTED);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "STOP MATCH: PLAYERS_RETURN_TO_HUB:True"));
    for (const auto& opponent : manager->_opponents) EXPECT_TRUE(opponent->_cutSceneActive);
}

TEST_F(OpponentManagerTest, TheResultPaysOneHundredPlusTenPerObjectThePlayerPaintedLast) {
    struct Row {
        int playerObjects;
        int rivalObjects;  // painted, then repainted by a rival: not counted
        bool bonusShown;
        std::string count, cash, total;
        double paid;
    };
    // The last row traced: five crates are listed but three are the player's, so 3 × 10 = 30 on
    // top of the 100 makes 130.
    const Row rows[] = {
        {0, 0, false, "+0", "+0", "+100", 100.0},
        {10, 0, true, "+10", "+100", "+200", 200.0},
        {3, 2, true, "+3", "+30", "+130", 130.0},
    };
    std::vector<ColorChangingMesh*> crates = engine::FindObjectsOfType<ColorChangingMesh>();
    // The largest row uses ten crates, and the indexing below is unchecked.
    ASSERT_GE(crates.size(), 10u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.total);
        // The manager's list would otherwise carry the crates of one row into the next.
        manager->_objsToClearColor.clear();
        for (int i = 0; i < row.playerObjects + row.rivalObjects; ++i) {
            // Colour 0 is the player's and 1 a rival's. The bonus goes by the colour a crate has
            // when the result is shown, so a rival's crate stays in the list but earns nothing.
            crates[static_cast<std::size_t>(i)]->_colorID = i < row.playerObjects ? 0 : 1;
            OpponentManager::AddObjChangedColor(crates[static_cast<std::size_t>(i)]);
            OpponentManager::AddObjChangedColor(crates[static_cast<std::size_t>(i)]);  // kept once
        }
        EXPECT_EQ(manager->_objsToClearColor.size(), static_cast<std::size_t>(row.playerObjects + row.rivalObjects));
        const double before = CurrencyController::_pMoney();
        manager->ShowResult();
        Seconds(5.0);
        engine::SceneObject& panel = ScreenLayerDynamicGroups::_pInstance()->GetElement("PVPWin").second->sceneObject();
        EXPECT_EQ(Extensions::FindChildDeep(panel.transform(), "BonusArea")->sceneObject().activeSelf(), row.bonusShown);
        // With nothing painted the bonus area is hidden, yet its labels must still be found and
        // read +0.
        EXPECT_EQ(ChildText(panel, "bonusCountText"), row.count);
        EXPECT_EQ(ChildText(panel, "bonusCashText"), row.cash);
        EXPECT_EQ(ChildText(panel, "cashText1"), row.total);
        EXPECT_DOUBLE_EQ(CurrencyController::_pMoney() - before, row.paid);
        OpponentManager::EndMatch();
        Seconds(0.5);
    }
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "winnerIndex:0")) << "every result is the player's win";
}

TEST_F(OpponentManagerTest, AResultPanelWithoutBonusAreaIsALoggedSetUpErrorNotACrash) {
    engine::SceneObject& panel = ScreenLayerDynamicGroups::_pInstance()->GetElement("PVPWin").second->sceneObject();
    // The child has to be gone before ShowResult looks for it; an ordinary destroy would wait
    // until the end of the frame.
    engine::DestroyImmediate(&Extensions::FindChildDeep(panel.transform(), "BonusArea")->sceneObject());
    const double before = CurrencyController::_pMoney();
    manager->ShowResult();
    Seconds(5.0);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "ShowResult: the panel PVPWin has no child named BonusArea"));
    EXPECT_DOUBLE_EQ(CurrencyController::_pMoney() - before, 100.0) << "the win is still paid";
}

TEST_F(OpponentManagerTest, AnActiveIslandIndexThatNamesNoIslandIsALoggedErrorAtTheReset) {
    IslandManager::ACTIVE_ISLAND_INDEX = 7;
    OpponentManager::ClearLastIslandforNewMatch();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "ClearLastIslandforNewMatch: the active island index 7 names no island"));
    EXPECT_FALSE(OpponentManager::OPPONENTS_ADDED);
}

TEST_F(OpponentManagerTest, RivalsHiddenAtTheResetNeitherShowNorBlockTheClub) {
    OpponentManager::ClearLastIslandforNewMatch();
    // Without rivals the loop below would check nothing and pass.
    ASSERT_FALSE(manager->_opponents.empty());
    for (const auto& opponent : manager->_opponents) {
        ASSERT_TRUE(opponent);
        // Hiding has to switch off each collider on the rival as well as its looks, and Show has
        // to switch them back on, so both states are checked on the same object.
        for (engine::Collider* collider : opponent->sceneObject().GetComponents<engine::Collider>()) {
            EXPECT_FALSE(collider->enabled()) << opponent->name() << " stands as an invisible wall";
        }
        opponent->Show();
        for (engine::Collider* collider : opponent->sceneObject().GetComponents<engine::Collider>()) {
            EXPECT_TRUE(collider->enabled()) << opponent->name();
        }
    }
}

TEST_F(OpponentManagerTest, RivalsAreLabelledFromTheShuffledNamesAndOutOfRangeIndicesGiveNothing) {
    ASSERT_EQ(manager->_opponents.size(), 2u);
    EXPECT_EQ(OpponentManager::MAX_OPPONENTS, 2);
    for (int i = 0; i < 2; ++i) {
        Opponent* rival = OpponentManager::GetOpponent(i);
        ASSERT_NE(rival, nullptr);
        EXPECT_EQ(rival->_pvpNameText->text(), manager->_listOfnames[static_cast<std::size_t>(i)]);
        // Index 0 belongs to the player, so rival i is player i + 1.
        EXPECT_EQ(rival->_playerIndex, i + 1);
    }
    EXPECT_EQ(OpponentManager::GetOpponent(2), nullptr);
    EXPECT_EQ(OpponentManager::GetOpponent(-1), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "GetOpponent index out of range for _opponents"));

    // Too few names: the rivals past the list get numbered names rather than a bad read.
    manager->_names = "Solo";
    OpponentManager::ClearLastIslandforNewMatch();  // shuffles the names again
    EXPECT_EQ(OpponentManager::GetOpponent(0)->_pvpNameText->text(), "Solo");
    // Solo is the one name in the list, so the shuffle cannot move it. The second rival has player
    // index 2, and the number in its name counts from one, which gives Player 3.
    EXPECT_EQ(OpponentManager::GetOpponent(1)->_pvpNameText->text(), "Player 3");
}

TEST(OpponentManagerNamesTest, LinesSplitAtLineFeedsKeepingCarriageReturnsAndEmptyLines) {
    struct Row {
        std::string text;
        std::vector<std::string> names;
    };
    // A text with n line feeds gives n + 1 names. A line feed at the end therefore adds an empty
    // last name, and an empty text gives one empty name, not an empty list.
    const Row rows[] = {
        {"Kai\nMarlo", {"Kai", "Marlo"}},
        {"Kai\r\nMarlo", {"Kai\r", "Marlo"}},
        {"Kai\n\nMarlo", {"Kai", "", "Marlo"}},
        {"Kai\n", {"Kai", ""}},
        {"", {""}},
    };
    for (const Row& row : rows) EXPECT_EQ(OpponentManager::SplitNames(row.text), row.names);
}

}  // namespace
