/*
 * Checks an event with two subscriber lists: one that is called on each raise and one whose
 * entries are used up by the next raise. OnEvent passes its arguments to the persistent list first
 * and then to the one-time list.
 */
#include "framework/AutoEvent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::AutoEvent;

TEST(AutoEvent, PersistentSubscribersRunEveryTimeAndNextTimeOnesOnceAfterThem) {
    AutoEvent<> event;
    std::vector<std::string> calls;
    event._pOnEvent().Add([&] { calls.push_back("persistent"); });
    event._pOnNextEvent().Add([&] { calls.push_back("next"); });
    event.OnEvent();
    // The one-time subscriber was spent by the first raise, so the second adds only "persistent".
    event.OnEvent();
    EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "next", "persistent"}));
}

TEST(AutoEvent, ANextTimeSubscriptionMadeDuringTheRaiseWaitsForTheFollowingOne) {
    AutoEvent<int> event;
    std::vector<int> seen;
    event._pOnNextEvent().Add([&](int v) {
        seen.push_back(v);
        // This subscription is made while the one-time list is being called, and it must not join
        // the raise in progress. Raising 1 records only 1; raising 2 then records 2 * 10 = 20.
        event._pOnNextEvent().Add([&](int w) { seen.push_back(w * 10); });
    });
    event.OnEvent(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    event.OnEvent(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 20}));
}

TEST(AutoEvent, ARemovedNextTimeSubscriberIsNotCalledAndOldTokensStayHarmless) {
    AutoEvent<> event;
    int first = 0, second = 0;
    const engine::EventToken token = event._pOnNextEvent().Add([&] { ++first; });
    event.OnEvent();
    event._pOnNextEvent().Add([&] { ++second; });
    // The token's subscription is already gone. Removing it must not hit the newer subscriber in
    // the same list, which the count of second confirms.
    event._pOnNextEvent().Remove(token);  // the spent subscription's token
    event.OnEvent();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(AutoEvent, PassesUpToFourArgumentsInOrder) {
    AutoEvent<int, std::string, double, bool> event;
    std::string got;
    event._pOnNextEvent().Add([&](int a, std::string b, double c, bool d) {
        got = std::to_string(a) + b + std::to_string(static_cast<int>(c)) + (d ? "T" : "F");
    });
    event.OnEvent(1, "x", 2.0, true);
    EXPECT_EQ(got, "1x2T");
}

}  // namespace
