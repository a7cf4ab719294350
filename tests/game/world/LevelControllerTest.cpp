/*
 * Checks how the hub's tiles settle once LevelController starts: which are open, which show a pad
 * or are hidden, where walls and ground corners stand and how high the floor lies. The fixture
 * tests lay out tiny grids with MakeTile, Wake each tile and then call StartController, in that
 * order. The shipped-hub tests boot the real scenes in a runtime of their own, read the same
 * static tile list, pay tiles open and reload the scene.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/Tutorial.h"
#include "game/world/LevelController.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/TileTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"

using TavikEngine::SaveData::SaveDataFacade;
using worldtest::MakeTile;
using worldtest::StartController;
using worldtest::Wake;

namespace {

class LevelControllerTest : public worldtest::WorldTest {};

TEST_F(LevelControllerTest, NeighboursAreNorthEastSouthWestOnTheGrid) {
    auto centre = MakeTile("Centre", 0, 0, 0);
    auto east = MakeTile("East", 1, 0, 10);
    auto south = MakeTile("South", 0, -1, 10);
    for (auto* t : {&centre, &east, &south}) Wake(*t);
    StartController();
    // Slots run north, east, south, west, with +z as north and null where no tile stands. Centre
    // has tiles at (1, 0) and (0, -1), so slots 1 and 2 are filled.
    const std::array<LevelChunk*, 4> n = LevelController::GetNeighbours(centre.chunk);
    EXPECT_EQ(n[0], nullptr);
    EXPECT_EQ(n[1], east.chunk);
    EXPECT_EQ(n[2], south.chunk);
    EXPECT_EQ(n[3], nullptr);
    EXPECT_EQ(LevelController::GetNeighbours(east.chunk)[3], centre.chunk);
}

TEST_F(LevelControllerTest, ThreePassesMakeTheResultIndependentOfTheOrderFound) {
    // Slave found before its paid master; dependant found before its unpaid dependency.
    auto slave = MakeTile("Slave", 1, 0, 30);
    auto dependant = MakeTile("Dependant", 0, 1, 30);
    auto master = MakeTile("Master", 2, 0, 30);
    auto dependency = MakeTile("Dependency", 0, 2, 30);
    auto start = MakeTile("Start", 0, 0, 0);
    slave.chunk->_masterLevelChunk = master.chunk;
    dependant.chunk->_dependancyLevelChunk = dependency.chunk;
    // A stored remaining cost of 0 counts as paid and wins over the 30 given to MakeTile. It is
    // stored before any tile wakes.
    SaveDataFacade::SetDouble("chunk_29-0", 0);  // the master is paid
    for (auto* t : {&slave, &dependant, &master, &dependency, &start}) Wake(*t);
    StartController();
    EXPECT_TRUE(master.chunk->_isUnlocked);
    EXPECT_TRUE(slave.chunk->_isUnlocked);
    EXPECT_FALSE(slave.pad->activeSelf());
    EXPECT_FALSE(dependant.pad->activeSelf());
    // Dependency touches no open tile, since its neighbour Dependant is still locked, so the tile
    // may be hidden as a whole. Either a visible pad or a hidden tile is accepted.
    EXPECT_TRUE(dependency.pad->activeInHierarchy() || !dependency.chunk->sceneObject().activeSelf());
}

// Walls use the same slots as GetNeighbours. Far is at (1, 2) with nothing at (1, 1), so it has no
// neighbour at all and its whole object is switched off.
TEST_F(LevelControllerTest, WallsStandOnLockedOrOpenSidesAndLockedTilesShowOnlyBesideUnlockedOnes) {
    // A row: unlocked, locked, unlocked; a locked tile two steps north of all of them.
    auto west = MakeTile("West", 0, 0, 0);
    auto middle = MakeTile("Middle", 1, 0, 50);
    auto east = MakeTile("East", 2, 0, 0);
    auto far = MakeTile("Far", 1, 2, 50);
    for (auto* t : {&west, &middle, &east, &far}) Wake(*t);
    StartController();

    EXPECT_TRUE(middle.chunk->sceneObject().activeSelf());
    EXPECT_FALSE(middle.walls[1]->activeSelf());  // east: unlocked
    EXPECT_FALSE(middle.walls[3]->activeSelf());  // west: unlocked
    EXPECT_TRUE(middle.walls[0]->activeSelf());   // north: nothing
    EXPECT_TRUE(west.walls[1]->activeSelf());     // east of West is locked
    EXPECT_TRUE(west.walls[3]->activeSelf());     // open edge
    EXPECT_FALSE(far.chunk->sceneObject().activeSelf());
    EXPECT_TRUE(middle.chunk->GetUnlockVisible());
    EXPECT_FALSE(far.chunk->GetUnlockVisible());
}

TEST_F(LevelControllerTest, FloorHeightTakesTheHighestNeighbouringGroundAndNeverFalls) {
    auto low = MakeTile("Low", 0, 0, 0, 0.1f);
    auto high = MakeTile("High", 1, 0, 0, 0.3f);
    Wake(low);
    Wake(high);
    StartController();
    EXPECT_FLOAT_EQ(LevelController::LEVEL_FLOOR_HEIGHT, 0.3f);

    // With High lowered to 0.05 the highest ground left is 0.1, yet the update keeps 0.3: the
    // height can rise but not drop.
    high.chunk->_floorHeight = 0.05f;
    LevelController::UpdateAllChunkBounds();
    EXPECT_FLOAT_EQ(LevelController::LEVEL_FLOOR_HEIGHT, 0.3f);
}

TEST_F(LevelControllerTest, FloorHeightStaysAtItsStartBelowIt) {
    auto a = MakeTile("A", 0, 0, 0, 0.01f);
    auto b = MakeTile("B", 1, 0, 0, 0.02f);
    Wake(a);
    Wake(b);
    StartController();
    // Grounds of 0.01 and 0.02 lie below the starting 0.08. The height is static, so the test must
    // begin from 0.08 and not from a value another test raised.
    EXPECT_FLOAT_EQ(LevelController::LEVEL_FLOOR_HEIGHT, 0.08f);
}

TEST_F(LevelControllerTest, RandomTilesComeFromTheList) {
    EXPECT_EQ(LevelController::GetRandomUnlockedChunk(), nullptr);
    EXPECT_EQ(LevelController::GetRandomChunk(), nullptr);
    auto locked = MakeTile("Locked", 0, 0, 10);
    Wake(locked);
    StartController();
    // With one tile in the list the draw has a single possible outcome. The tile still costs 10
    // and is returned all the same.
    EXPECT_EQ(LevelController::GetRandomUnlockedChunk(), locked.chunk);
}

}  // namespace

namespace {

// Starts the way the program does: Boot's start-up queue loads the game scene.
void BootIntoGame(engine::testing::TestRuntime& runtime) {
    // An ASSERT macro returns from the function it stands in, so this helper must return void, and
    // a failure here ends the helper but not the calling test.
    ASSERT_NE(engine::SceneManager::LoadScene("Boot"), nullptr);
    // The limit of 30 frames turns a start-up that never reaches the game scene into a failed
    // check instead of an endless loop.
    for (int frame = 0; frame < 30 && engine::SceneManager::GetActiveScene()->name() != "Game"; ++frame) {
        runtime.StepFrames(1);
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Game");
    runtime.StepFrames(5);
}

TEST(LevelControllerShippedHub, StartsWithTheCentreOpenAndTheFirstRingForSale) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    BootIntoGame(runtime);
    ASSERT_EQ(LevelController::_levelChunks.size(), 81u);
    // Tiles sit 15 world units apart, so at(1, 0) looks for x 15 and z 0. An empty cell gives
    // null.
    auto at = [](int gx, int gz) -> LevelChunk* {
        for (const auto& chunk : LevelController::_levelChunks) {
            if (chunk->_xPos == 15 * gx && chunk->_zPos == 15 * gz) return chunk.get();
        }
        return nullptr;
    };
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_TRUE(at(0, 0)->_isUnlocked);
    EXPECT_TRUE(at(1, 0)->GetUnlockVisible());
    ASSERT_TRUE(at(1, 0)->_lockedChunk && at(1, 0)->_lockedChunk->_costText);
    EXPECT_EQ(at(1, 0)->_lockedChunk->_costText->text(), "25");
    EXPECT_DOUBLE_EQ(at(1, 1)->_cost, 25);
    EXPECT_DOUBLE_EQ(at(2, 0)->_cost, 60);
    EXPECT_FALSE(at(2, 0)->sceneObject().activeSelf());  // no open neighbour yet
    EXPECT_FALSE(at(1, 2)->GetUnlockVisible());          // a slave shows no pad
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 200);
    EXPECT_TRUE(Tutorial::COMPLETE);

    // The character's buy ray, from chest height near the north wall, meets the next tile's
    // trigger on layer 6 through the wall.
    engine::RaycastHit hit;
    // The mask leaves only layer 6, so a wall on another layer can't stop the ray, and Collide
    // lets it report triggers. From z 6 it reaches z 11, past the border at 7.5 halfway between
    // the tiles at z 0 and z 15.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Vector3(0, 1.1f, 6.0f), engine::Vector3(0, 0, 1), hit, 5.0f, 1 << 6,
                                         engine::QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->sceneObject().GetComponent<LevelChunk>(), at(0, 1));
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

}  // namespace

namespace {

TEST(LevelControllerShippedHub, PaidTilesAndMoneyComeBackWhenTheHubLoadsAgain) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    BootIntoGame(runtime);
    auto at = [](int gx, int gz) -> LevelChunk* {
        for (const auto& chunk : LevelController::_levelChunks) {
            if (chunk && chunk->_xPos == 15 * gx && chunk->_zPos == 15 * gz) return chunk.get();
        }
        return nullptr;
    };
    // Pay off the east tile and part of the north one, one payment per fixed step.
    for (int i = 0; i < 40; ++i) {
        // The target is chosen anew each round. At one coin a payment the east tile takes 25 of
        // the 40 and the north one gets the other 15, which leaves it part paid.
        LevelChunk* tile = at(1, 0)->_isUnlocked ? at(0, 1) : at(1, 0);
        tile->Buy(1.0f);
        runtime.StepFrames(3);
    }
    ASSERT_TRUE(at(1, 0)->_isUnlocked);
    const double northLeft = at(0, 1)->_cost;
    EXPECT_GT(northLeft, 0);
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 200 - 40);
    // Saved before the reload, so the second load has stored costs and money to come back from.
    TavikEngine::SaveData::SaveDataFacade::Save();

    ASSERT_NE(engine::SceneManager::LoadScene("Game"), nullptr);
    runtime.StepFrames(5);
    EXPECT_TRUE(at(1, 0)->_isUnlocked);
    EXPECT_DOUBLE_EQ(at(0, 1)->_cost, northLeft);
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 160);
    EXPECT_TRUE(at(2, 0)->sceneObject().activeSelf());  // now beside an open tile
}

}  // namespace

#include "game/world/GroundManager.h"

namespace {

TEST_F(LevelControllerTest, GroundCornersShowWhereBothSidesAreClosed) {
    auto centre = MakeTile("Centre", 0, 0, 0);
    auto north = MakeTile("North", 0, 1, 0);
    Wake(centre);
    Wake(north);
    StartController();
    auto* ground = engine::SceneObject::Create("GroundPieces")->AddComponent<GroundManager>();
    engine::SceneObject* pieces[8];
    for (int i = 0; i < 8; ++i) pieces[i] = engine::SceneObject::Create("Piece" + std::to_string(i));
    ground->_northEastCorner = pieces[0];
    ground->_northEastFull = pieces[1];
    ground->_southWestCorner = pieces[2];
    ground->_southWestFull = pieces[3];
    // North is open, so the north-east pair shows its full piece even though east is empty. South
    // and west are both missing, so there the corner piece replaces the full one.
    ground->UpdatePerimeter(LevelController::GetNeighbours(centre.chunk));
    EXPECT_FALSE(pieces[0]->activeSelf());  // north is open
    EXPECT_TRUE(pieces[1]->activeSelf());
    EXPECT_TRUE(pieces[2]->activeSelf());   // south and west are missing
    EXPECT_FALSE(pieces[3]->activeSelf());
}

}  // namespace

#include "engine/core/Transform.h"
#include "game/characters/Player.h"

namespace {

TEST(LevelControllerShippedHub, TheCharacterFacingAPadPaysTheTileOpen) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    BootIntoGame(runtime);
    ASSERT_NE(Player::_instance.get(), nullptr);
    Player::_instance->Warp(engine::Vector3(0, 0.1f, 5.5f));
    Player::_instance->transform().rotation(engine::Quaternion::identity());  // facing north
    LevelChunk* north = nullptr;
    for (const auto& chunk : LevelController::_levelChunks) {
        if (chunk->_xPos == 0 && chunk->_zPos == 15) north = chunk.get();
    }
    ASSERT_NE(north, nullptr);
    // Nothing here calls Buy: the character has to find the tile ahead and pay the whole 25 by
    // itself within these three seconds.
    runtime.StepSeconds(3.0);
    EXPECT_TRUE(north->_isUnlocked);
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 200 - 25);
}

}  // namespace
