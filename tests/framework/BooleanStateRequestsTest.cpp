/*
 * Checks how competing requests for one boolean are settled and written through a setter. The
 * highest priority wins; if requests at that priority disagree, ResolveConflict decides, which by
 * default gives the default state. Construction, changed requests, withdrawals, Clear and a new
 * default lead to a fresh decision, which reads the current value and writes only when it differs.
 * The identity fields given at construction decide whether a call updates an existing request or
 * adds another.
 */
#include "framework/BooleanStateRequests.h"

#include <climits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

namespace {

using Field = BooleanStateRequests::ERequestField;

// Holds the switched value and counts how often the requests read and write it.
struct Switch {
    bool value = false;
    // Since a fresh decision reads the value once, this counter also tells the tests whether one
    // took place.
    int gets = 0;
    int sets = 0;
    // Both functions keep a pointer to this switch, so it must outlive the requests that hold
    // them. The fixture's member outlives the locals of a test body.
    BooleanStateRequests::DSetState Setter() {
        return [this](bool v) { ++sets; value = v; };
    }
    BooleanStateRequests::DGetState Getter() {
        return [this] { ++gets; return value; };
    }
};

class BooleanStateRequestsTest : public engine::testing::RuntimeTest {
protected:

    Switch sw;
    // Only the addresses are used; the three equal values make no difference.
    int a = 0, b = 0, c = 0;  // request sources are identities
};

// Gives the source and priority of the standing requests in the order they are visited. The state
// is left out, so tests check it through the switch.
std::vector<std::pair<const void*, int>> Standing(const BooleanStateRequests& requests) {
    std::vector<std::pair<const void*, int>> out;
    requests.ForEachStateRequest([&](const void* s, int p, bool) { out.emplace_back(s, p); });
    return out;
}

TEST_F(BooleanStateRequestsTest, HighestPriorityWinsAndWithdrawalsFallBackToTheDefault) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 0, true);
    EXPECT_TRUE(sw.value);
    requests.RequestState(true, &b, 5, false);
    EXPECT_FALSE(sw.value);
    // With b gone, a's true at priority 0 decides again. Once a leaves too, nothing stands and the
    // default false applies.
    requests.RequestState(false, &b, 5, false);
    EXPECT_TRUE(sw.value);
    requests.RequestState(false, &a, 0, true);
    EXPECT_FALSE(sw.value);
}

TEST_F(BooleanStateRequestsTest, DisagreementAtTheWinningPriorityGivesTheDefault) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), true);
    requests.RequestState(true, &a, 1, false);  // lower priority: ignored once 3 stands
    requests.RequestState(true, &b, 3, true);
    requests.RequestState(true, &c, 3, false);
    EXPECT_TRUE(sw.value);  // conflict at 3 -> default true, not the lower request's false
    // The conflict at 3 still stands, so the new default is applied at once without a new request.
    requests.SetDefaultState(false);
    EXPECT_FALSE(sw.value);
}

TEST_F(BooleanStateRequestsTest, AnOverriddenRuleSettlesConflictsWithThePriority) {
    struct FirstWins : BooleanStateRequests {
        using BooleanStateRequests::BooleanStateRequests;
        int askedPriority = 0;
        // Stands in for the default rule and keeps the priority it was asked about.
        bool ResolveConflict(int priority) override {
            askedPriority = priority;
            return true;
        }
    };
    FirstWins requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 7, true);
    requests.RequestState(true, &b, 7, false);
    // The default state is false, so true can only come from the overridden rule.
    EXPECT_TRUE(sw.value);
    EXPECT_EQ(requests.askedPriority, 7);
}

TEST_F(BooleanStateRequestsTest, TheLowestPriorityTiesWithTheStartingCandidate) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    // The search starts with the default state as a candidate at INT_MIN. A request at that
    // priority ties with it instead of beating it, and true against false is a conflict. At
    // INT_MIN + 1 the request is higher and wins.
    requests.RequestState(true, &a, INT_MIN, true);
    EXPECT_FALSE(sw.value);  // conflict with the default candidate -> default
    requests.RequestState(true, &b, INT_MIN + 1, true);
    EXPECT_TRUE(sw.value);
}

TEST_F(BooleanStateRequestsTest, FilingTheSameRequestAgainDoesNotRefresh) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 2, true);
    const int getsAfterFirst = sw.gets;
    // Source, priority and state are all unchanged, so the call returns without reading the value
    // again.
    requests.RequestState(true, &a, 2, true);
    EXPECT_EQ(sw.gets, getsAfterFirst);
    requests.RequestState(true, &a, 2, false);  // same request, new state: applies at once
    EXPECT_FALSE(sw.value);
    EXPECT_EQ(sw.gets, getsAfterFirst + 1);
}

TEST_F(BooleanStateRequestsTest, OneSourceHoldsOneRequestThatKeepsItsPlace) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 1, true);
    requests.RequestState(true, &b, 1, true);
    // By default the source alone identifies a request. This call changes a's first request in
    // place, so it stays ahead of b, and its false at 9 overrules b's true at 1.
    requests.RequestState(true, &a, 9, false);
    EXPECT_EQ(Standing(requests), (std::vector<std::pair<const void*, int>>{{&a, 9}, {&b, 1}}));
    EXPECT_FALSE(sw.value);
}

TEST_F(BooleanStateRequestsTest, SourceAndPriorityIdentityAllowsSeveralRequestsPerSource) {
    // With priority part of the identity, a's requests at 1 and 4 are separate and both stand.
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false, Field::SOURCE | Field::PRIORITY);
    requests.RequestState(true, &a, 1, true);
    requests.RequestState(true, &a, 4, false);
    EXPECT_EQ(Standing(requests).size(), 2u);
    EXPECT_FALSE(sw.value);
    // The standing request at priority 1 asks for true while this call passes false; it is removed
    // all the same. The next withdrawal matches nothing and changes nothing.
    requests.RequestState(false, &a, 1, false);  // names priority 1: the state is not compared
    EXPECT_EQ(Standing(requests), (std::vector<std::pair<const void*, int>>{{&a, 4}}));
    requests.RequestState(false, &a, 2, false);  // no request at priority 2
    EXPECT_EQ(Standing(requests).size(), 1u);
}

// With nothing to compare, any call matches the request already there, so there is never more than
// one. That is why c can withdraw a request that b last updated.
TEST_F(BooleanStateRequestsTest, WithNoIdentityFieldsTheOldestRequestMatchesAnything) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false, Field::NULL_);
    requests.RequestState(true, &a, 1, true);
    requests.RequestState(true, &b, 2, false);  // updates a's request, now b's
    EXPECT_EQ(Standing(requests), (std::vector<std::pair<const void*, int>>{{&b, 2}}));
    requests.RequestState(false, &c, 0, true);
    EXPECT_TRUE(Standing(requests).empty());
}

TEST_F(BooleanStateRequestsTest, TheSetterRunsOnlyWhenTheDecisionDiffers) {
    sw.value = true;
    // The constructor decides at once. The switch already holds the default true, so the value is
    // read but not written.
    BooleanStateRequests alreadyDefault(sw.Setter(), sw.Getter(), true);
    EXPECT_EQ(sw.sets, 0);
    // A second set of requests shares the same switch. Its default is false, so constructing it
    // makes the one write.
    BooleanStateRequests toDefault(sw.Setter(), sw.Getter(), false);
    EXPECT_EQ(sw.sets, 1);
    EXPECT_FALSE(sw.value);
    toDefault.RequestState(true, &a, 0, false);  // decided false, already false
    EXPECT_EQ(sw.sets, 1);
}

TEST_F(BooleanStateRequestsTest, ClearDropsEveryRequestAndRefreshes) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 0, true);
    requests.RequestState(true, &b, 0, true);
    // Both requests asked for true, so the false below shows that Clear decided again after
    // dropping them.
    requests.Clear();
    EXPECT_FALSE(sw.value);
    EXPECT_TRUE(Standing(requests).empty());
}

TEST_F(BooleanStateRequestsTest, TheVisitorSeesArrivalOrderAndMayWithdrawItsRequest) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    requests.RequestState(true, &a, 0, true);
    requests.RequestState(true, &b, 1, true);
    std::vector<const void*> seen;
    requests.ForEachStateRequest([&](const void* source, int priority, bool state) {
        seen.push_back(source);
        // The visitor withdraws the request it is being shown. Both sources are still visited, so
        // removing an entry during the walk neither skips the next one nor ends the walk.
        requests.RequestState(false, source, priority, state);
    });
    EXPECT_EQ(seen, (std::vector<const void*>{&a, &b}));
    EXPECT_TRUE(Standing(requests).empty());
    EXPECT_FALSE(sw.value);
    requests.ForEachStateRequest(nullptr);  // no callback: nothing
}

TEST_F(BooleanStateRequestsTest, NullSourcesAreReported) {
    BooleanStateRequests requests(sw.Setter(), sw.Getter(), false);
    // A request without a source is refused with an error and leaves both the list and the switch
    // as they were. Withdrawing with a null source only gives a warning.
    requests.RequestState(true, nullptr, 0, true);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[BooleanStateRequests] Can not add request with null source!"));
    EXPECT_FALSE(sw.value);
    EXPECT_TRUE(Standing(requests).empty());
    requests.RequestState(false, nullptr, 0, true);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[BooleanStateRequests] Removing request with null source!"));
}

}  // namespace
