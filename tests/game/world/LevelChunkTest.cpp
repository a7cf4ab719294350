/*
 * Builds tiles in code, wakes them, starts them through the controller or by calling Initialise,
 * and then pays for them to see how they unlock. Money is static and each tile's remaining cost is
 * saved under a key made from its position, so tests set the money themselves and place tiles on
 * separate grid cells. Unlocking is spread over time: the flag changes at once, while content,
 * neighbouring pads, animals and slave tiles follow in later frames, which is why the tests step
 * the runtime between checks.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/CameraShake.h"
#include "game/characters/Couple.h"
#include "game/characters/GuestManager.h"
#include "game/characters/PlayerBehaviourBase.h"
#include "game/world/ChunkItem.h"
#include "game/world/CheatController.h"
#include "game/world/GlobalDefines.h"
#include "game/world/CurrencyController.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "services/SaveDataFacade.h"
#include "tests/game/world/TileTestSupport.h"
#include "tests/game/world/WorldTestSupport.h"

using TavikEngine::SaveData::SaveDataFacade;
using worldtest::MakeTile;
using worldtest::StartController;
using worldtest::Wake;

namespace {

class LevelChunkTest : public worldtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        runtime.StepFrames(10);  // game time well past the first payment interval
    }
    // Lets the paying pace pass before the next Buy.
    void NextPayment() { runtime.StepFrames(3); }
};

TEST_F(LevelChunkTest, SnapsInSinglePrecisionAndKeysByTruncatedPosition) {
    struct Row {
        float x;
        float snapped;
    };
    // 1/15 in single precision leaves the snapped values a hair inside the multiples of 15.
    const Row rows[] = {{15.0f, 14.999999f}, {30.0f, 29.999998f}, {-15.0f, -14.999999f}, {22.4f, 14.999999f}, {0.0f, 0.0f}};
    for (const Row& row : rows) EXPECT_EQ(LevelChunk::SnapDimension(row.x), row.snapped) << row.x;
    EXPECT_EQ(LevelChunk::SaveKey(14.999999f, 29.999998f), "chunk_14-29");
    // The first dash separates the two numbers and the second is the minus sign of z.
    EXPECT_EQ(LevelChunk::SaveKey(-14.999999f, -29.999998f), "chunk_-14--29");

    auto tile = MakeTile("Tile", 1, 2, 0);
    // Off the grid on purpose: x 16 snaps to the step at 15, z 31 to the one at 30, and y is set
    // to 1.75 whatever it was.
    tile.chunk->transform().position(engine::Vector3(16.0f, 5.0f, 31.0f));
    Wake(tile);
    tile.chunk->Initialise();
    const engine::Vector3 p = tile.chunk->transform().position();
    EXPECT_EQ(p.x, 14.999999f);
    EXPECT_EQ(p.y, 1.75f);
    EXPECT_EQ(p.z, 29.999998f);
    // These fields hold the rounded position, 15 and 30, while the key uses the truncated 14 and
    // 29. One cannot stand in for the other.
    EXPECT_EQ(tile.chunk->_xPos, 15);
    EXPECT_EQ(tile.chunk->_zPos, 30);
    tile.chunk->Save();
    EXPECT_TRUE(SaveDataFacade::HasKey("chunk_14-29"));
}

TEST_F(LevelChunkTest, StartsFromItsPriceOrItsStoredRemainingCost) {
    auto free = MakeTile("Free", 0, 0, 0);
    auto halfPaid = MakeTile("HalfPaid", 1, 0, 500);
    auto paid = MakeTile("Paid", 2, 0, 500);
    // Stored before the tiles wake, so they start from these amounts instead of their price of
    // 500. Grid columns 1 and 2 have the keys 14 and 29. A stored 0 means the tile is paid off.
    SaveDataFacade::SetDouble("chunk_14-0", 120);
    SaveDataFacade::SetDouble("chunk_29-0", 0);
    for (auto* t : {&free, &halfPaid, &paid}) Wake(*t);
    StartController();

    EXPECT_TRUE(free.chunk->_isUnlocked);
    EXPECT_FALSE(free.pad->activeSelf());
    EXPECT_TRUE(free.content->activeSelf());

    EXPECT_FALSE(halfPaid.chunk->_isUnlocked);
    EXPECT_TRUE(halfPaid.pad->activeSelf());
    EXPECT_EQ(halfPaid.label->text(), "120");
    EXPECT_FALSE(halfPaid.content->activeSelf());

    EXPECT_TRUE(paid.chunk->_isUnlocked);
    EXPECT_FALSE(paid.pad->activeSelf());
}

// One payment is the smallest of the whole part of the speed, the money and the remaining cost.
// With speed 7.9, money 3 and cost 10, that is min(7, 3, 10) = 3.
TEST_F(LevelChunkTest, BuyPaysAtTheTilesPaceWithinMoneyCostAndSpeed) {
    struct Row {
        const char* why;
        double money, cost;
        float speed;
        bool result;
        double paid;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {"money below 1 buys nothing", 0.5, 10, 1.0f, false, 0},
        {"the whole part of the speed", 10, 3, 1.0f, true, 1},
        {"never more than the money", 3, 10, 7.9f, true, 3},
        {"never more than the cost", 10, 0.5, 1.0f, true, 0.5},
        {"a speed past the int range", 50, 20, 3.0e9f, true, 20},
        {"an infinite speed", 50, 20, inf, true, 20},
        // Above 2^24 a float copy of 16777219 reads 16777220 and would leave -1.
        {"money above 2^24 in double", 16777219, 1e9, inf, true, 16777219},
    };
    int step = 0;
    for (const Row& row : rows) {
        // Each row gets its own column, because the remaining cost is saved by position and a
        // reused cell would start from the cost the previous row left.
        auto tile = MakeTile("Tile", step, 5, row.cost);
        ++step;
        Wake(tile);
        tile.chunk->Initialise();
        CurrencyController::_money = row.money;
        EXPECT_EQ(tile.chunk->Buy(row.speed), row.result) << row.why;
        EXPECT_DOUBLE_EQ(CurrencyController::_money, row.money - row.paid) << row.why;
        // The same amount must leave both sides. A cost of 0.5 takes 0.5 and not a whole coin, so
        // neither money nor cost drops below zero.
        EXPECT_DOUBLE_EQ(tile.chunk->_cost, row.cost - row.paid) << row.why;
        EXPECT_GE(CurrencyController::_money, 0.0) << row.why;
        NextPayment();
    }
}

TEST_F(LevelChunkTest, PaymentsStoreTheRemainingCostAndKeepThePace) {
    auto tile = MakeTile("Tile", 1, 0, 3);
    Wake(tile);
    tile.chunk->Initialise();
    CurrencyController::_money = 10;
    EXPECT_TRUE(tile.chunk->Buy(1.0f));
    // The default of -1 tells a missing key apart from a stored amount; here 3 - 1 = 2 was stored.
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("chunk_14-0", -1), 2);
    EXPECT_EQ(tile.label->text(), "2");
    EXPECT_TRUE(tile.chunk->Buy(1.0f));  // same interval: counts as buying, pays nothing
    EXPECT_DOUBLE_EQ(tile.chunk->_cost, 2);
    EXPECT_DOUBLE_EQ(CurrencyController::_money, 9);
}

// Only the whole part of the speed is paid. After 14 increases it is about 1.98 and still pays 1,
// after 15 it is about 2.08 and pays 2, so the first fifteen payments are ones.
TEST_F(LevelChunkTest, ASpeedGrowingFivePercentAStepPaysOnesForFifteenStepsThenTwos) {
    auto tile = MakeTile("Tile", 1, 0, 1000);
    Wake(tile);
    tile.chunk->Initialise();
    CurrencyController::_money = 1000;
    std::vector<double> payments;
    float speed = 1.0f;
    for (int i = 0; i < 17; ++i) {
        // Measures what was really taken from the cost, since Buy itself only returns whether the
        // tile is being bought.
        const double before = tile.chunk->_cost;
        tile.chunk->Buy(speed);
        payments.push_back(before - tile.chunk->_cost);
        speed *= 1.05f;
        NextPayment();
    }
    const std::vector<double> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2};
    EXPECT_EQ(payments, expected);
}

// Two payments of 1 unlock the first tile without leaving a key. BuyFree stores its 0 even with
// the bypass on.
TEST_F(LevelChunkTest, TheSaveBypassStopsPaymentsBeingStoredButNotAFreeUnlock) {
    auto* cheats = engine::SceneObject::Create("Cheats")->AddComponent<CheatController>();
    cheats->bypassSaveChunkUnlocked = true;
    auto tile = MakeTile("Tile", 1, 0, 2);
    auto other = MakeTile("Other", 2, 0, 5);
    Wake(tile);
    Wake(other);
    StartController();
    CurrencyController::_money = 10;
    tile.chunk->Buy(1.0f);
    NextPayment();
    tile.chunk->Buy(1.0f);
    EXPECT_TRUE(tile.chunk->_isUnlocked);
    EXPECT_FALSE(SaveDataFacade::HasKey("chunk_14-0"));
    other.chunk->BuyFree();
    EXPECT_DOUBLE_EQ(SaveDataFacade::GetDouble("chunk_29-0", -1), 0);
}

TEST_F(LevelChunkTest, PayingOffShowsTheContentAndHandsThePadToTheParentDependency) {
    auto start = MakeTile("Start", 0, 0, 0);
    auto first = MakeTile("First", 1, 0, 1);
    auto next = MakeTile("Next", 2, 0, 40);
    // The link is set from both ends before the tiles wake: next stays hidden because of its
    // dependency, and first uses its own link to show next's pad once it is paid off.
    first.chunk->_parentDependancyLevelChunk = next.chunk;
    next.chunk->_dependancyLevelChunk = first.chunk;
    for (auto* t : {&start, &first, &next}) Wake(*t);
    StartController();
    EXPECT_FALSE(next.pad->activeSelf());  // waits for its dependency

    CurrencyController::_money = 10;
    // A cost of 1 is settled by this single payment, so the tile is unlocked inside the call,
    // before any frame passes.
    first.chunk->Buy(1.0f);
    EXPECT_TRUE(first.chunk->_isUnlocked);
    EXPECT_TRUE(LevelChunk::TWEENING == false);
    EXPECT_FALSE(first.content->activeSelf());  // shown after the frame ends
    runtime.StepFrames(1);
    EXPECT_TRUE(first.content->activeSelf());
    EXPECT_FALSE(first.pad->activeSelf());
    EXPECT_TRUE(next.pad->activeSelf());
    EXPECT_EQ(next.label->text(), "40");
    // The flag is static, so it is shared by all tiles. It goes up with the reveal and is down
    // again once 0.6 seconds have passed.
    EXPECT_TRUE(LevelChunk::TWEENING);
    runtime.StepSeconds(0.6);
    EXPECT_FALSE(LevelChunk::TWEENING);
}

// The unlock needs two frames here: the first shows the content, the second recounts the couple
// points and activates the animals. Counting has to come after the content is shown, as a couple
// point under hidden content does not count.
TEST_F(LevelChunkTest, TheUnlockFrameAfterTheContentShowsStartsItsAnimalsAndRecountsTheCouplePoints) {
    auto* manager = engine::SceneObject::Create("GuestManager")->AddComponent<GuestManager>();
    auto start = MakeTile("Start", 0, 0, 0);
    auto tile = MakeTile("Tile", 1, 0, 1);
    engine::SceneObject::Create("Couple")->transform().SetParent(&tile.content->transform(), false);
    tile.content->transform().Find("Couple")->sceneObject().AddComponent<Couple>();
    auto* animalObject = engine::SceneObject::Create("Crab");
    animalObject->transform().SetParent(&tile.content->transform(), false);
    animalObject->AddComponent<AnimalAI>();
    Wake(start);
    Wake(tile);
    StartController();
    runtime.StepFrames(1);
    EXPECT_EQ(manager->_couplePointCount, 0) << "a locked tile's couple point is hidden";

    CurrencyController::_money = 5;
    tile.chunk->Buy(1.0f);
    runtime.StepFrames(1);
    EXPECT_TRUE(tile.content->activeSelf());
    runtime.StepFrames(1);
    EXPECT_EQ(manager->_couplePointCount, 1);
    // The captured log line is what this test uses as proof that the animal was activated.
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "ANIMAL ACTIVATE Crab"));
}

// Without a behaviour the call returns false and the caller's pointer is still null. With one it
// hands out that same object and not a copy, as the addresses match.
TEST_F(LevelChunkTest, HandsOutItsPlayerBehaviourOnlyWhenItNamesOne) {
    auto tile = MakeTile("Tile", 0, 0, 0);
    PlayerBehaviourBase* behaviour = nullptr;
    EXPECT_FALSE(tile.chunk->TryGetPlayerBehaviour(behaviour));
    EXPECT_EQ(behaviour, nullptr);
    PlayerBehaviourBase asset;
    tile.chunk->_playerBehaviour = &asset;
    EXPECT_TRUE(tile.chunk->TryGetPlayerBehaviour(behaviour));
    EXPECT_EQ(behaviour, &asset);
}

TEST_F(LevelChunkTest, SlavesFollowTheirMasterWithinAThirdOfASecondWithoutPunching) {
    auto start = MakeTile("Start", 0, 0, 0);
    auto master = MakeTile("Master", 1, 0, 1);
    auto slaveA = MakeTile("SlaveA", 2, 0, 1);
    auto slaveB = MakeTile("SlaveB", 1, 1, 1);
    // Both slaves name the master and only the master is ever paid. Their pads stay hidden, so
    // they cannot be bought on their own.
    slaveA.chunk->_masterLevelChunk = master.chunk;
    slaveB.chunk->_masterLevelChunk = master.chunk;
    for (auto* t : {&start, &master, &slaveA, &slaveB}) Wake(*t);
    StartController();
    EXPECT_FALSE(slaveA.pad->activeSelf());
    EXPECT_FALSE(slaveB.pad->activeSelf());

    // Both slaves write the same word, so the test fixes that the master comes first but not which
    // slave follows first.
    std::vector<std::string> order;
    master.chunk->_OnUnlock.Add([&] { order.push_back("master"); });
    slaveA.chunk->_OnUnlock.Add([&] { order.push_back("slave"); });
    slaveB.chunk->_OnUnlock.Add([&] { order.push_back("slave"); });
    CurrencyController::_money = 10;
    master.chunk->Buy(1.0f);
    runtime.StepFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"master"}));
    EXPECT_TRUE(slaveA.chunk->_isUnlocked);      // at once; its content waits for the delay
    EXPECT_FALSE(slaveA.content->activeSelf());
    // With the three frames above, this passes the delay of up to a third of a second, after which
    // the slaves raise their event and show their content.
    runtime.StepSeconds(0.4);
    EXPECT_EQ(order, (std::vector<std::string>{"master", "slave", "slave"}));
    EXPECT_TRUE(slaveA.content->activeSelf());
    EXPECT_TRUE(slaveB.content->activeSelf());
    EXPECT_FALSE(SaveDataFacade::HasKey("chunk_29-0"));  // a slave is never saved
    EXPECT_EQ(slaveA.chunk->transform().localScale(), engine::Vector3::one());
}

// The particle time is a fraction of the unlock time: 0.5 of 2 seconds puts the dust at 1 second.
// The checks at about 0.9 and 1.1 seconds lie on either side of it, and the last one, at about
// 2.1, comes after the end of the reveal.
TEST_F(LevelChunkTest, TheRevealAnimationEndsAtTheBaseScale) {
    auto* shake = engine::SceneObject::Create("Shake")->AddComponent<CameraShake>();
    auto* cheats = engine::SceneObject::Create("Cheats")->AddComponent<CheatController>();
    cheats->enableExperimentalChunkRevealModifier = true;
    cheats->chunkUnlockTime = 2.0f;
    cheats->chunkUnlockParticleTime = 0.5f;
    auto start = MakeTile("Start", 0, 0, 0);
    auto tile = MakeTile("Tile", 1, 0, 1);
    Wake(start);
    Wake(tile);
    StartController();
    CurrencyController::_money = 5;
    tile.chunk->Buy(1.0f);
    runtime.StepFrames(2);
    EXPECT_TRUE(LevelChunk::TWEENING);
    runtime.StepSeconds(0.9);
    EXPECT_FALSE(tile.chunk->_shownUnlockParticleFX);
    runtime.StepSeconds(0.2);
    EXPECT_TRUE(tile.chunk->_shownUnlockParticleFX);  // halfway through a 2 s reveal
    EXPECT_GT(shake->_shakeDuration, 0.0f) << "the dust comes with a damped shake";
    runtime.StepSeconds(1.0);
    EXPECT_FALSE(LevelChunk::TWEENING);
    // Compared exactly, so the animation has to finish on the base scale and not merely close to
    // it.
    EXPECT_EQ(tile.chunk->transform().localScale(), engine::Vector3::one());
}

// Only the hue survives. The input is a dull green, so raising saturation and value to full gives
// pure green, and the alpha of 0.5 is replaced by 1.
TEST_F(LevelChunkTest, TintColourOfFullSaturationAndValue) {
    const engine::Color c = LevelChunk::GetChunkColorForObjTinting(engine::Color(0.2f, 0.4f, 0.2f, 0.5f));
    EXPECT_NEAR(c.r, 0.0f, 1e-5f);
    EXPECT_NEAR(c.g, 1.0f, 1e-5f);
    EXPECT_NEAR(c.b, 0.0f, 1e-5f);
    EXPECT_EQ(c.a, 1.0f);
}

}  // namespace

namespace {

// Stands in for a character: records the tiles it is told it entered and left.
class ChunkVisitor : public engine::Behaviour {
public:
    // Each message overwrites the one before, so these hold only the latest tile entered and left;
    // null means nothing was told yet.
    engine::Ref<LevelChunk> entered, left;
    void OnEnterChunk(engine::Ref<LevelChunk> chunk) { entered = chunk; }
    void OnExitChunk(engine::Ref<LevelChunk> chunk) { left = chunk; }
};

// The body is kinematic and has no gravity, so a visitor stays where the test puts it. Every
// visitor gets the same player tag, so the tag cannot tell two of them apart.
ChunkVisitor* MakeVisitor(const char* name, const engine::Vector3& at) {
    auto* object = engine::SceneObject::Create(name);
    object->tag(GlobalDefines::TAG_PLAYER);
    object->transform().position(at);
    object->AddComponent<engine::SphereCollider>();
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic(true);
    body->useGravity(false);
    return object->AddComponent<ChunkVisitor>();
}

TEST_F(LevelChunkTest, EnteringAndLeavingAreToldToTheCharacterThatMoved) {
    auto home = MakeTile("Home", 0, 0, 0);
    auto away = MakeTile("Away", 1, 0, 0);
    for (auto* t : {&home, &away}) {
        auto* trigger = t->chunk->sceneObject().AddComponent<engine::BoxCollider>();
        trigger->isTrigger(true);
        // A width of 14 on a grid of 15 leaves a gap of 1 between neighbours: home covers x from
        // -7 to 7 and away from 8 to 22, so a visitor is never in both.
        trigger->size(engine::Vector3(14, 4, 14));
        // For a tile standing at y 1.75 this puts the trigger's centre at 1, the height at which
        // the visitors are placed.
        trigger->center(engine::Vector3(0, -0.75f, 0));
        Wake(*t);
    }
    auto* item = engine::SceneObject::Create("Item")->AddComponent<ChunkItem>();
    home.chunk->_chunkItem = item;
    EXPECT_FALSE(item->_outline->enabled());
    StartController();
    ChunkVisitor* human = MakeVisitor("Human", engine::Vector3(0, 1, 0));
    ChunkVisitor* rival = MakeVisitor("Rival", engine::Vector3(0, 1, 2));
    runtime.StepFrames(3);
    EXPECT_EQ(human->entered.get(), home.chunk);
    EXPECT_EQ(rival->entered.get(), home.chunk);
    EXPECT_TRUE(item->_outline->enabled());  // the tile's item is outlined while someone is on it

    // Jumps straight to the centre of the second tile, so entering it and leaving the first both
    // happen within the next frames.
    rival->transform().position(engine::Vector3(15, 1, 0));  // a rival tagged "Player" walks on
    runtime.StepFrames(3);
    EXPECT_EQ(rival->entered.get(), away.chunk);
    EXPECT_EQ(rival->left.get(), home.chunk);
    EXPECT_EQ(human->entered.get(), home.chunk);  // the human's tile stays its own
    // The human never moved, so the rival's leaving must not be reported to it even though both
    // carry the same tag.
    EXPECT_EQ(human->left.get(), nullptr);
}

}  // namespace

// Makes both handlers known by name. The test never calls them itself, so the visitor's fields
// fill only when a tile's message reaches them.
ISLE_REGISTER_TYPE(ChunkVisitor, "Tests.World.ChunkVisitor") {
    type.Base<engine::Behaviour>().Method("OnEnterChunk", &ChunkVisitor::OnEnterChunk).Method("OnExitChunk", &ChunkVisitor::OnExitChunk);
}
