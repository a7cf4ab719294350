#include "game/characters/Couple.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/MovementAI.h"
#include "game/characters/Seat.h"
#include "presentation/HeartDialFill.h"
#include "tests/game/characters/ClubTestSupport.h"

namespace {

class CoupleTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        club_test::UseShippedContent();
        engine::Log::StartCapture();
        couple = club_test::AddCouple({0.0f, 0.0f, 0.0f});
    }
    // A guest already seated on `seat`, with its animator live.
    DatingAI* SeatOn(Seat* seat, bool male) {
        DatingAI* guest = club_test::MakeGuest(male);
        guest->sceneObject().SetActive(true);
        guest->_animator = guest->_movement->GetAnimator();
        seat->_AI = guest;
        guest->_seat = seat;
        guest->_seated = true;
        return guest;
    }
    static bool Talking(const DatingAI& guest) {
        return guest._animator->GetBool(guest._isMale ? "TALKMALE" : "TALKFEMALE");
    }
    Couple* couple = nullptr;
};

TEST_F(CoupleTest, ATalkCycleEndsOnTheFrameItsTotalReachesThreeSeconds) {
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    // Quarter-second frames sum to 3.0 exactly on the twelfth: that frame ends the cycle, where
    // waiting for the total to pass 3 would hold it at 3.0 for good.
    runtime.StepFrames(1, 0.25);
    couple->_seatedMatchTalkLength = 0.0f;
    runtime.StepFrames(11, 0.25);
    EXPECT_FALSE(Talking(*a));
    EXPECT_FLOAT_EQ(couple->_seatedMatchTalkLength, 2.75f);
    runtime.StepFrames(1, 0.25);
    EXPECT_TRUE(Talking(*a));
    EXPECT_TRUE(Talking(*b));
    EXPECT_FLOAT_EQ(couple->_seatedMatchTalkLength, 0.0f);
    EXPECT_EQ(couple->_naturalMatchedPersonA.get(), a);
    runtime.StepFrames(12, 0.25);
    EXPECT_FLOAT_EQ(couple->_seatedMatchTalkLength, 0.0f) << "and the next cycle ends the same way";
}

TEST_F(CoupleTest, ALoneOccupantNeverTalks) {
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    a->Talk();
    runtime.StepSeconds(7.0, 0.02);
    EXPECT_FALSE(Talking(*a)) << "the cycle stops a guest whose partner's seat is empty";
}

TEST_F(CoupleTest, AVipOrBarGuestDoesNotRaiseItsTalkFlag) {
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    a->_areaType = DatingAI::AreaType::VIP;
    b->_areaType = DatingAI::AreaType::Bar;
    runtime.StepSeconds(3.5, 0.02);
    EXPECT_FALSE(Talking(*a));
    EXPECT_FALSE(Talking(*b));
}

TEST_F(CoupleTest, SeatsReportTheirOccupants) {
    EXPECT_TRUE(couple->BothSeatsEmpty());
    EXPECT_EQ(couple->GetEmptySeat(), couple->_seatA.get());
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    a->_seated = false;  // claimed, still walking
    EXPECT_EQ(couple->GetEmptySeat(), couple->_seatB.get());
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    EXPECT_TRUE(couple->BothSeatsOccupied());
    EXPECT_FALSE(couple->BothSeatsSeated());
    EXPECT_EQ(couple->GetCompatiblePartner(*b), a) << "occupants need not be seated to be partners";
    a->_seated = true;
    EXPECT_TRUE(couple->SeatedCoupleMatched());
    EXPECT_EQ(couple->GetEmptySeat(), nullptr);
}

TEST_F(CoupleTest, ADanceFloorGuestGetsUpOnlyAfterTwentyNineSecondsOfOccupancy) {
    engine::Random::InitState(3);
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    a->_areaType = b->_areaType = DatingAI::AreaType::DanceFloor;
    runtime.StepSeconds(28.5, 0.05);
    EXPECT_TRUE(couple->BothSeatsOccupied()) << "not before 29 s";
    runtime.StepSeconds(60.0, 0.05);
    EXPECT_FALSE(couple->BothSeatsOccupied()) << "a check past 29 s that draws below 0.5 lets one up";
}

TEST_F(CoupleTest, NobodyGetsUpWhileAStageMatchRunsOrFromTheVipArea) {
    engine::Random::InitState(3);
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    a->_areaType = b->_areaType = DatingAI::AreaType::VIP;
    runtime.StepSeconds(90.0, 0.05);
    EXPECT_TRUE(couple->BothSeatsOccupied());
    a->_areaType = b->_areaType = DatingAI::AreaType::DanceFloor;
    MatchArea::MATCHING_IN_PROGRESS = true;
    runtime.StepSeconds(60.0, 0.05);
    EXPECT_TRUE(couple->BothSeatsOccupied());
}

TEST_F(CoupleTest, TheSelectionDialRunsForAboutEightTenthsOfASecond) {
    engine::SceneObject* dial = engine::Instantiate(*engine::Resources::LoadTemplate("Templates/HeartDial"));
    dial->SetActive(false);
    couple->_selectionHeart = dial->GetComponent<TavikEngine::HeartDialFill>();
    couple->SetHighlighted(true);
    runtime.StepSeconds(0.1, 0.02);
    EXPECT_FALSE(dial->activeSelf()) << "shown 0.125 s after the highlight";
    runtime.StepSeconds(0.1, 0.02);
    EXPECT_TRUE(dial->activeSelf());
    EXPECT_TRUE(couple->BeingSelected());
    runtime.StepSeconds(0.9, 0.02);
    EXPECT_TRUE(couple->IsChosen());
    EXPECT_FALSE(dial->activeSelf());
    couple->SetHighlighted(false);
    EXPECT_FALSE(couple->IsChosen());
}

}  // namespace
