// The guest's part once a stage pair's talk ends: responses, the demon's zap, the afterglow and
// the walk out, on guests made from the shipped body and models.

#include <gtest/gtest.h>

#include "engine/core/Invoker.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

// Each test builds its pair with MakePair and picks up at the moment the love sequence begins.
// Guest A stands at x = -1 and B at x = 1, and the tests rely on those signs for which way a guest
// faces and who leaves first.
class DatingAIStageTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { club_test::UseShippedContent(); }

    // A stage whose pair has the given outcome, and a guest pair standing on it, A on the left.
    void MakePair(bool isMatch, MatchResponseType response, bool demonA = false) {
        club_test::AddFloor();
        _stage = engine::SceneObject::Create("Stage")->AddComponent<MatchArea>();
        _stage->_isMatch = isMatch;
        _a = club_test::MakeGuest(true, demonA ? "Guests/Male/Demon" : "");
        _b = club_test::MakeGuest(false);
        for (DatingAI* guest : {_a, _b}) guest->StartDating();
        _a->transform().position({-1.0f, 0.08f, 0.0f});
        _b->transform().position({1.0f, 0.08f, 0.0f});
        // Gives both guests two frames on the floor at their new places before the sequence
        // starts.
        runtime.StepFrames(2);
        // The response and the match flag are static, shared by the whole club and not held by the
        // pair. They must be set before the sequence starts, because it picks each guest's part
        // from them.
        DatingAI::_matchResponse = response;
        MatchArea::MATCHING_IN_PROGRESS = true;
        // Called on A alone. The call also sets up B, as the partner checks in the love test show.
        _a->DoLoveSequenceWithPartner(*_b);
    }

    MatchArea* _stage = nullptr;
    DatingAI* _a = nullptr;
    DatingAI* _b = nullptr;
};

TEST_F(DatingAIStageTest, ALovePairTurnsToEachOtherShowsItsHeartAndItsAfterglowStopsWhenRemoved) {
    MakePair(true, MatchResponseType::ShyKiss);
    EXPECT_EQ(_a->_matchPartner.get(), _b);
    EXPECT_EQ(_b->_matchPartner.get(), _a);
    // Only A has this flag, and only A schedules the heart, so the pair shows one heart and not
    // two.
    EXPECT_TRUE(_a->_rejector);
    EXPECT_FALSE(_b->_rejector);
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "MatchedLoveHeart"));
    EXPECT_FALSE(engine::Invoker::IsInvoking(*_b, "MatchedLoveHeart"));
    runtime.StepSeconds(2.0);
    // A faces B (east), B faces A (west).
    EXPECT_NEAR(_a->transform().forward().x, 1.0f, 0.05f);
    EXPECT_NEAR(_b->transform().forward().x, -1.0f, 0.05f);

    _a->LeaveDatingArea();
    EXPECT_FALSE(MatchArea::MATCHING_IN_PROGRESS) << "the first of the pair to leave ends the freeze";
    EXPECT_TRUE(_a->_hasMatched);
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "Kiss"));
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "LovedUp"));
    EXPECT_TRUE(_a->_planLeavingRoute);
    runtime.StepSeconds(2.0);
    EXPECT_FALSE(_a->_planLeavingRoute) << "off to the exit after the first afterglow";
    // The afterglow is still scheduled at this point, so removal has to cancel it or it would go
    // on firing on a guest that has left.
    _a->RemoveSelf();
    EXPECT_FALSE(engine::Invoker::IsInvoking(*_a, "LovedUp"));
    EXPECT_FALSE(engine::Invoker::IsInvoking(*_a, "ResetCamera"));
}

TEST_F(DatingAIStageTest, ADemonOnTheLeftWithVomShrinksItsPartnersHeadForSixSecondsAndDimsTheSpotlight) {
    MakePair(false, MatchResponseType::Vom, true);
    ASSERT_TRUE(_a->_isDemon);
    ASSERT_TRUE(_b->_headBone);
    const Vector3 base = _b->_baseHeadBoneScale;
    // Checked before any further frame, so the spotlight is already off when MakePair returns.
    EXPECT_FALSE(MatchArea::ENABLE_SPOTLIGHT);
    runtime.StepSeconds(1.5);
    // The head shrinks to 0.382 of the scale it had at the start, so a base of 1 gives 0.382.
    // Comparing with the stored base keeps the test independent of the model's own size.
    EXPECT_NEAR(_b->_headBone->localScale().x, base.x * 0.382f, 0.01f);
    runtime.StepSeconds(6.0);
    EXPECT_NEAR(_b->_headBone->localScale().x, base.x, 0.01f) << "regrown 6 s later";
}

TEST_F(DatingAIStageTest, TheLeftGuestOfAFartPairTurnsAwayThenFartsInALoop) {
    MakePair(false, MatchResponseType::Fart);
    ASSERT_TRUE(_a->_doFart);
    EXPECT_FALSE(_b->_doFart);
    runtime.StepSeconds(0.3);
    EXPECT_NEAR(_a->transform().forward().x, -1.0f, 0.05f) << "its back to the partner";
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "ResetFart")) << "a 3.25 s jet";
    // 3.6 s have now passed, beyond the 3.25 s jet, so the pending call has switched from the one
    // that stops the jet to the one that starts it. Half a second later it has switched back.
    runtime.StepSeconds(3.3);
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "Fart")) << "a pause after the jet";
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(engine::Invoker::IsInvoking(*_a, "ResetFart")) << "and again";
    _a->LeaveDatingArea();
    EXPECT_FALSE(_a->_doFart);
}

TEST_F(DatingAIStageTest, ARejectedGuestOnTheLeftOfTheWorldStartsOutBeforeOneOnTheRight) {
    MakePair(false, MatchResponseType::Begging);
    // Both leave in the same frame with the same outcome, so only their side can separate them. At
    // 0.5 s B has set off and A has not, and at 2 s both are on their way.
    _a->LeaveDatingArea();
    _b->LeaveDatingArea();
    // The first afterglow sends a guest to the exit.
    runtime.StepSeconds(0.5);
    EXPECT_FALSE(_a->_planLeavingRoute);
    EXPECT_TRUE(_b->_planLeavingRoute);
    runtime.StepSeconds(1.5);
    EXPECT_FALSE(_b->_planLeavingRoute);
}

}  // namespace
