/*
 * Checks how a MatchArea pairs two guests, from the drawn outcome through dance styles and
 * responses to the payout. The static rule functions run from tables with a Script in place of
 * chance, so a row can fix both the result and the number of draws. The stage tests build two
 * seats, put guests on them and step frames, because the talk and the leaving run on frame time.
 * FORCE_MATCH and INCORRECT_MATCH_COUNT are static and carry over from one pair to the next.
 */
#include "game/characters/MatchArea.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/ui/Image.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/DatingAI.h"
#include "game/characters/Seat.h"
#include "game/characters/Player.h"
#include "game/world/CheatController.h"
#include "game/world/CoinExplosion.h"
#include "presentation/FadeMaterial.h"

using Style = MatchArea::EAnimationDanceType;
using Response = MatchResponseType;
using Override = CheatController::MATCH_FORCE_TYPE;

namespace {

// Hands out the listed draws in order; running out is a test fault.
struct Script {
    std::deque<float> draws;
    // The returned function keeps a pointer to this Script and takes from its deque, so the Script
    // has to outlive every call, including those made through a stage's _random.
    MatchArea::RandomSource Source() {
        return [this] {
            EXPECT_FALSE(draws.empty()) << "the rule drew more often than the row expects";
            if (draws.empty()) return 0.0f;
            const float v = draws.front();
            draws.pop_front();
            return v;
        };
    }
};

class MatchAreaTest : public engine::testing::RuntimeTest {
protected:
    // A started stage with two seats; the frame runs its Start.
    MatchArea* AddStage() {
        engine::SceneObject* object = engine::SceneObject::Create("Stage");
        auto* stage = object->AddComponent<MatchArea>();
        stage->_matchPointA = AddSeat("SeatA", object, {-1.0f, 0.0f, 0.0f});
        stage->_matchPointB = AddSeat("SeatB", object, {1.0f, 0.0f, 0.0f});
        // The seats are assigned before this frame, so Start already sees both. Start also sets
        // FORCE_MATCH, so a test that wants an unforced pair has to clear it after AddStage.
        runtime.StepFrames(1);
        return stage;
    }

    static Seat* AddSeat(const char* name, engine::SceneObject* parent, const engine::Vector3& position) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->transform().SetParent(&parent->transform(), false);
        object->transform().localPosition(position);
        object->tag("SeatEmpty");
        return object->AddComponent<Seat>();
    }

    static DatingAI* AddGuest(const char* name, bool male) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        auto* guest = object->AddComponent<DatingAI>();
        guest->_isMale = male;
        return guest;
    }

    // Claimed as a guest walking to it does, seated as its arrival leaves it.
    static void ClaimSeat(DatingAI* guest, Seat* seat) {
        // The link runs both ways, and a claim alone leaves _seated as it was. That gap is what
        // separates BothSeatsOccupied from BothSeatsSeated.
        guest->_seat = seat;
        seat->_AI = guest;
        seat->sceneObject().tag("SeatTaken");
    }
    static void SeatGuest(DatingAI* guest, Seat* seat) {
        ClaimSeat(guest, seat);
        guest->transform().position(seat->transform().position());
        guest->_seated = true;
    }

    static void SetOverride(Override value) {
        engine::SceneObject* object = engine::SceneObject::Create("CheatController");
        object->AddComponent<CheatController>()->_MATCH_OVERRIDE = value;
    }

    // Decides `pairs` outcomes in a row, one per pair.
    static std::vector<bool> DecidePairs(MatchArea& stage, int pairs) {
        std::vector<bool> outcomes;
        for (int i = 0; i < pairs; ++i) {
            // The first call of a pair decides and returns true; the second, for the other guest,
            // returns false. ResetMatchArea then opens the next pair but keeps the static miss
            // count and force flag, which is how a run of pairs can reach a third miss.
            EXPECT_TRUE(stage.SetupVenueMatchChance());
            EXPECT_FALSE(stage.SetupVenueMatchChance()) << "the second guest of a pair decided again";
            outcomes.push_back(stage._pIsAMatch());
            stage.ResetMatchArea();
        }
        return outcomes;
    }
};

TEST_F(MatchAreaTest, OutcomesForceALoveMatchAtStartAndAfterEveryThirdMissAndHonourTheOverride) {
    struct Row {
        const char* name;
        Override override;
        std::vector<float> draws;  // one per pair that is not forced
        std::vector<bool> outcomes;
        int countAfter;
        bool forceAfter;
    };
    // The first row traced: pair 1 is forced and draws nothing, 0.9 misses (count 1), 0.1 is love
    // (count stays 1), 0.7 misses (2) and 0.5 misses (3). The third miss sets the count back to 0
    // and forces pair 6, so six pairs take four draws.
    const Row rows[] = {
        // Forced first; miss, love, miss, miss: the love in between does not reset the count.
        {"no override", Override::NONE, {0.9f, 0.1f, 0.7f, 0.5f}, {true, false, true, false, false, true}, 0, false},
        {"no override, love at 0.4999", Override::NONE, {0.4999f, 0.5f}, {true, true, false}, 1, false},
        // FAIL still consumes the forced match, and the misses drawn under it count.
        {"fail", Override::FAIL, {0.1f, 0.9f, 0.9f, 0.9f}, {false, false, false, false, false, false}, 0, false},
        // SUCCESS pays every pair, yet the misses it hides still advance the count.
        {"success", Override::SUCCESS, {0.9f, 0.9f}, {true, true, true}, 2, false},
        {"success, third miss", Override::SUCCESS, {0.9f, 0.9f, 0.9f}, {true, true, true, true}, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::testing::TestRuntime fresh;
        if (row.override != Override::NONE) SetOverride(row.override);
        MatchArea* stage = AddStage();
        EXPECT_TRUE(MatchArea::FORCE_MATCH) << "a stage start forces the first match";
        // The inner braces choose the deque's range constructor, since vector iterators are not
        // floats. A row without draws gives an empty deque, and then a single draw fails the test.
        Script script{{row.draws.begin(), row.draws.end()}};
        stage->_random = script.Source();
        EXPECT_EQ(DecidePairs(*stage, static_cast<int>(row.outcomes.size())), row.outcomes);
        EXPECT_TRUE(script.draws.empty());
        EXPECT_EQ(MatchArea::INCORRECT_MATCH_COUNT, row.countAfter);
        EXPECT_EQ(MatchArea::FORCE_MATCH, row.forceAfter);
    }
}

TEST_F(MatchAreaTest, SeededOutcomesNeverRunPastThreeMissesAndEveryStageStartOpensWithLove) {
    for (int seed : {1, 7, 4242}) {
        SCOPED_TRACE(seed);
        engine::testing::TestRuntime fresh;
        MatchArea* stage = AddStage();
        engine::RandomGenerator generator(seed);
        // The cap is the largest float below 1, so a generator value of exactly 1 does not reach
        // the stage.
        stage->_random = [&generator] { return std::min(generator.value(), 0.99999994f); };
        const std::vector<bool> outcomes = DecidePairs(*stage, 200);
        ASSERT_TRUE(outcomes.front());
        int misses = 0;
        int loves = 0;
        for (bool love : outcomes) {
            misses = love ? misses : misses + 1;
            if (!love) { EXPECT_LE(misses % 4, 3); }
            loves += love ? 1 : 0;
        }
        // Random draws alone give half; the forced ones add more.
        EXPECT_GT(loves, 100);

        // A later start forces the next pair again, whatever the count says.
        stage->_random = [] { return 0.9f; };
        // A miss here needs no force to be pending after the 200 pairs. A seed whose third miss
        // fell on the last of them would fail this line, so check that when changing the seeds.
        EXPECT_FALSE(DecidePairs(*stage, 1).front());
        MatchArea* restarted = AddStage();
        restarted->_random = [] { return 0.9f; };
        EXPECT_TRUE(DecidePairs(*restarted, 1).front());
    }
}

TEST_F(MatchAreaTest, FirstStyleFollowsTheThrownGuestsSexDemonAndOutcome) {
    struct Row {
        bool male, demon, match;
        std::vector<float> draws;
        Style expected;
    };
    // A man in a love match takes no draw. In a miss, 0.618 gives him TWERK at once, while 0.5
    // leads to a second draw: 0.7 gives QUIRKY, and 0.5 gives SILLY_MALE, or TWERK for a demon. A
    // woman's miss can go one draw deeper, as in 0.1, 0.9, 0.3.
    const Row rows[] = {
        {true, false, true, {}, Style::QUIRKY},
        {true, false, false, {0.618f}, Style::TWERK},
        {true, false, false, {0.5f, 0.7f}, Style::QUIRKY},
        {true, false, false, {0.5f, 0.5f}, Style::SILLY_MALE},
        {true, true, false, {0.5f, 0.5f}, Style::TWERK},
        {false, false, true, {0.6f}, Style::COOL},
        {false, false, true, {0.7f, 0.2f}, Style::QUIRKY},
        {false, false, false, {0.1f, 0.2f}, Style::QUIRKY},
        {false, false, false, {0.1f, 0.9f, 0.3f}, Style::SILLY_FEMALE},
        {false, true, false, {0.1f, 0.9f, 0.618f}, Style::TWERK},
    };
    for (const Row& row : rows) {
        Script script{{row.draws.begin(), row.draws.end()}};
        EXPECT_EQ(MatchArea::ChooseFirstStyle(row.male, row.demon, row.match, script.Source()), row.expected)
            << "male " << row.male << " demon " << row.demon << " match " << row.match;
        EXPECT_TRUE(script.draws.empty());
    }
}

TEST_F(MatchAreaTest, SecondGuestMovesTheStyleOnOrPicksAnyForAMiss) {
    struct Row {
        Style current;
        bool male, match;
        float draw;
        Style expected;
    };
    // In a love match a draw of 0.3 moves the style on, COOL to QUIRKY to TWERK to SILLY_MALE to
    // SILLY_FEMALE, while 0.618 keeps it. In a miss the draw picks the style outside that order:
    // 0.45 gives SILLY_FEMALE even to a man, and 0.99 gives TWERK.
    const Row rows[] = {
        {Style::COOL, true, true, 0.3f, Style::QUIRKY},
        {Style::QUIRKY, false, true, 0.3f, Style::TWERK},
        {Style::TWERK, true, true, 0.3f, Style::SILLY_MALE},
        {Style::SILLY_MALE, false, true, 0.3f, Style::SILLY_FEMALE},
        {Style::COOL, true, true, 0.618f, Style::COOL},
        {Style::QUIRKY, true, false, 0.0f, Style::COOL},
        {Style::QUIRKY, true, false, 0.45f, Style::SILLY_FEMALE},
        {Style::QUIRKY, true, false, 0.99f, Style::TWERK},
    };
    for (const Row& row : rows) {
        Script script{{row.draw}};
        EXPECT_EQ(MatchArea::MoveOnStyle(row.current, row.male, row.match, script.Source()), row.expected)
            << MatchArea::StyleName(row.current) << " draw " << row.draw;
    }
}

TEST_F(MatchAreaTest, ResponseChoiceAndItsAnimatorFlags) {
    struct Choice {
        bool match;
        std::vector<float> draws;
        Response expected;
    };
    // One draw settles a love match. A miss stops after one draw at 0.2 with Fart, but 0.7 leads
    // to a second draw, which gives Vom at 0.3 and Begging at 0.7.
    const Choice choices[] = {
        {true, {0.5f}, Response::ShyKiss},     {true, {0.618f}, Response::PassionateKiss},
        {false, {0.2f}, Response::Fart},       {false, {0.7f, 0.3f}, Response::Vom},
        {false, {0.7f, 0.7f}, Response::Begging},
    };
    for (const Choice& row : choices) {
        Script script{{row.draws.begin(), row.draws.end()}};
        EXPECT_EQ(MatchArea::ChooseResponse(row.match, script.Source()), row.expected);
        EXPECT_TRUE(script.draws.empty());
    }

    struct Flag {
        Response response;
        bool left, male, demon;
        // In these rows v changes the result for ShyKiss with left set: BASHFUL at 0.9, JOYJUMP at
        // 0.1. A man without left gets BLOWKISS at both values.
        float v;
        const char* expected;
    };
    // One response can give the two sides different flags: Fart is FARTING with left set and
    // SHOCKED without, Begging is ANGRY and BEG. A demon gets DEMONMAGIC with left set but plain
    // VOM without. Responses that have no flag give an empty string.
    const Flag flags[] = {
        {Response::ShyKiss, true, true, false, 0.9f, "BASHFUL"},
        {Response::ShyKiss, false, true, false, 0.9f, "BLOWKISS"},
        {Response::ShyKiss, true, true, false, 0.1f, "JOYJUMP"},
        {Response::ShyKiss, false, true, false, 0.1f, "BLOWKISS"},
        {Response::ShyKiss, false, false, false, 0.3f, "JOYJUMP"},
        {Response::PassionateKiss, true, true, false, 0.0f, "LOWKISS"},
        {Response::PassionateKiss, false, false, false, 0.0f, "HIGHKISS"},
        {Response::Vom, true, false, false, 0.0f, "VOM"},
        {Response::Vom, true, true, true, 0.0f, "DEMONMAGIC"},
        {Response::Vom, false, true, true, 0.0f, "VOM"},
        {Response::Fart, true, true, false, 0.0f, "FARTING"},
        {Response::Fart, false, true, false, 0.0f, "SHOCKED"},
        {Response::Begging, true, true, false, 0.0f, "ANGRY"},
        {Response::Begging, false, true, false, 0.0f, "BEG"},
        {Response::RunAway, true, true, false, 0.0f, ""},
        {Response::NULL_RESPONSE, false, true, false, 0.0f, ""},
    };
    for (const Flag& row : flags) {
        EXPECT_EQ(MatchArea::ResponseFlag(row.response, row.left, row.male, row.demon, row.v), row.expected)
            << "response " << static_cast<int>(row.response) << " left " << row.left << " v " << row.v;
    }
}

TEST_F(MatchAreaTest, EmptySeatIsAThenBThenNone) {
    MatchArea* stage = AddStage();
    EXPECT_TRUE(stage->BothSeatsEmpty());
    EXPECT_EQ(stage->GetEmptySeat(), stage->_matchPointA.get());
    ClaimSeat(AddGuest("Guest1", true), stage->GetEmptySeat());
    EXPECT_EQ(stage->GetEmptySeat(), stage->_matchPointB.get());
    ClaimSeat(AddGuest("Guest2", false), stage->GetEmptySeat());
    EXPECT_EQ(stage->GetEmptySeat(), nullptr);
    EXPECT_TRUE(stage->BothSeatsOccupied());
    EXPECT_FALSE(stage->BothSeatsSeated()) << "claimed, not yet sat down";
}

TEST_F(MatchAreaTest, PairTalksUnderTheFreezeAndEndsOnTheFrameThatReachesTheTalkLength) {
    engine::Log::StartCapture();
    MatchArea* stage = AddStage();
    // A draw of 0.5 is a miss, so the match seen below can come just from the force that the stage
    // start set.
    stage->_random = [] { return 0.5f; };
    DatingAI* a = AddGuest("GuestA", true);
    DatingAI* b = AddGuest("GuestB", false);
    int matches = 0;
    MatchArea::_OnMatch.Add([&matches] { ++matches; });

    // One seated guest and one still walking: no talk.
    SeatGuest(a, stage->_matchPointA.get());
    ClaimSeat(b, stage->_matchPointB.get());
    // Five seconds is longer than a whole talk of 3.82 s, so a talk started by one seated guest
    // alone would show here.
    runtime.StepSeconds(5.0);
    EXPECT_FALSE(MatchArea::MATCHING_IN_PROGRESS);

    stage->SetupVenueMatchChance();  // the forced first match
    b->_seated = true;
    runtime.StepFrames(1, 0.25);
    EXPECT_TRUE(MatchArea::MATCHING_IN_PROGRESS);
    EXPECT_TRUE(MatchArea::ENABLE_SPOTLIGHT);
    EXPECT_TRUE(Player::GRABBING_BLOCKED);

    // A total landing exactly on the talk length ends the talk; it must not stall the stage.
    ASSERT_EQ(3.57f + 0.25f, MatchArea::MATCH_TIME);
    // The length is set by hand to 0.25 short of MATCH_TIME, so one frame of 0.25 s brings it to
    // the limit. The assertion above makes sure the float sum equals MATCH_TIME exactly; otherwise
    // this edge would not be tested.
    stage->_seatedMatchTalkLength = 3.57f;
    runtime.StepFrames(1, 0.25);
    EXPECT_EQ(matches, 1);
    EXPECT_TRUE(stage->BothSeatsEmpty());
    EXPECT_EQ(stage->_seatedMatchTalkLength, 0.0f);
    EXPECT_EQ(a->_matchPartner.get(), b);
    // The guest on seat A is marked as the rejector even though this pair is a love match.
    EXPECT_TRUE(a->_rejector);
    EXPECT_FALSE(b->_rejector);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "CoinExplode:15"));
    EXPECT_TRUE(MatchArea::MATCHING_IN_PROGRESS) << "the freeze lasts until the pair leaves";

    // Both leave 3 + 0.5 + 0.5 s later, which ends the freeze and readies a new outcome.
    runtime.StepSeconds(3.9);
    EXPECT_TRUE(MatchArea::MATCHING_IN_PROGRESS);
    // 3.9 s fell short of the 4.0 s that leaving takes; 0.2 s more makes 4.1 s.
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(MatchArea::MATCHING_IN_PROGRESS);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "MATCHING_IN_PROGRESS ENDED"));
    EXPECT_TRUE(a->_hasMatched && b->_hasMatched);
    // Returning true shows that the area was reset, as a further call for the same pair returns
    // false.
    EXPECT_TRUE(stage->SetupVenueMatchChance());
}

TEST_F(MatchAreaTest, AMissPaysNothing) {
    engine::Log::StartCapture();
    MatchArea* stage = AddStage();
    // This has to follow AddStage, whose Start sets the flag. With it still set, the first pair
    // would match and pay whatever is drawn.
    MatchArea::FORCE_MATCH = false;
    stage->_random = [] { return 0.9f; };
    ASSERT_TRUE(stage->SetupVenueMatchChance());
    SeatGuest(AddGuest("GuestA", true), stage->_matchPointA.get());
    SeatGuest(AddGuest("GuestB", false), stage->_matchPointB.get());
    runtime.StepSeconds(4.0);
    EXPECT_TRUE(stage->BothSeatsEmpty());
    // rfind from position 0 can match just at the start of the message. It gives 0 for a payout
    // line of any amount and npos for other messages.
    for (const auto& entry : engine::Log::Captured()) EXPECT_NE(entry.message.rfind("CoinExplode:", 0), 0u);
}

TEST_F(MatchAreaTest, ShippedStageHasItsSeatsRingSpotlightAndCoinBurst) {
    engine::Log::StartCapture();
    engine::Template* stageTemplate = engine::Resources::LoadTemplate("Stage");
    ASSERT_NE(stageTemplate, nullptr);
    engine::SceneObject* object = engine::Instantiate(*stageTemplate, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity());
    auto* stage = object->GetComponent<MatchArea>();
    ASSERT_NE(stage, nullptr);
    runtime.StepFrames(1);
    ASSERT_TRUE(stage->_matchPointA && stage->_matchPointB);
    EXPECT_NE(stage->_matchPointA.get(), stage->_matchPointB.get());
    EXPECT_EQ(stage->_matchPointA->_parentMatchArea.get(), stage);
    EXPECT_TRUE(stage->_highlightRing && stage->_spotLightFill && stage->_camTargetTransform && stage->_coinExplosionPoint);
    EXPECT_FALSE(stage->_pStageBlocked());
    EXPECT_EQ(stage->_spotLightFill->fillAmount(), 0.0f);

    // A love match's burst: 15 in coins of 2 from the burst point.
    stage->CoinExplode(15.0, 0.0f);
    runtime.StepFrames(2);
    auto* burst = engine::FindObjectOfType<CoinExplosion>();
    ASSERT_NE(burst, nullptr);
    // Seven coins of 2 hold 14, so the last 1 needs an eighth coin.
    EXPECT_EQ(engine::SceneObject::FindGameObjectsWithTag("PickupItem").size(), 8u);
    for (const auto& entry : engine::Log::Captured()) {
        EXPECT_NE(entry.type, engine::LogType::Error) << entry.message;
    }
}

}  // namespace
