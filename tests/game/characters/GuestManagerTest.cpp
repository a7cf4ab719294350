/*
 * Exercises the guest manager from its pure pacing rules up to the full game scene. Most tests
 * build a small club from couple points and a manager, then step frames so that the manager can
 * fill its pool of inactive guests, which later spawn and look for seats. The manager instance,
 * the tutorial flag and the matching flag are static, so tests set the state they depend on before
 * they query it. Seat choice is tested by writing guests straight into seats, without waiting for
 * them to walk there.
 */
#include "game/characters/GuestManager.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/Couple.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Seat.h"
#include "game/world/CoinExplosion.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/Tutorial.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class GuestManagerTest : public engine::testing::RuntimeTest {
protected:
    // Capture starts before the test body creates anything, so messages logged while the pool is
    // built can be checked later.
    void SetUp() override {
        club_test::UseShippedContent();
        engine::Log::StartCapture();
    }
    int ActiveGuests(const GuestManager& manager) const {
        int active = 0;
        // Pool entries exist for the whole run, so presence in the club is read from the active
        // flag; an empty reference counts as no guest.
        for (const auto& guest : manager._guests) active += guest && guest->sceneObject().activeSelf() ? 1 : 0;
        return active;
    }
};

// [SECTION] Pacing rules

TEST_F(GuestManagerTest, SpawnTickGapIsTheClampedLifetimeTimesTheDraw) {
    // The gaps follow lifetime / 16, clamped to 0.618 and 1, times k. Lifetime 12 gives 0.75 x 2 =
    // 1.5, while 300 would give 18.75, is held at 1, and yields 3 for k = 3.
    struct Row {
        float lifetime;
        int k;
        float gap;
    };
    const Row rows[] = {
        {0.0f, 1, 0.618f},     // a new manager: the floor of the clamp
        {9.888f, 3, 1.854f},   // lifetime / 16 meets the floor here
        {12.0f, 2, 1.5f},      // between: lifetime / 16 x k
        {16.0f, 1, 1.0f},      // the ceiling is reached
        {300.0f, 3, 3.0f},     // and held
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lifetime);
        EXPECT_NEAR(GuestManager::SpawnTickGap(row.lifetime, row.k), row.gap, 1e-4f);
    }
}

TEST_F(GuestManagerTest, SpawnsOnlyBelowOneAndAHalfGuestsPerCouplePointAndAfterTheFillGap) {
    // The fill column is active / (active + couplePoints): 4 guests on 3 points give 4/7, and 3 on
    // 3 give 0.5. With neither guests nor points it must be 0, not the result of 0 / 0.
    struct Row {
        int active;
        int couplePoints;
        float sinceLastSpawn;
        bool allowed;
        float fill;
    };
    const Row rows[] = {
        {0, 0, 100.0f, false, 0.0f},   // no open couple point: 0 x 1.5 is not above 0
        {0, 3, 0.001f, true, 0.0f},    // an empty club has no gap
        {0, 3, 0.0f, false, 0.0f},     // but not in the frame of the last spawn
        {4, 3, 10.0f, true, 4.0f / 7.0f},  // 4.5 > 4: the spawn that crosses the cap is allowed
        {5, 3, 10.0f, false, 5.0f / 8.0f}, // 4.5 > 5 fails
        {3, 3, 0.18f, false, 0.5f},    // one guest per point: gap 0.5 x 0.5 x 0.75 = 0.1875
        {3, 3, 0.19f, true, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.active << " guests, " << row.couplePoints << " points");
        // Starting from -1, which no row expects, makes the check fail if a refused spawn returns
        // without writing the fill.
        float fill = -1.0f;
        EXPECT_EQ(GuestManager::SpawnAllowed(row.active, row.couplePoints, row.sinceLastSpawn, &fill), row.allowed);
        EXPECT_NEAR(fill, row.fill, 1e-5f);
    }
}

// [SECTION] Pool

TEST_F(GuestManagerTest, BuildsItsPoolAfterItsFirstFrameFromBothFolders) {
    club_test::AddFloor();
    for (int i = 0; i < 3; ++i) club_test::AddCouple({-6.0f + 3.0f * i, 0.08f, 6.0f});
    club_test::AddCouple({6.0f, 0.08f, 6.0f}, false);  // on a locked tile: sized into the pool, not open
    GuestManager* manager = club_test::AddManager({-8.0f, 0.08f, -6.0f});
    runtime.StepFrames(1, kFrame);

    ASSERT_EQ(GuestManager::MAX_GUESTS, 8);
    // Two guests per couple point, the locked one included, make 4 x 2 = 8, while the open count
    // below stays at 3.
    ASSERT_EQ(manager->_guests.size(), 8u);
    EXPECT_EQ(manager->_couplePointCount, 3);
    // Males sit on even positions and take template n mod 5 of the sorted folder (Demon, Rocker,
    // Suit, Surfer, Tourist); females n mod 3 of (Glam, Sporty, Sundress).
    const char* models[] = {"Demon", "Sporty", "Suit", "Glam", "Tourist", "Sundress", "Rocker", "Sporty"};
    // Here n is the pool position itself: entry 6 gives 6 mod 5 = 1, Rocker, and entry 7 gives 7
    // mod 3 = 1, Sporty.
    for (std::size_t i = 0; i < 8; ++i) {
        DatingAI* guest = manager->_guests[i].get();
        SCOPED_TRACE(i);
        EXPECT_EQ(guest->_pIsMale(), i % 2 == 0);
        EXPECT_EQ(guest->_pIsDemon(), i == 0);
        // Searching from position 0 makes this a prefix test, so a model name may carry a suffix
        // after the template's name.
        EXPECT_EQ(guest->_pModel()->name().rfind(models[i], 0), 0u) << guest->_pModel()->name();
        EXPECT_FALSE(guest->sceneObject().activeSelf());
    }
    EXPECT_EQ(GuestManager::GetGuest(8), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "GetGuest index out of range for _guests"));

    // The first tick comes 1/30 s later and lands 16 units right of the manager (pool entry 1).
    runtime.StepFrames(3, kFrame);
    ASSERT_EQ(manager->_guestSpawnedCount, 1);
    // The manager stands at x = -8, so 16 units to its right is x = 8, the position checked next.
    EXPECT_TRUE(manager->_guests[1]->sceneObject().activeSelf());
    EXPECT_NEAR(manager->_guests[1]->transform().position().x, 8.0f, 0.05f);
}

TEST_F(GuestManagerTest, ALaterLoadOfTheSceneBuildsItsOwnPool) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_NE(engine::SceneManager::LoadScene("Empty"), nullptr);
        runtime.StepFrames(1, kFrame);
        club_test::AddCouple({0.0f, 0.08f, 3.0f});
        GuestManager* manager = club_test::AddManager();
        runtime.StepFrames(2, kFrame);
        // The instance and the added flag are static and outlive a scene load. The second pass
        // fails if a leftover value keeps the new manager from registering or from filling its
        // pool.
        EXPECT_EQ(GuestManager::_instance.get(), manager);
        EXPECT_EQ(manager->_guests.size(), 2u);
        EXPECT_TRUE(GuestManager::GUESTS_ADDED);
    }
}

TEST_F(GuestManagerTest, AFolderWithoutTemplatesLeavesThatSexOutWithAnError) {
    // A data folder with one male model and no female ones.
    const std::filesystem::path root = std::filesystem::path(runtime.dataFolder()) / "content";
    // Guests/Female is not created at all, so the female list has nothing to load from.
    std::filesystem::create_directories(root / "resources/Guests/Male");
    std::filesystem::create_directories(root / "resources/Templates");
    std::ofstream(root / "resources/Guests/Male/Plain.template.json") << R"({"name": "Plain"})";
    std::ofstream(root / "resources/Templates/Body.template.json")
        << R"({"name": "Body", "components": [{"type": "DatingAI"}], "children": [{"name": "Head"}]})";
    // This replaces the shipped content chosen in SetUp, and has to happen before the manager
    // loads its templates.
    engine::Application::dataPath(root.string());

    for (int i = 0; i < 2; ++i) club_test::AddCouple({2.0f * i, 0.0f, 0.0f});
    GuestManager* manager = club_test::AddManager();
    // The base body must be in place before the first step, because the pool is built from it
    // while frames run.
    manager->_genericBaseGuest = engine::Resources::LoadTemplate("Templates/Body");
    runtime.StepFrames(10, kFrame);

    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "GuestManager: no guest templates in \"Guests/Female\"; female guests skipped"));
    // Two couple points would give four guests; with the female half skipped, two remain and no
    // empty entries stand in for the others.
    ASSERT_EQ(manager->_guests.size(), 2u);
    for (const auto& guest : manager->_guests) EXPECT_TRUE(guest->_pIsMale());
}

// [SECTION] Spawning

TEST_F(GuestManagerTest, TheClubHoldsAtMostOneAndAHalfGuestsPerOpenCouplePoint) {
    engine::Random::InitState(17);
    club_test::AddFloor();
    for (int i = 0; i < 3; ++i) club_test::AddCouple({-6.0f + 4.0f * i, 0.08f, 6.0f});
    // The locked point must not raise the cap. Were it counted, 4 x 1.5 = 6 > 5 would let a sixth
    // guest in.
    club_test::AddCouple({10.0f, 0.08f, 6.0f}, false);
    GuestManager* manager = club_test::AddManager({-8.0f, 0.08f, -6.0f});
    int most = 0;
    // Counting after each of the 2400 frames, 40 s in all, also catches an overshoot that lasts
    // only a moment.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        runtime.StepFrames(1, kFrame);
        most = std::max(most, ActiveGuests(*manager));
    }
    EXPECT_EQ(most, 5) << "4.5 > 4 lets the fifth in, 4.5 > 5 keeps the sixth out";

    // While a stage pair is matching ticks pass without spawns, and the countdown is still drawn.
    GuestManager::GetGuest(1)->RemoveSelf();
    // The guest removed just above opens a place, so only this flag can hold spawns back now. With
    // the club still at its cap, an unchanged count would prove nothing.
    MatchArea::MATCHING_IN_PROGRESS = true;
    const int spawned = manager->_guestSpawnedCount;
    runtime.StepSeconds(10.0, kFrame);
    EXPECT_EQ(manager->_guestSpawnedCount, spawned);
    EXPECT_GT(manager->_nextGuestCountdown, 0.0f);
    MatchArea::MATCHING_IN_PROGRESS = false;
    // Four seconds outlast the longest gap tabulated above, 3. The count rises by exactly one
    // because the fifth guest fills the club again.
    runtime.StepSeconds(4.0, kFrame);
    EXPECT_EQ(manager->_guestSpawnedCount, spawned + 1) << "the guest that left is free again";
}

// [SECTION] Seat choice

TEST_F(GuestManagerTest, DuringTheTutorialAGuestTakesTheFreeSeatNearestTheManager) {
    Tutorial::COMPLETE = false;
    // The farthest point is created first, so a choice made by hierarchy order would return its
    // seat and fail.
    Couple* far = club_test::AddCouple({10.0f, 0.0f, 0.0f});
    Couple* near = club_test::AddCouple({3.0f, 0.0f, 0.0f});
    club_test::AddCouple({6.0f, 0.0f, 0.0f});
    club_test::AddManager();
    runtime.StepFrames(1, kFrame);
    DatingAI* guest = club_test::MakeGuest();

    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), near->_seatA.get());
    // Writing a guest into the seat is enough to make it count as occupied.
    near->_seatA->_AI = club_test::MakeGuest(false);
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), near->_seatB.get()) << "seat B of the same point is nearer still";
    (void)far;
}

TEST_F(GuestManagerTest, AfterTheTutorialAThirdOfGuestsLookFirstForASeatBesideAPartner) {
    Tutorial::COMPLETE = true;
    engine::Random::InitState(5);
    Couple* withPartner = club_test::AddCouple({0.0f, 0.0f, 0.0f});
    Couple* empty = club_test::AddCouple({5.0f, 0.0f, 0.0f});
    club_test::AddManager();
    runtime.StepFrames(1, kFrame);
    withPartner->_seatA->_AI = club_test::MakeGuest(false);
    DatingAI* guest = club_test::MakeGuest();

    int besidePartner = 0, emptyPoint = 0;
    const int tries = 3000;
    // The query picks a seat without reserving it, so all 3000 calls face the same choice and only
    // the random draw differs.
    for (int i = 0; i < tries; ++i) {
        Seat* seat = GuestManager::FindEmptySeatForNPC(guest);
        besidePartner += seat == withPartner->_seatB.get() ? 1 : 0;
        emptyPoint += seat == empty->_seatA.get() ? 1 : 0;
    }
    EXPECT_EQ(besidePartner + emptyPoint, tries) << "otherwise a point with both seats empty comes first";
    EXPECT_NEAR(static_cast<double>(besidePartner) / tries, 0.333, 0.03);

    // With no empty point left, any point with a free seat does.
    empty->_seatA->_AI = club_test::MakeGuest(false);
    empty->_seatB->_AI = club_test::MakeGuest();
    // Just one seat is free, so both ways of looking must end here and a single call is enough,
    // whatever the draw.
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), withPartner->_seatB.get());
    withPartner->_seatB->_AI = club_test::MakeGuest();
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), nullptr);
}

TEST_F(GuestManagerTest, TheSeatChoiceSeesCouplePointsThatMoveGoOrArriveAfterStartUp) {
    Tutorial::COMPLETE = true;
    Couple* first = club_test::AddCouple({0.0f, 0.0f, 0.0f});
    Couple* second = club_test::AddCouple({5.0f, 0.0f, 0.0f});
    club_test::AddManager();
    runtime.StepFrames(1, kFrame);
    // Nobody is seated, so a search for a seat beside a partner finds nothing and falls back to
    // the first empty point. The result is fixed without seeding.
    DatingAI* guest = club_test::MakeGuest();
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), first->_seatA.get());

    second->sceneObject().siblingIndex(0);
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), second->_seatA.get()) << "the first empty point in the hierarchy";
    // No frame runs between this call and the next query, so the point must be passed over as soon
    // as it is marked for destruction.
    engine::Destroy(&second->sceneObject());
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), first->_seatA.get()) << "a point being destroyed offers nothing";

    first->_seatA->_AI = club_test::MakeGuest(false);
    first->_seatB->_AI = club_test::MakeGuest();
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), nullptr);
    // Again no frame is stepped before the query, so a list of points gathered at start-up would
    // miss this one.
    Couple* late = club_test::AddCouple({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), late->_seatA.get()) << "a point opened later is offered at once";
    late->sceneObject().SetActive(false);
    EXPECT_EQ(GuestManager::FindEmptySeatForNPC(guest), nullptr) << "and not once switched off";
}

// [SECTION] The shipped club

TEST_F(GuestManagerTest, TheShippedClubFillsItsSeatsWithoutErrors) {
    ASSERT_NE(engine::SceneManager::LoadScene("Game"), nullptr);
    runtime.StepSeconds(45.0, 1.0 / 30.0);
    GuestManager* manager = GuestManager::_instance.get();
    ASSERT_NE(manager, nullptr);
    const int points = manager->_couplePointCount;
    ASSERT_GT(points, 0);
    int seated = 0, seatedInAreas = 0;
    for (const auto& guest : manager->_guests) {
        if (!guest || !guest->sceneObject().activeSelf() || !guest->_seated) continue;
        ++seated;
        seatedInAreas += guest->_areaType != DatingAI::AreaType::Default ? 1 : 0;
        ASSERT_NE(guest->GetSeat(), nullptr);
        EXPECT_EQ(guest->GetSeat()->sceneObject().tag(), "SeatTaken");
    }
    // The integer form rounds 1.5 x points up, matching the rule that lets the crossing spawn in:
    // 3 points give 10 / 2 = 5, and 4 give 13 / 2 = 6.
    EXPECT_EQ(seated, (points * 3 + 1) / 2) << "the club fills to its cap and everyone finds a seat";
    EXPECT_EQ(seatedInAreas, seated) << "every seat lies inside an area perimeter";
    for (const engine::LogEntry& entry : engine::Log::Captured()) EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
}

// [SECTION] Result screen

TEST_F(GuestManagerTest, EndingTheMatchClearsTheContinueButtonsHidesTheResultAndStopsTheConfetti) {
    ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Templates/GameHUD")), nullptr);
    GuestManager* manager = club_test::AddManager();
    auto* confetti = engine::SceneObject::Create("Confetti")->AddComponent<engine::ParticleSystem>();
    confetti->Play();
    manager->_confettiFX = confetti;
    runtime.StepFrames(2, kFrame);
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    ASSERT_NE(groups, nullptr);
    int clicks = 0;
    for (const char* name : {"ContinueWinButton", "ContinueDrawButton", "ContinueLoseButton"}) {
        // Each listener adds to one shared counter, so a single one left on any of the three
        // buttons shows up after EndMatch.
        groups->GetButton(name).second->onClick().AddListener([&clicks] { ++clicks; });
    }
    (void)groups->ShowElement("PVPWin");
    runtime.StepSeconds(0.5, kFrame);

    GuestManager::EndMatch();
    EXPECT_TRUE(GuestManager::WIN_SEQUENCE_FINISHED);
    for (const char* name : {"ContinueWinButton", "ContinueDrawButton", "ContinueLoseButton"}) {
        // Invoking the event directly skips the button's own input handling, so a count of 0 means
        // that the listeners are gone, not merely that the button is hidden.
        groups->GetButton(name).second->onClick().Invoke();
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(confetti->isEmitting());
    // The result fades out over time, so its alpha is read after half a second and not straight
    // after EndMatch.
    runtime.StepSeconds(0.5, kFrame);
    EXPECT_FLOAT_EQ(groups->GetElement("PVPWin").second->alpha(), 0.0f);
    EXPECT_TRUE(manager->_confettiFX) << "kept for 5 s while the last pieces fall";
    // The total is now 5.5 s after EndMatch, past the 5 s delay, and the reference turns false
    // once the confetti is destroyed.
    runtime.StepSeconds(5.0, kFrame);
    EXPECT_FALSE(manager->_confettiFX);
}

TEST_F(GuestManagerTest, ACoinExplosionAtThePlayerBurstsTheGoldItWasGiven) {
    GuestManager* manager = club_test::AddManager();
    manager->_coinExplosionPrefab = engine::Resources::LoadTemplate("Rewards/CoinExplosion");
    engine::SceneObject::Create("Player")->transform().position({2.0f, 0.0f, 3.0f});
    runtime.StepFrames(1, kFrame);
    GuestManager::CoinExplode(100.0);
    // No frame is stepped after CoinExplode, so the burst and its coin count must exist by the
    // time the call returns.
    CoinExplosion* burst = engine::FindObjectOfType<CoinExplosion>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->_coinCount, 10) << "100 in shares of 10";
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "WIN CoinExplode 100"));
}

}  // namespace

