// The shipped game scene played headless: the hub helicopter, invoked from code, flies the
// character to the paint island; the match runs its intro and clock to the result, the win
// pays 100 coins plus 10 for each object the player painted last, and the way back resets
// the island.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "framework/Extensions.h"
#include "game/characters/ColorChangingMesh.h"
#include "game/characters/Opponent.h"
#include "game/characters/OpponentManager.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/Helicopter.h"
#include "game/world/HelicopterManager.h"
#include "game/world/Island.h"
#include "game/world/IslandManager.h"
#include "game/world/LevelChunk.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "services/SaveDataFacade.h"
#include "tests/support/GameTest.h"

using engine::Vector3;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

class HelicopterTripTest : public isletest::GameTest {
protected:
    struct Flags {
        bool added, countdown, started, returning, finished;
        bool operator==(const Flags&) const = default;
    };
    static Flags Now() {
        return {OpponentManager::OPPONENTS_ADDED, OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS, OpponentManager::MATCH_STARTED,
                OpponentManager::PLAYERS_RETURN_TO_HUB, OpponentManager::WIN_SEQUENCE_FINISHED};
    }
    // Frames until `done` holds, at most `limit` seconds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        for (double t = 0.0; t < limit; t += 1.0 / 60.0) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static std::vector<ColorChangingMesh*> Paintables() {
        std::vector<ColorChangingMesh*> result = engine::FindObjectsOfType<ColorChangingMesh>();
        std::sort(result.begin(), result.end(),
                  [](auto* a, auto* b) { return a->sceneObject().name() < b->sceneObject().name(); });
        return result;
    }
};

TEST_F(HelicopterTripTest, FliesTheCharacterToTheIslandPlaysTheMatchPaysTheWinAndResetsOnTheWayBack) {
    LoadScene("Game");
    SaveDataFacade::SetInt("tutorialComplete", 1);  // the clock runs and the landing takes the safe area
    // The pad stands on the first tile east of the club; opening it brings out the helicopter.
    Find("Hub/Tiles/Tile_1_0")->GetComponent<LevelChunk>()->Unlock();
    Seconds(3.0);

    Helicopter* heli = HelicopterManager::GetHelicopterFromHub(0);
    ASSERT_NE(heli, nullptr) << "the start tile's pad spawned the hub helicopter";
    Player* player = Player::_instance.get();
    ASSERT_NE(player, nullptr);
    Island* island = IslandManager::GetIsland(0);
    ASSERT_NE(island, nullptr);
    const Vector3 pad = heli->transform().position();
    EXPECT_EQ(Now(), (Flags{false, false, false, false, false}));

    heli->BoardHeli(player);
    heli->StartTakeOff();
    EXPECT_TRUE(OpponentManager::WIN_SEQUENCE_FINISHED) << "boarding for the island lets the trip fly through";
    ASSERT_TRUE(RunUntil([&] { return heli->GetFlightState() == Helicopter::FlightState::LANDING; }, 30.0)) << "arrives";
    EXPECT_TRUE(OpponentManager::OPPONENTS_ADDED);
    EXPECT_TRUE(OpponentManager::MATCH_COUNTDOWN_IN_PROGRESS);
    ASSERT_TRUE(RunUntil([&] { return heli->GetFlightState() == Helicopter::FlightState::IDLE; }, 5.0)) << "lands";

    const Vector3 islandCentre = island->transform().position();
    const Vector3 standing = player->transform().position();
    EXPECT_LT(std::abs(standing.x - islandCentre.x), 12.0f) << standing.ToString();
    EXPECT_LT(std::abs(standing.z - islandCentre.z), 15.0f) << standing.ToString();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "ADD OPPONENT(S) 2"));
    const auto barShown = [](int index) {
        engine::SceneObject* bar = Find("GameHUD/Canvas/Currency/PaintBars/PaintBar" + std::to_string(index));
        return bar != nullptr && bar->activeSelf();
    };
    EXPECT_TRUE(barShown(0) && barShown(1) && barShown(2)) << "the player's bar and one per rival";
    EXPECT_FALSE(barShown(3));

    // The intro holds "VS" for 2 x 1.82 s, then counts down; the match starts after it.
    ASSERT_TRUE(RunUntil([] { return OpponentManager::MATCH_STARTED; }, 10.0));
    EXPECT_EQ(Now(), (Flags{true, false, true, false, true}));

    // The character walks through four crates; standing in each for a physics step paints it.
    const std::vector<ColorChangingMesh*> crates = Paintables();
    ASSERT_EQ(crates.size(), 10u);
    for (int i = 0; i < 4; ++i) {
        player->Warp(crates[static_cast<std::size_t>(i)]->transform().position() + Vector3{0.0f, 0.1f, 0.0f});
        Frames(3);
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(crates[static_cast<std::size_t>(i)]->_colorID, 0) << crates[static_cast<std::size_t>(i)]->sceneObject().name();
    EXPECT_EQ(crates[5]->_colorID, -1);

    const double moneyBefore = CurrencyController::_pMoney();
    ASSERT_TRUE(RunUntil([] { return OpponentManager::PLAYERS_RETURN_TO_HUB; }, 25.0)) << "the clock ran out";
    EXPECT_EQ(Now(), (Flags{true, false, false, true, false}));
    EXPECT_GT(player->transform().position().x, islandCentre.x - 12.0f) << "still on the island: no fall-back to the hub";
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "PVP WIN CoinExplode 140"));
    Seconds(5.0);
    EXPECT_DOUBLE_EQ(CurrencyController::_pMoney() - moneyBefore, 140.0) << "100 + 10 x 4 painted";

    auto [found, button] = ScreenLayerDynamicGroups::_pInstance()->GetButton("ContinueWinButton");
    ASSERT_TRUE(found);
    button->Press();
    Frames(1);
    EXPECT_EQ(Now(), (Flags{true, false, false, true, true}));

    // The character boards again and rides back; at the hub the island is reset.
    heli->BoardHeli(player);
    heli->StartTakeOff();
    ASSERT_TRUE(RunUntil([&] { return heli->GetFlightState() == Helicopter::FlightState::LANDING; }, 30.0));
    EXPECT_EQ(Now(), (Flags{false, false, false, true, false}));
    ASSERT_TRUE(RunUntil([&] { return heli->GetFlightState() == Helicopter::FlightState::IDLE; }, 5.0));
    EXPECT_LT((Vector3{heli->transform().position().x, 0, heli->transform().position().z} - Vector3{pad.x, 0, pad.z}).magnitude(), 1.0f);
    for (ColorChangingMesh* crate : crates) EXPECT_EQ(crate->_colorID, -1);
    EXPECT_FALSE(barShown(0) || barShown(1) || barShown(2));
    EXPECT_LT((player->transform().position() - pad).magnitude(), 6.0f) << "set down beside the pad";
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "activeIsland:PaintIsland"));
}

}  // namespace
