/*
 * Runs the character in small hand-built scenes and checks walking, saving, falling, state
 * changes, pickups, tile buying, helicopters, navigation and guest interests. A test typically
 * creates a runtime, adds a floor and a character, steps frames at a fixed rate, then reads fields
 * or captured log lines. Much of the input goes through static methods that act on the one
 * registered instance, so a character has to exist before the stick or a tile entry has an effect.
 * Tile tests extend the basic fixture with two tiles, money and a finished tutorial.
 */
#include "game/characters/Player.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/CameraManager.h"
#include "game/characters/InterestItemData.h"
#include "game/characters/MatchArea.h"
#include "game/characters/MovementAI.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/core/Application.h"
#include "game/world/CurrencyController.h"
#include "game/world/Helicopter.h"
#include "game/world/LevelChunk.h"
#include "game/world/SpawnHelicopter.h"
#include "game/world/Tutorial.h"
#include "services/SaveDataFacade.h"
#include "tests/game/characters/ClubTestSupport.h"
#include "tests/game/world/TileTestSupport.h"

using engine::Vector3;
using TavikEngine::SaveData::SaveDataFacade;

namespace {

// At 0.02 s a frame, 50 frames make one second; the frame counts and distances below rely on this.
constexpr double kFrame = 1.0 / 50.0;

// Each test makes its own runtime; the tables make one per row.
class PlayerTest : public ::testing::Test {
protected:
    // A wide floor whose top is y = 0, so the character walks instead of falling.
    void AddFloor() {
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size({400.0f, 1.0f, 400.0f});
    }

    // A character standing at `position` (capsule centre; feet one unit lower).
    Player* AddPlayer(const Vector3& position = {0.0f, 1.0f, 0.0f}) {
        engine::SceneObject* object = engine::SceneObject::Create("Player");
        object->tag("Player");
        object->transform().position(position);
        auto* controller = object->AddComponent<engine::CharacterController>();
        auto* player = object->AddComponent<Player>();
        // The controller is assigned by hand after both components exist and before the caller
        // steps the first frame.
        player->_characterController = controller;
        return player;
    }

    // Drops the height, so settling on the floor does not count as walking speed.
    static Vector3 Horizontal(const Vector3& v) { return {v.x, 0.0f, v.z}; }
};

TEST_F(PlayerTest, WalksAtTwelveUnitsPerSecondAtFullJoystickAndSlowerBetweenGrabAndThrow) {
    // Joystick lengths below 15 pixels scale the speed; 15 and above is full speed. The throw
    // countdown divides the speed by 3t + 1 (1.25 at the moment of a grab); it falls by 5 per
    // second before the character moves, so a countdown held at 1.25 walks at 12 / (3 x 1.15 + 1).
    struct Row {
        Vector3 joystick;
        float throwCountdown;
        Vector3 expectedVelocity;
    };
    // The stick's length over 15 is capped at 1 and multiplied by 12: 7.5 pixels give 0.5 and 6
    // units per second. The diagonal (30, 40) has length 50, so its direction is (0.6, 0.8) and
    // the velocity (7.2, 9.6).
    const Row rows[] = {
        {{7.5f, 0.0f, 0.0f}, 0.0f, {6.0f, 0.0f, 0.0f}},                 // half deflection
        {{15.0f, 0.0f, 0.0f}, 0.0f, {12.0f, 0.0f, 0.0f}},               // exactly full
        {{0.0f, 300.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 12.0f}},              // far past full, screen up is world z
        {{30.0f, 40.0f, 0.0f}, 0.0f, {7.2f, 0.0f, 9.6f}},               // diagonal, capped at length 1
        {{15.0f, 0.0f, 0.0f}, 1.25f, {12.0f / 4.45f, 0.0f, 0.0f}},      // just grabbed
        {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},                 // stick released
    };
    for (const Row& row : rows) {
        engine::testing::TestRuntime runtime;
        AddFloor();
        Player* player = AddPlayer();
        player->_throwToMatchAreaTime = row.throwCountdown;
        runtime.StepFrames(2, kFrame);
        Player::UpdateMoveDirection(row.joystick);
        const Vector3 start = player->transform().position();
        for (int frame = 0; frame < 25; ++frame) {
            // The countdown is written again before every frame because it would otherwise run out
            // during the measurement: 1.25 falling by 5 per second lasts 0.25 s, about half of the
            // 25 frames. One frame takes off 0.1, which is where 1.15 comes from.
            player->_throwToMatchAreaTime = row.throwCountdown;
            runtime.StepFrames(1, kFrame);
        }
        // 25 frames are half a second, so the distance is doubled to get units per second: 6 units
        // walked means a speed of 12.
        const Vector3 velocity = (Horizontal(player->transform().position()) - Horizontal(start)) * 2.0f;
        SCOPED_TRACE(row.joystick.ToString());
        engine::testing::ExpectNear(row.expectedVelocity, velocity, 0.05f);
        EXPECT_NEAR(player->transform().position().y, 1.0f, 0.05f) << "stands on the floor";
    }
}

TEST_F(PlayerTest, FacesTheStickAndKeepsItsFacingWhenTheStickIsReleased) {
    engine::testing::TestRuntime runtime;
    AddFloor();
    Player* player = AddPlayer();
    runtime.StepFrames(1, kFrame);
    Player::UpdateMoveDirection({15.0f, 0.0f, 0.0f});
    runtime.StepFrames(3, kFrame);
    engine::testing::ExpectNear({1.0f, 0.0f, 0.0f}, player->transform().forward());
    // A zero stick has no direction to face, so the character must keep the last one and not turn
    // back to its starting direction.
    Player::UpdateMoveDirection({});
    // Read before another frame runs, so any sliding after the release would show up against the
    // small tolerance.
    const Vector3 stopped = player->transform().position();
    runtime.StepFrames(10, kFrame);
    engine::testing::ExpectNear({1.0f, 0.0f, 0.0f}, player->transform().forward());
    engine::testing::ExpectNear(stopped, player->transform().position(), 1e-3f);
}

TEST_F(PlayerTest, NeitherMovesNorFallsWhileAStagePairIsMatched) {
    engine::testing::TestRuntime runtime;
    Player* player = AddPlayer({0.0f, 5.0f, 0.0f});  // no floor: it would fall
    runtime.StepFrames(1, kFrame);
    // Set after the first frame, and the start position is read after it, so the fall during that
    // frame does not count. In the following 0.4 s a free character would walk up to 4.8 units and
    // also drop.
    MatchArea::MATCHING_IN_PROGRESS = true;
    Player::UpdateMoveDirection({15.0f, 0.0f, 0.0f});
    const Vector3 start = player->transform().position();
    runtime.StepFrames(20, kFrame);
    engine::testing::ExpectNear(start, player->transform().position());
}

TEST_F(PlayerTest, TheFirstCharacterCreatedStaysTheInstance) {
    engine::testing::TestRuntime runtime;
    Player* first = AddPlayer();
    // The second character must leave the registered instance alone; the static accessors go on
    // answering for the first.
    AddPlayer({5.0f, 1.0f, 0.0f});
    EXPECT_EQ(Player::_instance.get(), first);
    EXPECT_EQ(Player::GetTransform(), &first->transform());
    EXPECT_FLOAT_EQ(Player::GetRadius(), 0.5f);
}

TEST_F(PlayerTest, WithoutACharacterTheAccessorsFallBackToTheNamedObjectAndDefaults) {
    engine::testing::TestRuntime runtime;
    // This object has the name but no Player component, so the transform can be found by name
    // alone.
    engine::SceneObject* named = engine::SceneObject::Create("Player");
    EXPECT_EQ(Player::GetTransform(), &named->transform());
    EXPECT_FLOAT_EQ(Player::GetRadius(), 0.5f);
    Player::UpdateMoveDirection({15.0f, 0.0f, 0.0f});  // no character: ignored
    EXPECT_EQ(Player::GetDesiredMoveDirection(), Vector3{});
}

TEST_F(PlayerTest, ARandomNavmeshPositionFallsBackToTheGivenSpotWithoutAMesh) {
    engine::testing::TestRuntime runtime;
    const Vector3 spot{40.0f, 2.0f, -7.0f};
    // The comparison is exact: with no mesh to sample, the spot must come back unchanged, height
    // included.
    EXPECT_EQ(Player::GetRandomNavmeshPosition(spot), spot);
}

TEST_F(PlayerTest, AutosavesThePositionThreeSecondsAfterStartAndEveryThreeSecondsAfter) {
    engine::testing::TestRuntime runtime;
    AddFloor();
    Player* player = AddPlayer({2.0f, 1.0f, 3.0f});
    // 2.9 s ends just before the first save and the next 0.2 s carries the clock past 3 s.
    runtime.StepSeconds(2.9, kFrame);
    EXPECT_FALSE(SaveDataFacade::HasKey("playerX")) << "a fresh save keeps the scene position until the first autosave";
    runtime.StepSeconds(0.2, kFrame);
    ASSERT_TRUE(SaveDataFacade::HasKey("playerX"));
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerX"), 2.0f);
    EXPECT_NEAR(SaveDataFacade::GetFloat("playerY"), 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerZ"), 3.0f);

    Player::UpdateMoveDirection({15.0f, 0.0f, 0.0f});
    // The clock now stands at about 4.1 s, between the saves at 3 s and 6 s, so the stored x must
    // still be the old one although the character has walked.
    runtime.StepSeconds(1.0, kFrame);
    Player::UpdateMoveDirection({});
    const float walkedTo = player->transform().position().x;
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerX"), 2.0f) << "nothing is written between autosaves";
    // This passes the 6 s save. The character has stood still since the stick was released, so the
    // saved x can be compared exactly with the place it walked to.
    runtime.StepSeconds(2.0, kFrame);
    EXPECT_FLOAT_EQ(SaveDataFacade::GetFloat("playerX"), walkedTo);
}

TEST_F(PlayerTest, StartsAtTheStoredPosition) {
    engine::testing::TestRuntime runtime;
    // The position is stored before the character is created, because it is applied during
    // start-up and the check comes after a single frame.
    SaveDataFacade::SetFloat("playerX", 10.0f);
    SaveDataFacade::SetFloat("playerY", 1.0f);
    SaveDataFacade::SetFloat("playerZ", -4.0f);
    AddFloor();
    Player* player = AddPlayer({0.0f, 1.0f, 0.0f});
    runtime.StepFrames(1, kFrame);
    engine::testing::ExpectNear({10.0f, 1.0f, -4.0f}, player->transform().position(), 0.05f);
}

TEST_F(PlayerTest, IgnoresAStoredPositionThatIsNotFinite) {
    // A damaged save must not put the character at NaN or infinity; the scene's start is kept.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        engine::testing::TestRuntime runtime;
        SaveDataFacade::SetFloat("playerX", 10.0f);
        // One bad coordinate is enough to reject the whole position: x and z are valid here, yet
        // the scene's values are expected for them too.
        SaveDataFacade::SetFloat("playerY", value);
        SaveDataFacade::SetFloat("playerZ", -4.0f);
        AddFloor();
        Player* player = AddPlayer({2.0f, 1.0f, 3.0f});
        runtime.StepFrames(1, kFrame);
        SCOPED_TRACE(value);
        engine::testing::ExpectNear({2.0f, 1.0f, 3.0f}, player->transform().position(), 0.05f);
        bool warned = false;
        for (const auto& entry : engine::Log::Captured()) {
            // Both type and text must match on the same entry, and one such entry is enough; other
            // log lines do not matter.
            warned |= entry.type == engine::LogType::Warning && entry.message.find("not finite") != std::string::npos;
        }
        EXPECT_TRUE(warned);
    }
}

TEST_F(PlayerTest, AFallenCharacterIsPutBackAboveTheCentreAtTheNextFallCheck) {
    engine::testing::TestRuntime runtime;
    Player* player = AddPlayer({20.0f, 1.0f, 20.0f});  // no floor: it falls below the floor height
    // The first periodic check comes at 3 s, so at 2.9 s the character must still be falling,
    // below the floor height.
    runtime.StepSeconds(2.9, kFrame);
    EXPECT_LT(player->transform().position().y, 0.0f);
    runtime.StepSeconds(0.15, kFrame);
    // Put at (0, floor + 3, 0) by the check after the 3-second save, then falling again.
    const Vector3 at = player->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.z, 0.0f);
    // The floor height 0.08 plus 3 gives 3.08. The wide tolerance leaves room for the fall during
    // the frames between the check and the end of the step.
    EXPECT_NEAR(at.y, 0.08f + 3.0f, 1.5f);
}

TEST_F(PlayerTest, FallCheckAlsoRunsAtStart) {
    engine::testing::TestRuntime runtime;
    Player* player = AddPlayer({5.0f, -10.0f, 5.0f});
    // A single frame is far too short for the 3 s timer, so the move back to the centre must come
    // from start-up.
    runtime.StepFrames(1, kFrame);
    EXPECT_FLOAT_EQ(player->transform().position().x, 0.0f);
    EXPECT_NEAR(player->transform().position().y, 3.08f, 0.5f);
}

TEST_F(PlayerTest, ChangeStateIgnoresRepeatsAndQueuesOnlyTheFirstRequestWhileCameraEditsPause) {
    engine::testing::TestRuntime runtime;
    Player* player = AddPlayer();
    runtime.StepFrames(1, kFrame);
    EXPECT_EQ(player->_playerState, Player::PlayerState::Movement);
    EXPECT_EQ(player->_cameraState, Player::CameraGameState::Movement);

    // The state is already Movement after start-up, so it is changed first; otherwise the requests
    // below would be repeats and would be ignored.
    player->_playerState = Player::PlayerState::Unknown;
    CameraManager::PAUSE_GAMESTATE_UPDATES = true;
    player->ChangeState(Player::PlayerState::Movement, Player::CameraGameState::Shop);
    // This asks for the same player state with another camera state. A request is already waiting,
    // so Shop stays queued and Cutscene is dropped.
    player->ChangeState(Player::PlayerState::Movement, Player::CameraGameState::Cutscene);
    EXPECT_EQ(player->_playerState, Player::PlayerState::Unknown);
    EXPECT_EQ(CameraManager::DESIRED_NEXT_PLAYERSTATE, Player::PlayerState::Movement);
    EXPECT_EQ(CameraManager::DESIRED_NEXT_GAMESTATE, Player::CameraGameState::Shop);
}

}  // namespace

namespace {

// The tag marks the object as collectable, and the trigger lets the character overlap it and raise
// a contact without being blocked.
engine::SceneObject* AddPickup(const Vector3& position) {
    engine::SceneObject* item = engine::SceneObject::Create("Coin");
    item->tag("PickupItem");
    item->transform().position(position);
    auto* trigger = item->AddComponent<engine::SphereCollider>();
    trigger->isTrigger(true);
    return item;
}

TEST_F(PlayerTest, ACollectedItemSpringsUpThenShrinksAndStaysWhereTheAnimationEnds) {
    engine::testing::TestRuntime runtime;
    AddPlayer();
    // Ten units away the item is out of the character's reach, so the direct call below is what
    // collects it.
    engine::SceneObject* item = AddPickup({0.0f, 0.0f, 10.0f});
    runtime.StepFrames(1, kFrame);
    Player::CollectItemFX(item);
    EXPECT_EQ(Player::GetCollectItemObj(), item);
    runtime.StepSeconds(0.2, kFrame);
    EXPECT_GT(item->transform().position().y, 2.5f) << "the elastic rise is near its 3.125 top";
    runtime.StepSeconds(0.3, kFrame);
    // At 0.5 s the rise has settled and the shrink is running. The height is kept to show that the
    // shrink changes the scale and leaves the position alone.
    const float risen = item->transform().position().y;
    EXPECT_NEAR(risen, 3.125f, 0.1f);
    EXPECT_GT(Player::_instance->_collectItemAnimTime, 0.0f);
    runtime.StepSeconds(0.5, kFrame);
    EXPECT_FLOAT_EQ(Player::_instance->_collectItemAnimTime, 0.0f);
    EXPECT_LT(item->transform().localScale().x, 0.95f);
    EXPECT_FLOAT_EQ(item->transform().position().y, risen);
    EXPECT_EQ(Player::GetCollectItemObj(), item) << "kept until the next pickup";
}

TEST_F(PlayerTest, TouchingASecondPickupEarlyInTheShrinkIsRefusedThenCollected) {
    engine::testing::TestRuntime runtime;
    AddFloor();
    AddPlayer();
    engine::SceneObject* first = AddPickup({0.0f, 1.0f, 1.5f});
    runtime.StepFrames(1, kFrame);
    Player::UpdateMoveDirection({0.0f, 15.0f, 0.0f});  // walk into it
    // Eight frames at 12 units per second cover up to 1.92 units, enough to reach an item 1.5
    // units ahead. Stick up means world +z.
    runtime.StepFrames(8, kFrame);
    Player::UpdateMoveDirection({});
    ASSERT_EQ(Player::GetCollectItemObj(), first);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "player collect PickupItem"));
    // Waits for the rise to finish and the shrink countdown to start, for at most 60 frames, so a
    // shrink that never starts fails the next check and does not hang the test.
    for (int i = 0; i < 60 && Player::_instance->_collectItemAnimTime <= 0.0f; ++i) runtime.StepFrames(1, kFrame);
    // A new item is refused while the countdown is still above 0.75, so the second one has to
    // appear before it drops that far.
    ASSERT_GT(Player::_instance->_collectItemAnimTime, 0.75f);
    // Placed on the character itself, it makes contact without any walking, and the contact lasts
    // until the refusal ends.
    engine::SceneObject* second = AddPickup(Player::GetTransform()->position());
    runtime.StepFrames(3, kFrame);  // enter, then stay contacts within the first quarter of the shrink
    EXPECT_EQ(Player::GetCollectItemObj(), first);
    bool refused = false;
    // Compares just the beginning of the message, so whatever follows the prefix does not matter.
    for (const auto& entry : engine::Log::Captured()) refused |= entry.message.rfind("Collect Item, _collectItemAnimTime:", 0) == 0;
    EXPECT_TRUE(refused);
    runtime.StepSeconds(0.2, kFrame);
    // The character has not moved or left the item, so the collection comes from the continuing
    // contact and not from a new entry.
    EXPECT_EQ(Player::GetCollectItemObj(), second);
}

}  // namespace

// [SECTION] Tiles -----------------------------------------------------------------------

namespace {

// A character on the floor facing +z at z = 4, and a locked tile of `cost` one grid step north
// whose trigger volume (layer 6) starts 3.5 units ahead: inside the 5-unit tile ray.
class PlayerTileTest : public PlayerTest {
protected:
    // Tiles are built and woken before the controller starts, and money and the tutorial flag are
    // set after that. The ten frames then let the character settle and enter the start tile, and
    // it may already begin paying for the north one.
    void SetUp() override {
        engine::Application::dataPath(ISLE_TEST_DATA_DIR "/game");
        AddFloor();
        player = AddPlayer({0.0f, 1.0f, 4.0f});
        start = MakeTileWithTrigger("Start", 0, 0, 0);
        tile = MakeTileWithTrigger("North", 0, 1, 500);
        worldtest::StartController();
        CurrencyController::_money = 1000;
        Tutorial::COMPLETE = true;
        runtime.StepFrames(10, kFrame);
    }
    // The data path is static and outlives the test, so it is pointed back at the regular assets
    // for the tests that follow.
    void TearDown() override { engine::Application::dataPath(ISLE_ASSETS_DIR); }

    worldtest::TileParts MakeTileWithTrigger(const std::string& name, int gx, int gz, double cost) {
        worldtest::TileParts parts = worldtest::MakeTile(name, gx, gz, cost);
        parts.chunk->sceneObject().layer(6);
        auto* trigger = parts.chunk->sceneObject().AddComponent<engine::BoxCollider>();
        trigger->isTrigger(true);
        // The volume reaches 7.5 units to each side of the tile's centre. With the north tile
        // centred at z = 15 its near face is at 7.5, which is 3.5 ahead of the character at z = 4.
        trigger->size({15.0f, 4.0f, 15.0f});
        parts.chunk->_collider = trigger;
        parts.chunk->_boxColliderSizeCalcBypass = true;
        // Waking comes last, so the tile wakes with its layer, trigger and collider settings
        // already in place.
        worldtest::Wake(parts);
        return parts;
    }

    engine::testing::TestRuntime runtime;
    Player* player = nullptr;
    worldtest::TileParts start;
    worldtest::TileParts tile;
};

TEST_F(PlayerTileTest, FacingATileForSalePaysIntoItFasterEveryPhysicsStep) {
    ASSERT_TRUE(tile.chunk->GetUnlockVisible());
    // Read here and not assumed to be 1, because the frames stepped in the set-up may already have
    // raised it.
    const float before = player->_buySpeed;
    runtime.StepFrames(50, kFrame);  // one second of physics steps
    // Each physics step multiplies the speed by 1.05, so 50 steps give a factor of about 11.47
    // whatever the starting value was.
    EXPECT_NEAR(player->_buySpeed / before, std::pow(1.05f, 50.0f), 0.2f);
    EXPECT_LT(CurrencyController::_money, 1000.0);
    // The tile's cost counts down as it is paid, so 500 minus what remains is the amount received.
    EXPECT_DOUBLE_EQ(1000.0 - CurrencyController::_money, 500.0 - tile.chunk->_cost) << "what the money lost, the tile got";

    // Turning away keeps the grown speed; facing it again carries on from there.
    player->transform().rotation(engine::Quaternion::LookRotation({0.0f, 0.0f, -1.0f}));
    // Five frames facing away must neither raise the speed nor reset it; the reset belongs to a
    // tile that is no longer for sale.
    const float grown = player->_buySpeed;
    runtime.StepFrames(5, kFrame);
    EXPECT_FLOAT_EQ(player->_buySpeed, grown);
}

TEST_F(PlayerTileTest, PayingOffTheTileOpensItAndTheSpeedResetsOnceItIsNoLongerForSale) {
    runtime.StepSeconds(4.0, kFrame);
    EXPECT_TRUE(tile.chunk->_isUnlocked);
    // Exactly 500 of the 1000 is gone, so the last payment was cut to what the tile still cost,
    // however large the grown speed had become.
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 500.0);
    EXPECT_FLOAT_EQ(player->_buySpeed, 1.0f);
}

TEST_F(PlayerTileTest, BeforeTheTutorialEndsOnlyItsTileCanBeBought) {
    Tutorial::COMPLETE = false;
    // The set-up ran its frames with the tutorial complete, so speed and money are compared with
    // their values now and not with 1 and 1000.
    const float before = player->_buySpeed;
    const double money = CurrencyController::_money;
    runtime.StepFrames(20, kFrame);
    EXPECT_DOUBLE_EQ(CurrencyController::_money, money);
    EXPECT_FLOAT_EQ(player->_buySpeed, before);
}

// No frame is stepped in this test, so physics contacts cannot interfere and the tile changes come
// from the messages and calls below.
TEST_F(PlayerTileTest, EntryTellsTheCharacterThatEnteredAndKeepsTheFirstTileAsStart) {
    // A rival tagged "Player" entering another tile never moves the human player's tile.
    engine::SceneObject* rivalObject = engine::SceneObject::Create("Rival");
    rivalObject->tag("Player");
    rivalObject->AddComponent<engine::CharacterController>();
    auto* rival = rivalObject->AddComponent<Player>();
    worldtest::TileParts east = MakeTileWithTrigger("East", 1, 0, 0);
    // A message reaches the components of the object it is sent to, so each character records its
    // own tile, while the static getter answers for the registered instance.
    player->sceneObject().SendMessage("OnEnterChunk", engine::Variant(static_cast<const engine::Object*>(tile.chunk)));
    rivalObject->SendMessage("OnEnterChunk", engine::Variant(static_cast<const engine::Object*>(east.chunk)));
    EXPECT_EQ(Player::GetLevelChunk(), tile.chunk);
    EXPECT_EQ(rival->_levelChunk.get(), east.chunk);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Player enter chunk : Start"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Player enter chunk : North"));

    // The static form has no target object and acts on the registered instance, so the human
    // player moves to the east tile here.
    Player::OnEnterChunk(east.chunk);
    EXPECT_EQ(Player::GetLevelChunk(), east.chunk);
    EXPECT_EQ(player->_startChunk.get(), start.chunk) << "the first tile entered (the one it stood in) stays the start";
    Player::OnExitChunk(east.chunk);
    EXPECT_EQ(Player::GetLevelChunk(), east.chunk) << "kept until the next tile is entered";
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Player EXIT chunk : East enemy:False"));
}

TEST_F(PlayerTileTest, EnteringATileWithoutAPadShowsTheRingOfTheHubsReturnHelicopter) {
    struct Row {
        const char* name;
        bool spawnedFromHub, tileHasPad, inHelicopter, ringShown;
    };
    // The ring needs three things at once: a helicopter from the hub, a tile without a pad and a
    // character outside any helicopter. Each later row changes one of them from the first row and
    // expects the ring to stay off.
    const Row rows[] = {
        {"from the hub, no pad", true, false, false, true},
        {"not from the hub", false, false, false, false},
        {"the tile has its own pad", true, true, false, false},
        {"already in a helicopter", true, false, true, false},
    };
    for (const Row& row : rows) {
        // Asleep, so only the ring switch is exercised.
        engine::SceneObject* heliObject = engine::SceneObject::Create("Heli");
        heliObject->SetActive(false);
        auto* heli = heliObject->AddComponent<Helicopter>();
        heli->_entryRing = engine::SceneObject::Create("Ring");
        heli->_entryRing->SetActive(false);
        heli->_spawnedFromHub = row.spawnedFromHub;
        player->_returnToHubHeli = heli;
        // Assigned in both cases, because the rows share one character and a helicopter left from
        // an earlier row would change the result.
        player->_currentHeli = row.inHelicopter ? heli : nullptr;
        worldtest::TileParts target = worldtest::MakeTile(row.name, 3, 3, 0);
        if (row.tileHasPad) {
            engine::SceneObject* padObject = engine::SceneObject::Create("HeliPad");
            // The pad is inactive and must still count as the tile's own, so the search has to
            // include inactive children.
            padObject->SetActive(false);
            padObject->transform().SetParent(&target.pad->transform(), false);  // searched first when the tile has a buy pad
            padObject->AddComponent<SpawnHelicopter>();
        }
        Player::OnEnterChunk(target.chunk);
        EXPECT_EQ(heli->_entryRing->activeSelf(), row.ringShown) << row.name;
    }
}

TEST_F(PlayerTest, WalksToAPointOverTheNavigationMeshAndStopsWhereItStands) {
    engine::testing::TestRuntime runtime;
    engine::Log::StartCapture();
    // The qualified helper is used in place of the fixture's own floor, because this test needs
    // ground that the agent can navigate.
    club_test::AddFloor(30.0f);
    engine::SceneObject* object = engine::SceneObject::Create("Player");
    object->transform().position({0.0f, 0.08f, 0.0f});
    auto* agent = object->AddComponent<engine::NavMeshAgent>();
    auto* movement = object->AddComponent<MovementAI>();
    movement->_navAgent = agent;
    auto* player = object->AddComponent<Player>();
    // This character moves by agent and not by a character controller, so both navigation
    // references are assigned before the first frame.
    player->_movementAi = movement;
    player->_navMeshAgent = agent;
    runtime.StepFrames(2, kFrame);

    Player::WalkToPos({4.0f, 0.08f, 0.0f});
    // Coordinates are logged with one decimal, so the height 0.08 appears as 0.1.
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "WalkToPos:(4.0, 0.1, 0.0) success:True"));
    runtime.StepSeconds(0.5, kFrame);
    const float walked = object->transform().position().x;
    EXPECT_GT(walked, 0.1f) << "the agent heads there";

    // The target is 4 units away and must not be reached after the stop; the small tolerance
    // allows for a little leftover motion.
    Player::OnStopMovement();
    runtime.StepSeconds(0.5, kFrame);
    EXPECT_NEAR(object->transform().position().x, walked, 0.05f) << "the walk ends where the character stood";

    // This point lies beyond the floor, so no walk can be started and the failure is reported in
    // the log.
    Player::WalkToPos({90.0f, 0.08f, 0.0f});
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "WalkToPos:(90.0, 0.1, 0.0) success:False"));
}

TEST_F(PlayerTest, ListsTheGuestInterestAssetsByNameWhenCreatedAndHandsThemOutByInterestType) {
    engine::testing::TestRuntime runtime;
    // The path has to be set before the character is created, because the list is loaded at
    // creation; no frame is stepped before it is read.
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    Player* player = AddPlayer();
    ASSERT_EQ(player->_orderedInterestItemData.size(), 10u);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "INTERESTS: Cats ICON:Cats"));
    // Four types are sampled to show that the position of a type matches the order of the names; a
    // shifted list would hand out a wrong name.
    const std::pair<DatingAI::InterestType, const char*> rows[] = {
        {DatingAI::InterestType::Cats, "Cats"}, {DatingAI::InterestType::Ghosts, "Ghosts"},
        {DatingAI::InterestType::Luck, "Luck"}, {DatingAI::InterestType::Riches, "Riches"}};
    for (const auto& [type, name] : rows) {
        InterestItemData* interest = Player::GetItemDataFromType(type);
        ASSERT_NE(interest, nullptr) << name;
        EXPECT_EQ(interest->name, name);
    }

    // A second character (a rival) keeps its own list but never takes the instance.
    Player* rival = AddPlayer({5.0f, 1.0f, 0.0f});
    EXPECT_EQ(rival->_orderedInterestItemData, player->_orderedInterestItemData);

    // The list is cut to three entries, and Ghosts comes later, so the lookup must return null and
    // not read past the end. The rival's full list must not be used in its place, as the getter
    // answers for the instance.
    player->_orderedInterestItemData.resize(3);
    EXPECT_EQ(Player::GetItemDataFromType(DatingAI::InterestType::Ghosts), nullptr) << "beyond the list";
    // An empty list leaves even Cats without an entry; the lookup returns null and logs the list
    // size of 0.
    player->_orderedInterestItemData.clear();
    EXPECT_EQ(Player::GetItemDataFromType(DatingAI::InterestType::Cats), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "GetItemDataFromType NULL / _orderedInterestItemData:0"));
}

}  // namespace

