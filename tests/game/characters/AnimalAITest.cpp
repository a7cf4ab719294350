/*
 * Drives animals made from the shipped templates through headless frames and checks how they find
 * the character, take a slot round it, wander their tile, read which coast it lies on, and die and
 * respawn. Most tests build a bare world from the fixture's floor, a character made by hand and
 * one or more animals, then step time and read the animal's own fields. Tile entry is called
 * directly there instead of waiting for physics. The last test loads the real game scene instead,
 * buys a tile and steers the character by touch. The character is reached through static state on
 * its class, so it is added before the frames in which animals look for it.
 */
#include "game/characters/AnimalAI.h"

#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalNavigation.h"
#include "game/characters/Player.h"
#include "game/world/GlobalDefines.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"

using engine::Vector3;

namespace {

// Height is left out, so a character at y 1 and an animal at y 0.1 on the same spot are 0 apart.
float Horizontal(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Each test gets a fresh fixture, and so its own runtime, floor and random seed.
class AnimalAITest : public ::testing::Test {
protected:
    // The fixed seed makes jitter and wander points repeat from run to run. The floor box is 1
    // high and centred at -0.5, so its top lies at y 0 and positions in the tests read as heights
    // above ground.
    AnimalAITest() {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        engine::Random::InitState(7);
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size({400.0f, 1.0f, 400.0f});
    }

    // The controller is assigned by hand because this character is assembled from components
    // rather than loaded from a template. It must be in place before the first frame is stepped.
    Player* AddPlayer(const Vector3& position = {0.0f, 1.0f, 0.0f}, float yaw = 0.0f) {
        engine::SceneObject* object = engine::SceneObject::Create("Player");
        object->tag("Player");
        object->transform().SetPositionAndRotation(position, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* player = object->AddComponent<Player>();
        player->_characterController = object->AddComponent<engine::CharacterController>();
        return player;
    }

    // A shipped animal template placed at `position`.
    static AnimalAI* AddAnimal(const char* kind, const Vector3& position, float spawnDelay = 0.0f) {
        engine::Template* original = engine::Resources::LoadTemplate(std::string("Templates/Animals/") + kind);
        EXPECT_NE(original, nullptr);
        // EXPECT with an early return stands in for ASSERT, which needs a function returning void.
        if (original == nullptr) return nullptr;
        engine::SceneObject* object = engine::Instantiate(*original, position, engine::Quaternion::identity());
        auto* animal = object->GetComponent<AnimalAI>();
        // Replaces the template's own delay before any frame runs. With the default of 0 a nearby
        // animal need not be waited for; a test about waiting passes its own seconds.
        animal->_spawnDelayTime = spawnDelay;
        return animal;
    }

    // An animal without a renderer counts as hidden.
    static bool BodyShown(const AnimalAI& animal) { return animal._skinnedMeshRend && animal._skinnedMeshRend->enabled(); }

    // As a member it is built before the constructor body runs, so the floor is created inside a
    // live runtime.
    engine::testing::TestRuntime runtime;
};

TEST_F(AnimalAITest, TheSlotStandsFiveUnitsOutTurnedUpToFortyFiveDegreesTowardsTheCharactersBack) {
    // Slot 0 points along world +z; the turn towards yaw + 180 is at most 45 degrees (facing 150,
    // the back is only 30 away) and
    // skipped only when the slot lies exactly behind.
    struct Row {
        float yaw;
        float expectedAngle;
    };
    // Each angle is the character's back, yaw + 180, wrapped and clamped to 45 either way. Yaw 90
    // puts the back at 270, which is -90, so -45; yaw 150 puts it at 330, which is -30 and is
    // kept. Yaw 0 is the tie at 180 and turns the positive way.
    const Row rows[] = {{0.0f, 45.0f}, {180.0f, 0.0f}, {90.0f, -45.0f}, {270.0f, 45.0f}, {150.0f, -30.0f}};
    AddPlayer();
    AnimalAI* animal = AddAnimal("Wolf", {3.0f, 0.1f, 3.0f});
    runtime.StepFrames(2);
    ASSERT_TRUE(animal->_humanPlayer);
    for (const Row& row : rows) {
        Player::_instance->transform().rotation(engine::Quaternion::Euler(0.0f, row.yaw, 0.0f));
        // Comparing by wrapped difference lets 315 and -45 count as the same angle.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(animal->SlotAngleDeg(), row.expectedAngle), 0.0f, 0.01f) << "yaw " << row.yaw;
        const float a = row.expectedAngle * engine::Mathf::Deg2Rad;
        // Angles run from +z towards +x, hence sine for x and cosine for z: 45 degrees gives about
        // (3.54, 3.54).
        const Vector3 ideal = Player::_instance->transform().position() + Vector3{std::sin(a) * 5.0f, 0.0f, std::cos(a) * 5.0f};
        // The jitter is drawn anew on each call, so one sample would prove little.
        for (int i = 0; i < 50; ++i) {
            const Vector3 slot = animal->PositionNearTargetInTheGroup();
            // One jitter on both axes, within a unit.
            EXPECT_NEAR(slot.x - ideal.x, slot.z - ideal.z, 1e-4f);
            EXPECT_LE(std::fabs(slot.x - ideal.x), 1.0f);
        }
    }
    // 360 / 51 = 7 slots per ring; each further ring half a unit out.
    EXPECT_FLOAT_EQ(animal->RadiusNearTargetInGroup(0.5f, 51.0f), 5.0f);
    // The ring is the id divided by 7, rounded down, and adds half a unit each: id 6 is still ring
    // 0 at 5.0, id 7 starts ring 1 at 5.5, id 14 starts ring 2 at 6.0.
    animal->_id = 6;
    EXPECT_FLOAT_EQ(animal->RadiusNearTargetInGroup(0.5f, 51.0f), 5.0f);
    animal->_id = 7;
    EXPECT_FLOAT_EQ(animal->RadiusNearTargetInGroup(0.5f, 51.0f), 5.5f);
    animal->_id = 14;
    EXPECT_FLOAT_EQ(animal->RadiusNearTargetInGroup(0.5f, 51.0f), 6.0f);
}

TEST_F(AnimalAITest, NearnessIsTheDistanceToTheCharacterLengthenedByItsSteering) {
    AddPlayer();
    AnimalAI* animal = AddAnimal("Wolf", {0.0f, 0.1f, 5.5f});
    // A span of 100 seconds keeps the brain from taking another timed step while the distances are
    // measured.
    animal->_attentionTimerMin = animal->_attentionTimerMax = 100.0f;
    runtime.StepFrames(2);
    // With movement off the animal stays at 5.5 units, so only the steering changes between the
    // next checks.
    animal->_movementAi->enabled(false);
    EXPECT_TRUE(animal->IsNearTarget(false));  // 5.5 is within 5 + 0.75
    Player::UpdateMoveDirection({15.0f, 0.0f, 0.0f});  // full stick: + 10 x 0.5
    EXPECT_FALSE(animal->IsNearTarget(false));
    EXPECT_FALSE(animal->IsNearTarget(true));   // predicting adds only 0.5: 6.0 > 5.75
    // Steering is cleared so that the last check rests on distance alone: 6.0 against a limit of
    // 5.75.
    Player::UpdateMoveDirection({});
    animal->transform().position({0.0f, 0.1f, 6.0f});
    EXPECT_FALSE(animal->IsNearTarget(false));
}

TEST_F(AnimalAITest, AWaitingAnimalLooksForTheCharacterEveryHalfSecondWithinItsSpawnRange) {
    Player* player = AddPlayer({30.0f, 1.0f, 0.0f});
    AnimalAI* animal = AddAnimal("Snake", {0.0f, 0.1f, 0.0f}, 3.0f);
    runtime.StepFrames(1);
    EXPECT_FALSE(BodyShown(*animal));
    // Just past the 3 second delay. The character is 30 units off, so the first look fails and the
    // timer is armed again with at most half a second.
    runtime.StepSeconds(3.2);
    EXPECT_FALSE(animal->_spawned);
    EXPECT_FALSE(BodyShown(*animal));
    EXPECT_GT(animal->_spawnDelayTime, 0.0f);
    EXPECT_LE(animal->_spawnDelayTime, 0.5f);

    // Just outside the range still waits; just inside comes into view within half a second.
    player->transform().position({18.8f, 1.0f, 0.0f});
    runtime.StepSeconds(1.0);
    EXPECT_FALSE(animal->_spawned);
    // Together with 18.8 above, this brackets the spawn range between 18.5 and 18.8 units.
    player->transform().position({18.5f, 1.0f, 0.0f});
    // One full retry period plus a little, since the move may come right after a failed look.
    runtime.StepSeconds(0.52);
    EXPECT_TRUE(animal->_spawned);
    EXPECT_TRUE(BodyShown(*animal));
    EXPECT_EQ(animal->_groupTargetTransform.get(), &player->transform());
}

TEST_F(AnimalAITest, WanderPointsStayInsideTheHomeTileAndWithoutOneTheAnimalStays) {
    AddPlayer();
    AnimalAI* animal = AddAnimal("Rhino", {40.0f, 0.1f, 40.0f});
    runtime.StepFrames(2);
    animal->_isWalkingToTarget = true;
    // With no home tile the point returned is the animal's own position, and the walking flag is
    // dropped as well.
    EXPECT_EQ(animal->GetRandomPointInsideChunk(false), animal->transform().position());
    EXPECT_FALSE(animal->_isWalkingToTarget);

    engine::SceneObject* tileObject = engine::SceneObject::Create("Tile");
    // The tile's centre is (30, 45) and half its width is 7.5, so points must fall in x 22.5 to
    // 37.5 and z 37.5 to 52.5. Applying the box's offset would shift both ranges by 5 and break
    // the checks below.
    tileObject->transform().position({30.0f, 1.75f, 45.0f});
    auto* box = tileObject->AddComponent<engine::BoxCollider>();
    box->size({15.0f, 4.0f, 15.0f});
    box->center({5.0f, 0.0f, 5.0f});  // the wander ignores the box's centre offset
    box->isTrigger(true);
    auto* tile = tileObject->AddComponent<LevelChunk>();
    tile->_collider = box;
    animal->OnEnterChunk(tile);
    // The spread is tracked too, because a method that kept returning the tile centre would pass
    // the bounds checks.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = animal->GetRandomPointInsideChunk(false);
        EXPECT_LE(std::fabs(p.x - 30.0f), 7.5f);
        EXPECT_LE(std::fabs(p.z - 45.0f), 7.5f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(maxX - minX, 12.0f);  // spread over the whole tile
}

TEST_F(AnimalAITest, RestartingTheBrainReplacesTheOneItHad) {
    // Each brain step of a wandering animal picks a new point; three restarts must still leave
    // one step per attention span.
    AddPlayer();
    AnimalAI* animal = AddAnimal("Wolf", {0.0f, 0.1f, 8.0f});
    // Equal limits make the attention span exactly one second, so brain steps can be counted
    // against time.
    animal->_attentionTimerMin = animal->_attentionTimerMax = 1.0f;
    engine::SceneObject* tileObject = engine::SceneObject::Create("Tile");
    auto* box = tileObject->AddComponent<engine::BoxCollider>();
    box->size({15.0f, 4.0f, 15.0f});
    box->isTrigger(true);
    auto* tile = tileObject->AddComponent<LevelChunk>();
    tile->_collider = box;
    runtime.StepFrames(2);
    animal->OnEnterChunk(tile);
    for (int i = 0; i < 3; ++i) animal->StartBrain();
    animal->_isWalkingToTarget = true;
    runtime.StepFrames(1);

    // A brain step shows as a new destination, since two random points hardly ever coincide. At 60
    // frames a second the loop lasts four spans, so one brain gives about 4 changes; the limits of
    // 3 and 5 allow for where the first step falls. Brains left over from the restarts would add
    // their own changes.
    int changes = 0;
    Vector3 last = animal->_movementAi->GetDestination();
    for (int frame = 0; frame < 60 * 4; ++frame) {
        animal->_isWalkingToTarget = true;  // keep every step a wander
        runtime.StepFrames(1);
        const Vector3 now = animal->_movementAi->GetDestination();
        if (now != last) ++changes;
        last = now;
    }
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 5);
}

TEST_F(AnimalAITest, ACoastTileGivesItsSideAndAStripFollowsTheFacing) {
    // Without a controller every neighbour is missing: a strip both ways, read from the
    // facing and the side of the tile centre the animal stands on.
    struct Row {
        Vector3 position;
        float yaw;
        AnimalAI::AIIslandLocation expected;
    };
    // The facing picks the axis and the position picks the end of it. Yaw 90 faces along x, so x
    // -2 is Left and x 2 is Right; yaw 0 faces along z, so z -2 is Bottom and z 2 is Top.
    const Row rows[] = {{{-2.0f, 0.1f, 0.0f}, 90.0f, AnimalAI::AIIslandLocation::Left},
                        {{2.0f, 0.1f, 0.0f}, 90.0f, AnimalAI::AIIslandLocation::Right},
                        {{0.0f, 0.1f, -2.0f}, 0.0f, AnimalAI::AIIslandLocation::Bottom},
                        {{0.0f, 0.1f, 2.0f}, 0.0f, AnimalAI::AIIslandLocation::Top}};
    AddPlayer({50.0f, 1.0f, 0.0f});
    // The tile stays at the origin, so the sign of an animal's coordinate tells its side of the
    // centre.
    auto* tile = engine::SceneObject::Create("Tile")->AddComponent<LevelChunk>();
    for (const Row& row : rows) {
        AnimalAI* animal = AddAnimal("Snake", row.position);
        // The turn must come before the tile is entered, because the side is checked straight
        // after entry with no frame between.
        animal->transform().rotation(engine::Quaternion::Euler(0.0f, row.yaw, 0.0f));
        animal->OnEnterChunk(tile);
        EXPECT_EQ(animal->_animalIslandLocation, row.expected);
        EXPECT_EQ(animal->_chunkWaterCount, 4);
    }
}

TEST_F(AnimalAITest, OnATileWithLandAllRoundTheSideStaysUnknownUntilANeighbourGoes) {
    // The retry each frame skips tiles it already found surrounded by land; losing a neighbour
    // (destroyed) or gaining one back must still be seen on the next frame.
    AddPlayer({50.0f, 1.0f, 0.0f});
    // The transforms all stay at the origin, so only _xPos and _zPos tell the tiles apart. Both
    // are set before the tile is handed to the controller.
    auto addTile = [](const char* name, int x, int z) {
        auto* tile = engine::SceneObject::Create(name)->AddComponent<LevelChunk>();
        tile->_xPos = x;
        tile->_zPos = z;
        LevelController::AddLevelChunk(tile);
        return tile;
    };
    constexpr int step = GlobalDefines::CHUNK_SIZE;
    LevelChunk* centre = addTile("Centre", 0, 0);
    addTile("North", 0, step);
    LevelChunk* east = addTile("East", step, 0);
    addTile("South", 0, -step);
    addTile("West", -step, 0);
    AnimalAI* animal = AddAnimal("Snake", {0.0f, 0.1f, 0.0f});
    // Entered only once all four neighbours are registered, otherwise a side would be found at
    // once.
    animal->OnEnterChunk(centre);
    runtime.StepFrames(3);
    EXPECT_EQ(animal->_animalIslandLocation, AnimalAI::AIIslandLocation::Unknown);
    EXPECT_EQ(animal->_chunkWaterCount, 0);

    // East is the +x neighbour, so its loss leaves water on one side only and the answer must be
    // Right.
    engine::Destroy(&east->sceneObject());
    runtime.StepFrames(2);
    EXPECT_EQ(animal->_animalIslandLocation, AnimalAI::AIIslandLocation::Right);
    EXPECT_EQ(animal->_chunkWaterCount, 1);

    // Land all round again.
    addTile("East again", step, 0);
    // The side is put back by hand, so the water count carries the proof: it falls from 1 to 0
    // only if the tile is judged again.
    animal->_animalIslandLocation = AnimalAI::AIIslandLocation::Unknown;
    runtime.StepFrames(2);
    EXPECT_EQ(animal->_animalIslandLocation, AnimalAI::AIIslandLocation::Unknown);
    EXPECT_EQ(animal->_chunkWaterCount, 0);
}

TEST_F(AnimalAITest, AWolfTakesFiveHitsDiesDropsAndComesBackAtItsStartTenSecondsLater) {
    Player* player = AddPlayer({0.0f, 1.0f, -6.0f});
    AnimalAI* wolf = AddAnimal("Wolf", {0.0f, 0.1f, 0.0f});
    wolf->sceneObject().name("Wolf");
    runtime.StepFrames(2);
    ASSERT_EQ(wolf->_MaxHealth, 10);
    // Taken before the first hit, while no flash tints the material; the clone is compared with it
    // at the end.
    const engine::Color base = wolf->_baseMainMaterialColor;
    wolf->_movementAi->enabled(false);  // stand still for the timeline

    // Four hits of 2 take health from 10 to 8, 6, 4 and 2. Each hit sets the flash timer to 1
    // second, and the 1.05 seconds stepped afterwards let colour and scale settle before the next
    // one.
    for (int hit = 1; hit <= 4; ++hit) {
        ASSERT_TRUE(wolf->TakeDamage(2));
        EXPECT_EQ(wolf->GetHealth(), 10 - 2 * hit);
        EXPECT_FLOAT_EQ(wolf->_hitTime, 1.0f);
        EXPECT_TRUE(wolf->_attemptingToRunFromAttack);
        runtime.StepFrames(1);
        const engine::Color flash = wolf->_mainMaterial->color();
        // The gap between red and green is compared, not red alone, so a flash that merely
        // brightened the wolf would fail.
        EXPECT_GT(flash.r - flash.g, base.r - base.g + 0.3f) << "red at the start of the flash";
        EXPECT_GT(wolf->transform().localScale().y, 1.0f) << "the scale pulse";
        runtime.StepSeconds(1.05);
        EXPECT_FLOAT_EQ(wolf->_hitTime, 0.0f);
        EXPECT_EQ(wolf->_mainMaterial->color(), base);
        EXPECT_NEAR(wolf->transform().localScale().y, 1.0f, 0.01f);
    }
    EXPECT_TRUE(wolf->IsAlive());

    // Empties the log so that a coin message found later must come from this death.
    engine::Log::ClearCaptured();
    ASSERT_TRUE(wolf->TakeDamage(5));  // more than is left: clamps to 0 and dies
    EXPECT_EQ(wolf->GetHealth(), 0);
    EXPECT_TRUE(wolf->_isInDeathSequence);
    EXPECT_FALSE(wolf->IsAlive());
    EXPECT_FALSE(wolf->TakeDamage(2));

    // The steps add up from the fatal hit: 0.3 is before the pin at 0.365, 0.4 is after it, and
    // 0.75 is past the end of the pulse at 0.365 + 0.5 / 1.618, about 0.67.
    runtime.StepSeconds(0.3);
    EXPECT_FALSE(wolf->_lockPos);
    runtime.StepSeconds(0.1);  // past 0.365 s: pinned in place, alive pulse running
    EXPECT_TRUE(wolf->_lockPos);
    EXPECT_FALSE(wolf->_isDead);
    runtime.StepSeconds(0.35);  // the pulse (0.5 at 1.618 per second) is over: the clone exists
    EXPECT_TRUE(wolf->_isDead);
    auto clones = engine::FindObjectsOfType<AnimalAI>(true);
    ASSERT_EQ(clones.size(), 2u);
    // The search promises no order here, so the clone is whichever of the two is not the dying
    // wolf.
    AnimalAI* clone = clones[0] == wolf ? clones[1] : clones[0];
    EXPECT_TRUE(clone->_hasRespawned);
    EXPECT_EQ(clone->transform().position(), wolf->_startSpawnPos);
    EXPECT_FALSE(engine::Log::HasCaptured(engine::LogType::Log, "CoinExplode:10"));

    // The dying wolf is destroyed during this step, so its pointer must not be used from here on;
    // only the clone's may.
    runtime.StepSeconds(0.7);  // the punch and the rewards: the dying wolf is gone
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "CoinExplode:10"));
    EXPECT_EQ(engine::FindObjectsOfType<AnimalAI>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<engine::Rigidbody>().size(), 3u);  // the drops

    // The clone waits 10 s, then comes into view when the character is near.
    runtime.StepSeconds(9.0);
    EXPECT_FALSE(clone->_spawned);
    EXPECT_FALSE(BodyShown(*clone));
    runtime.StepSeconds(1.6);
    EXPECT_TRUE(clone->_spawned);
    EXPECT_TRUE(BodyShown(*clone));
    EXPECT_FALSE(clone->_isDead);
    EXPECT_EQ(clone->GetHealth(), 10);
    // The clone is made from a wolf that has just been hit, so this shows it did not take a flash
    // tint as its base colour.
    EXPECT_EQ(clone->_baseMainMaterialColor, base);
    (void)player;
}

}  // namespace

namespace {

// Takes grid steps, not world units: (1, 0) finds the tile with _xPos 15 and _zPos 0. Gives null
// when no tile stands there.
LevelChunk* TileAt(int gx, int gz) {
    for (const auto& chunk : LevelController::_levelChunks) {
        if (chunk && chunk->_xPos == 15 * gx && chunk->_zPos == 15 * gz) return chunk.get();
    }
    return nullptr;
}

// An empty list gives 0 and would pass any upper limit, which is why the caller first asserts that
// there are animals.
float FarthestFromCharacter(const std::vector<AnimalAI*>& animals) {
    float farthest = 0.0f;
    for (AnimalAI* animal : animals) {
        farthest = std::max(farthest, Horizontal(animal->transform().position(), Player::GetTransform()->position()));
    }
    return farthest;
}

TEST(AnimalAIShippedHub, ABoughtTilesAnimalsGatherRoundTheCharacterAndFollowItsWalk) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    ASSERT_NE(engine::SceneManager::LoadScene("Game"), nullptr);
    runtime.StepFrames(5);
    LevelChunk* east = TileAt(1, 0);
    ASSERT_NE(east, nullptr);
    ASSERT_TRUE(east->_unlocked);
    // Collected while the tile is still locked, so the same animals can be followed from asleep to
    // gathered.
    const std::vector<AnimalAI*> animals = east->_unlocked->GetComponentsInChildren<AnimalAI>(true);
    ASSERT_FALSE(animals.empty());
    for (AnimalAI* animal : animals) EXPECT_FALSE(animal->_spawned) << "asleep while the tile is locked";

    // Payment goes in through repeated calls with frames between them. The limit of 40 turns a
    // tile that never opens into a failed assertion instead of an endless loop.
    for (int i = 0; i < 40 && !east->_isUnlocked; ++i) {
        east->Buy(1.0f);
        runtime.StepFrames(3);
    }
    ASSERT_TRUE(east->_isUnlocked);
    runtime.StepSeconds(6.0);
    for (AnimalAI* animal : animals) {
        EXPECT_TRUE(animal->_spawned);
        EXPECT_EQ(animal->_levelChunk.get(), east);
    }
    // A first-ring slot is 5 units out and its jitter adds at most 1 on each axis, about 6.4 in
    // all, so 7 leaves a little slack.
    EXPECT_LE(FarthestFromCharacter(animals), 7.0f) << "gathered round the character";

    // A slow walk east: they trail behind and close up once it stops.
    // A finger held 4 pixels right of where it landed: about a quarter of full speed, along +x.
    const engine::Vector2 centre{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
    // The press gets frames of its own before the finger moves, so the drag has a landing point to
    // be measured from.
    engine::InputInjector::TouchBegin(0, centre);
    runtime.StepFrames(2);
    // Past the drag threshold first, then back to the slow deflection.
    engine::InputInjector::TouchMove(0, {centre.x + 12.0f, centre.y});
    runtime.StepFrames(1);
    engine::InputInjector::TouchMove(0, {centre.x + 4.0f, centre.y});
    for (int step = 0; step < 8; ++step) {
        runtime.StepSeconds(0.5);
        // Checked every half second over the four-second walk, with a looser limit than at rest
        // because the animals trail behind.
        EXPECT_LE(FarthestFromCharacter(animals), 16.0f) << "at step " << step;
    }
    engine::InputInjector::TouchEnd(0);
    runtime.StepFrames(2);
    const Vector3 stop = Player::GetTransform()->position();
    // Shows that the drag really steered the character; the trailing checks would also pass if it
    // had stood still.
    EXPECT_GT(stop.x, 5.0f);
    runtime.StepSeconds(6.0);
    EXPECT_LE(FarthestFromCharacter(animals), 7.0f) << "back in the slot after the walk";
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

}  // namespace
