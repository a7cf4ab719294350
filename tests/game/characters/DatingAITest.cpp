/*
 * Checks how a guest reacts to being looked at, how it finds, takes and leaves a seat, how it
 * joins a crowd reaction and when its interest bubble hides. Looking is simulated by calling
 * AttemptGrabbing once after each frame, as the dial fills while looks keep coming and empties
 * once they stop. The seat tests add a floor, one couple point and a manager, then let the guest
 * walk there by itself. Static flags for the tutorial, the stage match and the guest pool steer
 * much of this, so tests set them before the guest starts.
 */
#include "game/characters/DatingAI.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Couple.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MatchArea.h"
#include "game/characters/MovementAI.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/characters/SpeechBubble.h"
#include "game/characters/InterestItemData.h"
#include "engine/ui/Image.h"
#include "game/world/Tutorial.h"
#include "presentation/HeartDialFill.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

// Time is stepped at 50 frames a second, so the margins around each expected moment are several
// frames wide.
constexpr double kFrame = 1.0 / 50.0;

// Marks the tutorial complete for each test, so the guest behaves as in normal play. Tests that
// build their own runtime set up again what they need.
class DatingAITest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        club_test::UseShippedContent();
        engine::Log::StartCapture();
        Tutorial::COMPLETE = true;
    }

    // A seated guest the character can look at.
    DatingAI* SeatedGuest() {
        DatingAI* guest = club_test::MakeGuest();
        guest->StartDating();
        // Set by hand, with no seat or couple point behind it. A guest becomes grabbable only
        // while seated, as the walking row in the brief look test shows.
        guest->_seated = true;
        runtime.StepFrames(1, kFrame);
        return guest;
    }

    // Looks at the guest every frame for `seconds`.
    void Look(DatingAI& guest, double seconds) {
        // Adding 0.5 rounds to the nearest frame. Plain truncation could lose one when the
        // division lands just below a whole number: 0.5 s is 25 frames and 0.34 s is 17.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            runtime.StepFrames(1, kFrame);
            // The look comes after the frame, so no time has passed since the last look when this
            // returns, and a caller's wait is measured from it.
            guest.AttemptGrabbing();
        }
    }

    static bool DialShown(const DatingAI& guest) { return guest._grabDialFill->sceneObject().activeSelf(); }
    static bool Flag(const DatingAI& guest, const char* name) { return guest._animator->GetBool(name); }
};

// [SECTION] The grab dial

TEST_F(DatingAITest, TheDialFillsAtItsRateAndEmptiesOneSecondAfterTheLastLook) {
    DatingAI* guest = SeatedGuest();
    // 0.5 s at 1.236 per second gives 0.618.
    Look(*guest, 0.5);
    EXPECT_NEAR(guest->_grabAttemptFrac, 0.618f, 0.01f) << "1.236 per second";
    EXPECT_TRUE(DialShown(*guest));
    EXPECT_FALSE(guest->_canBeGrabbed);

    // In all 0.84 s of looking would give about 1.04, so the exact 1 also shows that the dial is
    // clamped.
    Look(*guest, 0.34);  // past 1 at about 0.81 s
    EXPECT_FLOAT_EQ(guest->_grabAttemptFrac, 1.0f);
    EXPECT_TRUE(guest->_canBeGrabbed);
    EXPECT_FALSE(DialShown(*guest)) << "a full dial hides";

    // 0.96 s and then 0.06 s put the two checks on either side of the one-second limit, at 0.96
    // and 1.02.
    runtime.StepSeconds(0.96, kFrame);
    EXPECT_TRUE(guest->_canBeGrabbed) << "still within a second of the last look";
    runtime.StepSeconds(0.06, kFrame);
    EXPECT_FLOAT_EQ(guest->_grabAttemptFrac, 0.0f);
    EXPECT_FALSE(guest->_canBeGrabbed);
}

TEST_F(DatingAITest, AGuestLookedAtBrieflyEndsWithAnEmptyHiddenDial) {
    struct Row {
        bool seated;
        double look;
        double away;
        float fill;
        bool grabbable;
        bool shown;
    };
    const Row rows[] = {
        {true, 0.5, 1.02, 0.0f, false, false},   // looked at, then ignored for a second
        {true, 0.5, 0.5, 0.618f, false, true},   // still waiting out the second
        {false, 1.0, 0.0, 1.0f, false, false},   // full while walking: not grabbable
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.look << " s looked, " << row.away << " s away");
        // A runtime of its own for each row keeps guests and elapsed time from carrying over. It
        // is this one that must be stepped, which is why the loop below repeats Look instead of
        // calling it.
        engine::testing::TestRuntime fresh;
        club_test::UseShippedContent();
        DatingAI* guest = club_test::MakeGuest();
        guest->sceneObject().SetActive(true);
        guest->_seated = row.seated;
        fresh.StepFrames(1, kFrame);
        for (int i = 0; i < static_cast<int>(row.look / kFrame + 0.5); ++i) {
            fresh.StepFrames(1, kFrame);
            guest->AttemptGrabbing();
        }
        // The last row waits zero seconds, so its dial is read while still full, and only the
        // missing seat keeps the guest from being grabbable.
        fresh.StepSeconds(row.away, kFrame);
        EXPECT_NEAR(guest->_grabAttemptFrac, row.fill, 0.01f);
        EXPECT_EQ(guest->_canBeGrabbed, row.grabbable);
        EXPECT_EQ(DialShown(*guest), row.shown);
    }
}

TEST_F(DatingAITest, AGuestBeingLookedAtStandsStill) {
    club_test::AddFloor();
    DatingAI* guest = club_test::MakeGuest();
    guest->SetPosition({0.0f, 0.08f, 0.0f});
    guest->StartDating();  // no manager, so no seat: it stands where it is
    runtime.StepFrames(2, kFrame);
    // Without a destination the guest would stand still anyway. This gives it somewhere to walk,
    // so that the look is what stops it.
    guest->_movement->SetDestination({10.0f, 0.08f, 0.0f});
    guest->AttemptGrabbing();
    const Vector3 start = guest->transform().position();
    // Looking goes on in every frame for half a second, long enough for a walking guest to move
    // well beyond the 0.05 allowed.
    for (int i = 0; i < 25; ++i) {
        runtime.StepFrames(1, kFrame);
        guest->AttemptGrabbing();
    }
    EXPECT_LT((guest->transform().position() - start).magnitude(), 0.05f);
    // The stop works by switching the agent off, so code that sets a destination cannot assume the
    // agent is on.
    EXPECT_FALSE(guest->_movement->_navAgent->enabled());
}

// [SECTION] Seats

class DatingAISeatTest : public DatingAITest {
protected:
    // Adds the seats' surroundings to the base set-up. The guest is made last, after the floor and
    // manager have had two frames, and is not started, so each test can set flags and its area
    // first.
    void SetUp() override {
        DatingAITest::SetUp();
        club_test::AddFloor();
        couple = club_test::AddCouple({4.0f, 0.08f, 4.0f});
        manager = club_test::AddManager({-6.0f, 0.08f, -6.0f});
        GuestManager::GUESTS_ADDED = true;  // no pool: the test's own guest is the only one
        runtime.StepFrames(2, kFrame);
        guest = club_test::MakeGuest();
        guest->SetPosition({0.0f, 0.08f, 0.0f});
    }
    Couple* couple = nullptr;
    GuestManager* manager = nullptr;
    DatingAI* guest = nullptr;
};

TEST_F(DatingAISeatTest, ASeatSearchKeepsRetryingWhileAStageMatchRuns) {
    MatchArea::MATCHING_IN_PROGRESS = true;
    guest->StartDating();
    // Seven seconds span at least one retry, so the seat is still free because the retry was
    // refused and not because none was made.
    runtime.StepSeconds(7.0, kFrame);
    EXPECT_EQ(couple->_seatA->_AI.get(), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "SEARCHING FOR EMPTY SEAT"));

    MatchArea::MATCHING_IN_PROGRESS = false;
    runtime.StepSeconds(3.5, kFrame);
    // The guest is never told that the match ended. It finds out at its next retry, and claiming
    // then sets the seat's occupant, its tag and the manager's flag together.
    EXPECT_EQ(couple->_seatA->_AI.get(), guest) << "the next retry, at most 3.5 s later, claims it";
    EXPECT_EQ(couple->_seatA->sceneObject().tag(), "SeatTaken");
    EXPECT_FALSE(GuestManager::ALL_SEATS_EMPTY);
}

TEST_F(DatingAISeatTest, ASeatFoundDuringAMatchIsNotSatOnUntilClaimed) {
    MatchArea::MATCHING_IN_PROGRESS = true;
    guest->StartDating();
    runtime.StepSeconds(1.0, kFrame);
    // The guest may hold a seat that does not hold the guest. Occupancy must therefore be read
    // from the seat's _AI, not from GetSeat.
    EXPECT_EQ(guest->GetSeat(), couple->_seatA.get()) << "the search keeps what it found";
    EXPECT_FALSE(guest->_seated);
    EXPECT_TRUE(guest->_movement->_navAgent->enabled());
}

TEST_F(DatingAISeatTest, ASeatThatCannotBeTakenWhileThePathIsComputingIsTriedAgain) {
    MatchArea::MATCHING_IN_PROGRESS = true;  // arrives without a seat
    guest->StartDating();
    MatchArea::MATCHING_IN_PROGRESS = false;
    // Drops the retry left by the refused search. With the match flag already lowered, the pending
    // path is the only thing that can refuse TakeASeat, and any later claim must come from a retry
    // that this call schedules.
    guest->CancelInvoke();
    runtime.StepFrames(1, kFrame);
    // A destination asked for in this frame keeps the path pending until the navigation runs.
    ASSERT_TRUE(guest->_movement->SetDestination({-5.0f, 0.08f, 5.0f}));
    // Guards the test's own premise: if the path were already computed, the seat would be taken at
    // once and the retry never used.
    ASSERT_TRUE(guest->_movement->GetPathPending());
    guest->TakeASeat(couple->_seatA.get());
    EXPECT_EQ(couple->_seatA->_AI.get(), nullptr);

    runtime.StepSeconds(6.0, kFrame);
    EXPECT_EQ(couple->_seatA->_AI.get(), guest);
    EXPECT_TRUE(guest->_seated);
    // The guest needs only to be near the seat's centre, since where the agent comes to rest is
    // not exact.
    EXPECT_LT((guest->transform().position() - couple->_seatA->transform().position()).magnitude(), 0.6f);
}

TEST_F(DatingAISeatTest, ASeatedGuestSitsOrDancesByItsArea) {
    struct Row {
        DatingAI::AreaType area;
        const char* pose;
        bool agentStaysOn;
    };
    // The rows show two separate choices. The pose is dancing for the dance floor and default
    // areas and sitting for the other two, while the agent stays on only on the dance floor.
    const Row rows[] = {
        {DatingAI::AreaType::DanceFloor, "DANCING", true},
        {DatingAI::AreaType::Default, "DANCING", false},
        {DatingAI::AreaType::VIP, "SIT", false},
        {DatingAI::AreaType::Bar, "SIT", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(DatingAI::AreaTypeName(row.area));
        engine::testing::TestRuntime fresh;
        club_test::UseShippedContent();
        Tutorial::COMPLETE = true;
        club_test::AddFloor();
        Couple* point = club_test::AddCouple({4.0f, 0.08f, 4.0f});
        club_test::AddManager({-6.0f, 0.08f, -6.0f});
        GuestManager::GUESTS_ADDED = true;
        fresh.StepFrames(2, kFrame);
        DatingAI* walker = club_test::MakeGuest();
        walker->SetPosition({0.0f, 0.08f, 0.0f});
        // Set before StartDating, so the area is known by the time the guest reaches its seat.
        walker->_areaType = row.area;
        walker->StartDating();
        // Five frames are enough to claim the seat and set off, but not to cover the distance of
        // over 5 units, so the guest is caught running.
        fresh.StepFrames(5, kFrame);
        EXPECT_TRUE(Flag(*walker, "RUN"));
        fresh.StepSeconds(6.0, kFrame);
        ASSERT_TRUE(walker->_seated);
        EXPECT_TRUE(Flag(*walker, row.pose));
        EXPECT_FALSE(Flag(*walker, "RUN"));
        EXPECT_EQ(walker->_movement->_navAgent->enabled(), row.agentStaysOn);
        const float seatYaw = point->_seatA->transform().eulerAngles().y;
        // DeltaAngle takes the short way round, so 359 against 1 counts as 2 degrees and not 358.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(walker->transform().eulerAngles().y, seatYaw), 0.0f, 1.0f)
            << "turned to the seat's yaw";
    }
}

TEST_F(DatingAISeatTest, GettingUpFreesTheSeatAndLooksForAnotherTwoSecondsLater) {
    guest->StartDating();
    runtime.StepSeconds(6.0, kFrame);
    ASSERT_TRUE(guest->_seated);
    Seat* first = couple->_seatA.get();
    // The seat is checked before any frame runs, so it must be freed inside the call. The second
    // argument is true in the case tested here, where the guest goes on to look for another seat.
    guest->LeaveSeat(guest->transform().position() + Vector3::forward() * 2.82f, true);
    EXPECT_EQ(first->_AI.get(), nullptr);
    EXPECT_EQ(first->sceneObject().tag(), "SeatEmpty");
    EXPECT_FALSE(guest->_seated);
    // The checks at 1.9 s and 2.1 s bracket the two-second delay, which keeps the guest from
    // dropping straight back into the seat it has just left.
    runtime.StepSeconds(1.9, kFrame);
    EXPECT_EQ(first->_AI.get(), nullptr);
    runtime.StepSeconds(0.2, kFrame);
    EXPECT_EQ(first->_AI.get(), guest) << "the same seat is the only free one";
}

// [SECTION] Crowd reactions

TEST_F(DatingAISeatTest, ACrowdReactionToAStageMatchEndsTenSecondsLater) {
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    stage->AddComponent<MatchArea>()->_isMatch = true;
    guest->_areaType = DatingAI::AreaType::DanceFloor;
    guest->StartDating();
    runtime.StepSeconds(6.0, kFrame);
    ASSERT_TRUE(guest->_seated);

    // The event is raised directly, so no stage pair has to play out. The stage built above
    // supplies the outcome, a match, for which a happy reaction is expected.
    MatchArea::_OnMatch.Invoke();
    runtime.StepFrames(1, kFrame);
    EXPECT_TRUE(Flag(*guest, "HAPPYCROWD"));
    // With the single frame before it, this reaches 9.82 s, and the next step reaches 10.12 s, one
    // on each side of the ten-second end.
    runtime.StepSeconds(9.8, kFrame);
    EXPECT_TRUE(Flag(*guest, "HAPPYCROWD"));
    runtime.StepSeconds(0.3, kFrame);
    EXPECT_FALSE(Flag(*guest, "HAPPYCROWD"));
}

// [SECTION] Interests

TEST_F(DatingAITest, TheInterestIconWaitsOnTheBubbleWhichHidesOnlyWhenNobodyLooksOrFocuses) {
    engine::SceneObject::Create("Player")->AddComponent<Player>();  // holds the interest assets
    DatingAI* guest = SeatedGuest();
    SpeechBubble* bubble = guest->_interestBubble.get();
    ASSERT_NE(bubble, nullptr) << "the guest template carries its interest bubble";

    guest->SetInterest(DatingAI::InterestType::Ghosts);
    EXPECT_EQ(guest->_interest, DatingAI::InterestType::Ghosts);
    ASSERT_NE(bubble->_spriteDisplay->sprite(), nullptr);
    // The bubble shows the very icon held in the player's item data, so the Player object has to
    // exist before an interest is set.
    EXPECT_EQ(bubble->_spriteDisplay->sprite(), Player::GetItemDataFromType(DatingAI::InterestType::Ghosts)->icon);
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Hidden) << "set, not shown";

    bubble->Show();
    // Any fill above zero counts as being looked at. Setting it by hand separates this rule from
    // the timing of the dial.
    guest->_grabAttemptFrac = 0.3f;
    guest->HideInterest();
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Showing) << "kept while the dial fills";
    guest->_grabAttemptFrac = 0.0f;
    guest->HideInterest();
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Hidden);

    Couple* couple = club_test::AddCouple({5.0f, 0.0f, 0.0f});
    // The link runs from guest to seat to couple point, and the focus is read at its end. The dial
    // is still at zero from the step before, so focus alone keeps the bubble up.
    guest->_seat = couple->_seatA;
    couple->SetPlayerFocus(true);
    bubble->Show();
    guest->HideInterest();
    EXPECT_EQ(bubble->GetStatus(), SpeechBubble::DisplayStatus::Showing) << "kept while the player is at its couple point";
}

}  // namespace

