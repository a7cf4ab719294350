/*
 * Checks a couple point's talk cycle, its seat queries, the rule for guests getting up, its
 * selection dial and the static list of couple points. Guests are placed on seats by hand, so the
 * tests need no floor, navigation or walking, and time moves only when a test steps the runtime.
 * The list tests compare Couple::FindAll with a full search of the scenes after each change to the
 * hierarchy, because both the members and their order must agree.
 */
#include "game/characters/Couple.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/MovementAI.h"
#include "game/characters/Seat.h"
#include "presentation/HeartDialFill.h"
#include "tests/game/characters/ClubTestSupport.h"

namespace {

// Every test starts with one active couple point at the origin. That point is also the first entry
// in the list tests, so their expected lists and counts include it.
class CoupleTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        club_test::UseShippedContent();
        engine::Log::StartCapture();
        couple = club_test::AddCouple({0.0f, 0.0f, 0.0f});
    }
    // A guest already seated on `seat`, with its animator live.
    DatingAI* SeatOn(Seat* seat, bool male) {
        // MakeGuest returns the body inactive, so it has to be switched on before it can be
        // updated. Seat and guest then point at each other: occupancy is read from the seat's _AI,
        // while being seated is a separate flag on the guest.
        DatingAI* guest = club_test::MakeGuest(male);
        guest->sceneObject().SetActive(true);
        guest->_animator = guest->_movement->GetAnimator();
        seat->_AI = guest;
        guest->_seat = seat;
        guest->_seated = true;
        return guest;
    }
    // The talk flag has a different name for each sex, so asking for the wrong one would read
    // false whatever the guest was doing.
    static bool Talking(const DatingAI& guest) {
        return guest._animator->GetBool(guest._isMale ? "TALKMALE" : "TALKFEMALE");
    }
    Couple* couple = nullptr;
};

// The list must give exactly what a walk of the scenes gives, active only and all, in order.
void ExpectSameAsSceneSearch(const char* step) {
    // The same two checks serve many steps, so the trace is what tells a reader which step failed.
    SCOPED_TRACE(step);
    EXPECT_EQ(Couple::FindAll(), engine::FindObjectsOfType<Couple>());
    EXPECT_EQ(Couple::FindAll(true), engine::FindObjectsOfType<Couple>(true));
}

TEST_F(CoupleTest, ATalkCycleEndsOnTheFrameItsTotalReachesThreeSeconds) {
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    // Quarter-second frames sum to 3.0 exactly on the twelfth: that frame ends the cycle, where
    // waiting for the total to pass 3 would hold it at 3.0 for good.
    runtime.StepFrames(1, 0.25);
    // The first frame has already added to the total, so it is reset here to make the count start
    // from zero. Eleven frames then give 11 * 0.25 = 2.75, one frame short of the end.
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
    // The flag is raised by hand first, so the test proves that the cycle lowers it and not merely
    // that it never rose. Seven seconds cover two full cycles of three.
    a->Talk();
    runtime.StepSeconds(7.0, 0.02);
    EXPECT_FALSE(Talking(*a)) << "the cycle stops a guest whose partner's seat is empty";
}

TEST_F(CoupleTest, AVipOrBarGuestDoesNotRaiseItsTalkFlag) {
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    a->_areaType = DatingAI::AreaType::VIP;
    b->_areaType = DatingAI::AreaType::Bar;
    // 3.5 s passes the end of one three-second cycle, the moment at which the dance floor and
    // default guests would start talking.
    runtime.StepSeconds(3.5, 0.02);
    EXPECT_FALSE(Talking(*a));
    EXPECT_FALSE(Talking(*b));
}

TEST_F(CoupleTest, SeatsReportTheirOccupants) {
    EXPECT_TRUE(couple->BothSeatsEmpty());
    EXPECT_EQ(couple->GetEmptySeat(), couple->_seatA.get());
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    // The seat keeps its _AI, so it is occupied but not seated. GetEmptySeat must pass over it and
    // BothSeatsSeated must stay false until the guest arrives.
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
    // Getting up depends on a random draw, so the seed is fixed to make the run repeatable.
    engine::Random::InitState(3);
    DatingAI* a = SeatOn(couple->_seatA.get(), true);
    DatingAI* b = SeatOn(couple->_seatB.get(), false);
    a->_areaType = b->_areaType = DatingAI::AreaType::DanceFloor;
    runtime.StepSeconds(28.5, 0.05);
    EXPECT_TRUE(couple->BothSeatsOccupied()) << "not before 29 s";
    // Sixty more seconds leave room for several checks after the 29 s mark, as a single draw may
    // come out at 0.5 or above and keep both seated.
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
    // The area now allows getting up, so only this flag holds them. Sixty seconds is beyond 29
    // even if occupancy were counted from here.
    MatchArea::MATCHING_IN_PROGRESS = true;
    runtime.StepSeconds(60.0, 0.05);
    EXPECT_TRUE(couple->BothSeatsOccupied());
}

TEST_F(CoupleTest, TheSelectionDialRunsForAboutEightTenthsOfASecond) {
    engine::SceneObject* dial = engine::Instantiate(*engine::Resources::LoadTemplate("Templates/HeartDial"));
    dial->SetActive(false);
    // The dial starts hidden and is wired in by hand, because AddCouple builds a couple point
    // without one.
    couple->_selectionHeart = dial->GetComponent<TavikEngine::HeartDialFill>();
    couple->SetHighlighted(true);
    runtime.StepSeconds(0.1, 0.02);
    EXPECT_FALSE(dial->activeSelf()) << "shown 0.125 s after the highlight";
    runtime.StepSeconds(0.1, 0.02);
    EXPECT_TRUE(dial->activeSelf());
    EXPECT_TRUE(couple->BeingSelected());
    // By now 1.1 s have passed since the highlight. The dial appears at 0.125 s and runs for about
    // 0.8 s, so it ends near 0.925 s, leaving some margin before the check.
    runtime.StepSeconds(0.9, 0.02);
    EXPECT_TRUE(couple->IsChosen());
    EXPECT_FALSE(dial->activeSelf());
    couple->SetHighlighted(false);
    EXPECT_FALSE(couple->IsChosen());
}

// [SECTION] The list of couple points

TEST_F(CoupleTest, TheListFollowsCouplePointsThatComeGoAndMoveInTheHierarchy) {
    Couple* b = club_test::AddCouple({5.0f, 0.0f, 0.0f});
    Couple* c = club_test::AddCouple({10.0f, 0.0f, 0.0f});
    ExpectSameAsSceneSearch("three roots");
    EXPECT_EQ(Couple::FindAll(), (std::vector<Couple*>{couple, b, c}));

    // One under another's object, and two on one object, come in walk order.
    Couple* under = club_test::AddCouple({0.0f, 0.0f, 5.0f});
    // The walk is depth first, so this one comes directly after its parent b and before c,
    // although it was created after both. The second component on c's object follows c.
    under->sceneObject().SetParent(&b->sceneObject());
    Couple* second = c->sceneObject().AddComponent<Couple>();
    ExpectSameAsSceneSearch("nested and shared");
    EXPECT_EQ(Couple::FindAll(), (std::vector<Couple*>{couple, b, under, c, second}));

    // The nested couple point is inactive only through its parent. It must leave the active list
    // yet stay in the one that includes inactive objects.
    b->sceneObject().SetActive(false);
    ExpectSameAsSceneSearch("a parent switched off hides both");
    // The filter goes by the object's active state and not by the component's enabled flag.
    c->enabled(false);
    ExpectSameAsSceneSearch("a disabled couple point on an active object still counts");
    b->sceneObject().SetActive(true);

    // Nothing is created or destroyed here, only the order of the roots changes, so a list kept in
    // order of creation would fail.
    c->sceneObject().siblingIndex(0);
    ExpectSameAsSceneSearch("a root moved to the front");
    couple->sceneObject().SetParent(&under->sceneObject());
    ExpectSameAsSceneSearch("re-parented below another");
    EXPECT_EQ(Couple::FindAll().front(), c);

    // By now b holds the nested point, which holds the fixture's own, so destroying b removes
    // three couple points. The list must drop them at once, before the end of the frame.
    engine::Destroy(&b->sceneObject());
    ExpectSameAsSceneSearch("destroyed: gone in the same frame");
    EXPECT_EQ(Couple::FindAll(), (std::vector<Couple*>{c, second}));
    runtime.StepFrames(1, 0.02);
    ExpectSameAsSceneSearch("and after the frame");
    // Only the component goes. Its object lives on, so c on the same object must remain listed.
    engine::DestroyImmediate(second);
    ExpectSameAsSceneSearch("a component destroyed at once");
    EXPECT_EQ(Couple::FindAll(), (std::vector<Couple*>{c}));
}

TEST_F(CoupleTest, TheListCountsCouplePointsThatNeverWokeAndKeepsScenesInWalkOrder) {
    // Built inactive, as on a locked tile: never awake, yet counted among all couple points.
    engine::SceneObject* locked = engine::SceneObject::Create("Locked");
    // Switched off before the component is added, since adding it to an active object would wake
    // it at once.
    locked->SetActive(false);
    Couple* sleeping = locked->AddComponent<Couple>();
    ASSERT_FALSE(sleeping->HasAwoken());
    ExpectSameAsSceneSearch("one asleep");
    EXPECT_EQ(Couple::FindAll(true).size(), 2u);
    locked->SetActive(true);
    ExpectSameAsSceneSearch("woken by its tile opening");

    // A couple point in a second scene comes after the first scene's, and one kept across
    // loads after both.
    engine::Scene* first = engine::SceneRegistry::active();
    engine::Scene* extra = engine::SceneRegistry::CreateScene("Extra");
    // New objects go into the active scene, so the extra scene is made active while the next two
    // couple points are built and the first is restored afterwards.
    ASSERT_TRUE(engine::SceneRegistry::SetActive(extra));
    Couple* elsewhere = club_test::AddCouple({0.0f, 0.0f, 9.0f});
    Couple* kept = club_test::AddCouple({0.0f, 0.0f, 12.0f});
    engine::DontDestroyOnLoad(&kept->sceneObject());
    ASSERT_TRUE(engine::SceneRegistry::SetActive(first));
    // Moves the fixture's couple point behind the locked one, so order within the first scene is
    // tested together with order across scenes.
    couple->sceneObject().siblingIndex(1);
    ExpectSameAsSceneSearch("three scenes");
    EXPECT_EQ(Couple::FindAll(), (std::vector<Couple*>{sleeping, couple, elsewhere, kept}));
    // Takes only the couple point still in that scene. The kept one was moved out by
    // DontDestroyOnLoad, so three remain.
    engine::SceneRegistry::Unload(extra);
    ExpectSameAsSceneSearch("a scene unloaded");

    // The shipped club, instantiated after start-up, joins with all its couple points.
    ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Club")), nullptr);
    ExpectSameAsSceneSearch("the club added");
    // Three were left after the unload, the woken one, the fixture's and the kept one, so the club
    // brings seven.
    EXPECT_EQ(Couple::FindAll().size(), 10u);
}

}  // namespace
