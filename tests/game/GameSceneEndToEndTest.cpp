// The shipped game scene played headless: a finger drags the character to the nearest tile
// for sale, the tile opens and the money falls by its price; a second run on the same data
// folder finds the tile open, the money and the character where they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Player.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "services/SaveDataFacade.h"

using engine::Vector3;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// A data folder that outlives each run, removed at the end of the test.
struct DataFolder {
    std::string path = (std::filesystem::temp_directory_path() / ("isleclub-e2e-" + std::to_string(::getpid()))).string();
    DataFolder() { std::filesystem::create_directories(path); }
    ~DataFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// Starts the game scene on the store in `folder`.
void StartGame(engine::testing::TestRuntime& runtime, const DataFolder& folder) {
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    ASSERT_TRUE(engine::Prefs::Open(folder.path + "/prefs.db"));
    ASSERT_NE(engine::SceneManager::LoadScene("Game"), nullptr);
    runtime.StepFrames(5, kFrame);
}

// The locked tile whose buy pad is nearest the character.
LevelChunk* NearestTileForSale(const Vector3& from) {
    LevelChunk* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<LevelChunk>& ref : LevelController::_levelChunks) {
        LevelChunk* tile = ref.get();
        if (tile == nullptr || tile->_isUnlocked || !tile->GetUnlockVisible()) continue;
        const float distance = Vector3::Distance(from, tile->_lockedChunk->transform().position());
        if (distance < best) {
            best = distance;
            nearest = tile;
        }
    }
    return nearest;
}

TEST(GameSceneEndToEnd, WalkingToAPadBuysTheTileAndARestartRestoresTileMoneyAndPosition) {
    DataFolder folder;
    Vector3 standing;
    double moneyLeft = 0.0;
    std::string tileName;
    Vector3 tileAt;
    {
        engine::testing::TestRuntime runtime;
        StartGame(runtime, folder);
        ASSERT_NE(Player::GetTransform(), nullptr);
        const Vector3 start = Player::GetTransform()->position();
        LevelChunk* tile = NearestTileForSale(start);
        ASSERT_NE(tile, nullptr) << "the hub has a tile for sale next to the start";
        tileName = tile->sceneObject().name();
        tileAt = tile->transform().position();
        const double price = tile->_costGold;
        const double money = CurrencyController::_money;
        ASSERT_GE(money, price) << "the start money pays for the first ring";

        // The camera looks along +z, so screen right is world x and screen up is world z.
        Vector3 toPad = tile->_lockedChunk->transform().position() - start;
        toPad.y = 0.0f;
        toPad = toPad.normalized();
        const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
        engine::InputInjector::TouchBegin(0, centre);
        runtime.StepFrames(2, kFrame);
        for (int step = 1; step <= 4; ++step) {
            engine::InputInjector::TouchMove(0, {centre.x + toPad.x * 10.0f * step, centre.y + toPad.z * 10.0f * step});
            runtime.StepFrames(1, kFrame);
        }
        for (int i = 0; i < 50 * 20 && !tile->_isUnlocked; ++i) runtime.StepFrames(1, kFrame);
        engine::InputInjector::TouchEnd(0);
        runtime.StepFrames(2, kFrame);

        EXPECT_TRUE(tile->_isUnlocked) << tileName;
        EXPECT_DOUBLE_EQ(CurrencyController::_money, money - price);
        EXPECT_GT(Vector3::Distance(Player::GetTransform()->position(), start), 1.0f) << "the character walked";
        runtime.StepSeconds(3.5, kFrame);  // an autosave with the character standing still
        standing = Player::GetTransform()->position();
        moneyLeft = CurrencyController::_money;
        SaveDataFacade::Save();
        runtime.Quit();
    }
    {
        engine::testing::TestRuntime runtime;
        StartGame(runtime, folder);
        LevelChunk* tile = nullptr;
        for (const engine::Ref<LevelChunk>& ref : LevelController::_levelChunks) {
            if (ref && Vector3::Distance(ref->transform().position(), tileAt) < 0.01f) tile = ref.get();
        }
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->_isUnlocked) << tileName;
        EXPECT_DOUBLE_EQ(CurrencyController::_money, moneyLeft);
        const Vector3 at = Player::GetTransform()->position();
        EXPECT_NEAR(at.x, standing.x, 0.05f);
        EXPECT_NEAR(at.z, standing.z, 0.05f);
    }
}

}  // namespace
