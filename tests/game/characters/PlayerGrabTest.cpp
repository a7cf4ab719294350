// The character's grab gesture: the grab rays, the grab on touching a seat, the lift, the
// release a quarter second later, the throw onto the stage and the fallback with no free seat.

#include <gtest/gtest.h>

#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/CameraShake.h"
#include "game/characters/DatingAI.h"
#include "game/characters/Seat.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/world/Tutorial.h"

using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 100.0;

class PlayerGrabTest : public ::testing::Test {
protected:
    static void AddFloor() {
        engine::SceneObject* floor = engine::SceneObject::Create("Floor");
        floor->transform().position({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->size({400.0f, 1.0f, 400.0f});
    }

    static Player* AddPlayer() {
        engine::SceneObject* object = engine::SceneObject::Create("Player");
        object->tag("Player");
        object->transform().position({0.0f, 1.0f, 0.0f});
        auto* controller = object->AddComponent<engine::CharacterController>();
        auto* player = object->AddComponent<Player>();
        player->_characterController = controller;
        return player;
    }

    static Seat* AddSeat(const char* name, const Vector3& position, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        if (parent != nullptr) object->transform().SetParent(&parent->transform(), false);
        object->transform().position(position);
        object->tag("SeatEmpty");
        return object->AddComponent<Seat>();
    }

    static MatchArea* AddStage() {
        engine::SceneObject* object = engine::SceneObject::Create("Stage");
        object->transform().position({0.0f, 0.5f, 20.0f});
        auto* stage = object->AddComponent<MatchArea>();
        stage->_matchPointA = AddSeat("StageSeatA", {-1.5f, 0.5f, 20.0f}, object);
        stage->_matchPointB = AddSeat("StageSeatB", {1.5f, 0.5f, 20.0f}, object);
        return stage;
    }

    // Seated as the guest's own arrival leaves it.
    static void SitOn(DatingAI* guest, Seat* seat) {
        guest->_seat = seat;
        guest->_seated = true;
        seat->_AI = guest;
        seat->sceneObject().tag("SeatTaken");
    }

    // A seated guest at `position` whose body is a tall trigger on the guests' layer.
    static DatingAI* AddSeatedGuest(const char* name, const Vector3& position, bool male = true) {
        Seat* seat = AddSeat((std::string(name) + "Seat").c_str(), position);
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->layer(9);
        object->transform().position(position);
        auto* body = object->AddComponent<engine::BoxCollider>();
        body->size({1.0f, 8.0f, 1.0f});
        body->isTrigger(true);
        auto* guest = object->AddComponent<DatingAI>();
        guest->_isMale = male;
        SitOn(guest, seat);
        return guest;
    }

    // The contact comes with the first physics steps.
    static void StepUntilGrabbed(engine::testing::TestRuntime& runtime, const Player& player) {
        for (int i = 0; i < 10 && !player._grabbedNPC; ++i) runtime.StepFrames(1, kFrame);
    }

    // A guest ready to be grabbed on a seat that the character is standing on.
    static DatingAI* AddGrabbableGuestUnderfoot(bool male = true) {
        DatingAI* guest = AddSeatedGuest("Guest", {0.0f, 1.0f, 0.5f}, male);
        auto* contact = guest->_seat->sceneObject().AddComponent<engine::BoxCollider>();
        contact->size({2.0f, 2.0f, 2.0f});
        contact->isTrigger(true);
        guest->_canBeGrabbed = true;
        return guest;
    }
};

// A grab in play: a runtime capturing the log, the tutorial done, the floor and the character.
class PlayerGrabPlayTest : public PlayerGrabTest {
protected:
    PlayerGrabPlayTest() {
        engine::Log::StartCapture();
        Tutorial::COMPLETE = true;
        AddFloor();
        player = AddPlayer();
    }
    engine::testing::TestRuntime runtime;
    Player* player = nullptr;
};

TEST_F(PlayerGrabTest, LookingAtASeatedGuestFillsItsDialThroughTheThreeRays) {
    struct Row {
        const char* name;
        Vector3 guestPosition;
        bool matching, blocked, tutorialDone;
        bool grabbable;
    };
    const Row rows[] = {
        {"straight ahead", {0.0f, 1.0f, 2.0f}, false, false, true, true},
        {"ahead to the right", {1.2f, 1.0f, 2.5f}, false, false, true, true},
        {"behind", {0.0f, 1.0f, -4.0f}, false, false, true, false},
        {"while a pair is matched", {0.0f, 1.0f, 2.0f}, true, false, true, false},
        {"after a match", {0.0f, 1.0f, 2.0f}, false, true, true, false},
        {"before the tutorial's grab seat", {0.0f, 1.0f, 2.0f}, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::testing::TestRuntime runtime;
        AddFloor();
        AddPlayer();
        DatingAI* guest = AddSeatedGuest("Guest", row.guestPosition);
        Tutorial::COMPLETE = row.tutorialDone;
        runtime.StepFrames(1, kFrame);
        MatchArea::MATCHING_IN_PROGRESS = row.matching;
        Player::GRABBING_BLOCKED = row.blocked;
        // The dial needs about 0.81 s of looking.
        runtime.StepSeconds(0.6, kFrame);
        EXPECT_FALSE(guest->_canBeGrabbed);
        runtime.StepSeconds(0.4, kFrame);
        EXPECT_EQ(guest->_canBeGrabbed, row.grabbable);
    }
}

TEST_F(PlayerGrabPlayTest, GrabLiftsTheGuestReleasesItAQuarterSecondLaterAndThrowsItOntoTheStage) {
    MatchArea* stage = AddStage();
    DatingAI* guest = AddGrabbableGuestUnderfoot(true);
    Seat* oldSeat = guest->_seat.get();

    StepUntilGrabbed(runtime, *player);
    ASSERT_EQ(player->_grabbedNPC.get(), guest);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "Player GRAB SeatTaken"));
    EXPECT_TRUE(Player::IsHoldingNPC());
    EXPECT_EQ(oldSeat->sceneObject().tag(), "SeatEmpty");
    EXPECT_FALSE(guest->_seated);
    const float grabTime = engine::Time::time();

    // Released after 1.25 / 5 = 0.25 s: the back swing starts then.
    float releasedAfter = -1.0f;
    for (int i = 0; i < 40 && releasedAfter < 0.0f; ++i) {
        runtime.StepFrames(1, kFrame);
        if (player->_throwBackSwingTime > 0.0f) releasedAfter = engine::Time::time() - grabTime;
    }
    EXPECT_NEAR(releasedAfter, 0.25f, 0.015f);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "ThrowNPC"));
    EXPECT_GT(player->_grabCooldownTime, 3.9f);

    // The lift (1 / 2.18 s for a guest facing the character's way) puts a male 6.2 overhead.
    runtime.StepSeconds(0.25, kFrame);
    EXPECT_NEAR(guest->transform().position().y, player->transform().position().y + 6.2f, 0.2f);

    // Back swing of about 0.35 s, then a one-second jump to 6 units above seat A.
    runtime.StepSeconds(0.2, kFrame);
    EXPECT_GT(player->_throwAnimTime, 0.0f);
    EXPECT_TRUE(guest->_inMatchArea);
    // Halfway through the flight: above the seat's line, on its way to 6 units over seat A.
    runtime.StepSeconds(0.5, kFrame);
    EXPECT_GT(guest->transform().position().y, stage->transform().position().y + 4.0f);
    runtime.StepSeconds(0.5, kFrame);
    const Vector3 seatA = stage->_matchPointA->transform().position();
    EXPECT_NEAR(guest->transform().position().x, seatA.x, 0.01f);
    EXPECT_NEAR(guest->transform().position().z, seatA.z, 0.01f);
    EXPECT_NEAR(guest->transform().position().y, stage->transform().position().y, 0.01f) << "set down on the stage";
    EXPECT_GT(player->_NPCGetUpAnimTime, 0.0f);

    // It gets up 2 s after landing, claims seat A and the character's hands are free.
    runtime.StepSeconds(2.1, kFrame);
    EXPECT_EQ(stage->_matchPointA->_AI.get(), guest);
    EXPECT_FALSE(player->_grabbedNPC);
    EXPECT_FALSE(Player::IsHoldingNPC());
}

TEST_F(PlayerGrabPlayTest, WithNoFreeStageSeatTheGuestGoesBackToFindingASeatAndTheHandsAreFree) {
    MatchArea* stage = AddStage();
    // Two guests on their way to the stage seats take both of them.
    for (Seat* seat : {stage->_matchPointA.get(), stage->_matchPointB.get()}) {
        auto* walker = engine::SceneObject::Create("Walker")->AddComponent<DatingAI>();
        walker->_seat = seat;
        seat->_AI = walker;
    }
    DatingAI* guest = AddGrabbableGuestUnderfoot(false);
    const float seatHeight = guest->transform().position().y;
    StepUntilGrabbed(runtime, *player);
    ASSERT_EQ(player->_grabbedNPC.get(), guest);

    runtime.StepSeconds(0.3, kFrame);
    EXPECT_FALSE(player->_grabbedNPC);
    EXPECT_FALSE(Player::IsHoldingNPC());
    EXPECT_FALSE(engine::Log::HasCaptured(engine::LogType::Log, "ThrowNPC"));
    EXPECT_FLOAT_EQ(guest->transform().position().y, seatHeight) << "set down, not left hanging overhead";
    EXPECT_FALSE(guest->_seat) << "looking for a seat again";
    EXPECT_EQ(player->_grabCooldownTime, 0.0f) << "no throw, so no cooldown";
}

TEST_F(PlayerGrabPlayTest, TheOlderMergeFlowDropsAHeldGuestAndSendsARejectedOneAway) {
    DatingAI* guest = AddGrabbableGuestUnderfoot(true);
    StepUntilGrabbed(runtime, *player);
    ASSERT_EQ(player->_grabbedNPC.get(), guest);
    runtime.StepSeconds(0.1, kFrame);

    // Nothing sets a partner: the held guest is only put down.
    player->OldMatchingAnimFlow();
    EXPECT_FALSE(player->_grabNPCObj);

    // With a partner and no match the held guest is slapped away and looks for a seat again.
    DatingAI* partner = AddSeatedGuest("Partner", {3.0f, 1.0f, 3.0f}, false);
    player->_mergePartnerNPC = partner;
    player->OldMatchingAnimFlow();
    EXPECT_TRUE(engine::Invoker::IsInvoking(*guest, "OnSlapped"));
    EXPECT_TRUE(engine::Invoker::IsInvoking(*guest, "FindASeat"));
    EXPECT_TRUE(engine::Invoker::IsInvoking(*player, "SlapFX"));
}

TEST_F(PlayerGrabTest, TheMergeFlowsMatchAndSlapEffectsShakeTheCamera) {
    struct Row {
        void (*effect)(Player&);
        float duration, intensity, frequency;
    };
    const Row rows[] = {
        {[](Player& p) { p.MatchFX({}); }, 0.1875f, 0.25f, 2.0f},
        {[](Player& p) { p.SlapFX(); }, 0.375f, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        engine::testing::TestRuntime runtime;
        auto* shake = engine::SceneObject::Create("Shake")->AddComponent<CameraShake>();
        Player* player = AddPlayer();
        runtime.StepFrames(1);
        row.effect(*player);
        EXPECT_FLOAT_EQ(shake->_shakeDuration, row.duration);
        EXPECT_FLOAT_EQ(shake->_intensity, row.intensity);
        EXPECT_FLOAT_EQ(shake->_frequency, row.frequency);
    }
}

}  // namespace

