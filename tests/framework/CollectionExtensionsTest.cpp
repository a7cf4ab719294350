/*
 * Exercises the list helpers: joining, searching, random picks, copying, walking, resizing and
 * shuffling. The joining helpers return new lists, while Remove, SafeClear, CloneTo, the SetCount
 * family and SetLength change the caller's list in place, so those tests look at the list after
 * the call. Much of the checking concerns odd input: empty lists, null lists, null callbacks and
 * negative counts. Random picks are tested by repeating them and collecting the results in a set,
 * but Shuffle takes its generator as an argument and is tested with fixed draws.
 */
#include "framework/CollectionExtensions.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/ReadOnlyListWrapper.h"
#include "engine/testing/TestRuntime.h"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

TEST(CollectionExtensions, FirstAndLastGiveTheDefaultForAnEmptyList) {
    EXPECT_EQ(CollectionExtensions::First(Ints{4, 5}), 4);
    EXPECT_EQ(CollectionExtensions::Last(Ints{4, 5}), 5);
    // An empty list gives the element type's default value, 0 or an empty string, and does not
    // throw.
    EXPECT_EQ(CollectionExtensions::First(Ints{}), 0);
    EXPECT_EQ(CollectionExtensions::Last(Strings{}), "");
}

TEST(CollectionExtensions, JoiningMakesNewArraysAndLeavesTheInputs) {
    const Ints a{1, 2};
    EXPECT_EQ(CollectionExtensions::Push(a, 3), (Ints{1, 2, 3}));
    EXPECT_EQ(CollectionExtensions::Concat(a, Ints{7}), (Ints{1, 2, 7}));
    EXPECT_EQ(CollectionExtensions::Add(Ints{}, a), a);
    EXPECT_EQ(a, (Ints{1, 2}));
}

TEST(CollectionExtensions, SearchAndRemoveUseTheFirstOccurrence) {
    Ints list{3, 1, 3, 2};
    EXPECT_EQ(CollectionExtensions::IndexOf(list, 3), 0);
    EXPECT_EQ(CollectionExtensions::IndexOf(list, 9), -1);
    EXPECT_TRUE(CollectionExtensions::Contains(list, 2));
    // Each listed value takes out one occurrence: 3 turns {3,1,3,2} into {1,3,2}, 9 is absent and
    // changes nothing, and 2 leaves {1,3}. The second 3 survives because 3 is listed once.
    CollectionExtensions::Remove(list, Ints{3, 9, 2});
    EXPECT_EQ(list, (Ints{1, 3}));
    CollectionExtensions::SafeClear(&list);
    EXPECT_TRUE(list.empty());
    // A null list is accepted. The element type must be written out, as it cannot be deduced from
    // nullptr.
    CollectionExtensions::SafeClear<int>(nullptr);
}

TEST(CollectionExtensions, GetRandomDrawsEveryPositionAndCanRemoveIt) {
    const Strings list{"a", "b", "c"};
    std::set<std::string> seen;
    // With even draws, the chance that 200 of them miss one of three values is about 3 *
    // (2/3)^200, which is practically zero.
    for (int i = 0; i < 200; ++i) seen.insert(CollectionExtensions::GetRandom(list));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(CollectionExtensions::GetRandom(Strings{}), "");
    Strings bag{"x", "y"};
    const std::string taken = CollectionExtensions::GetRandom(bag, true);
    EXPECT_EQ(bag.size(), 1u);
    // Holds because the two values in the bag differ; with duplicates the remaining one could
    // equal the one taken.
    EXPECT_NE(bag.front(), taken);
    CollectionExtensions::GetRandom(bag, false);
    EXPECT_EQ(bag.size(), 1u);
}

TEST(CollectionExtensions, GetRandomExcludingNeverReturnsTheExcludedValue) {
    struct Case {
        Strings list;
        std::set<std::string> possible;  // what may come back
    };
    const Case cases[] = {
        {{"a", "b"}, {"b"}},
        {{"a", "a", "b"}, {"b"}},             // a duplicate of the excluded value is no way out
        {{"b", "a", "c", "a"}, {"b", "c"}},
        {{"a"}, {""}},                        // only the excluded value: the default
        {{}, {""}},
        {{"b", "c"}, {"b", "c"}},             // not present: any element
    };
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The excluded value is spelt as std::string, the element type, because a bare literal
        // converts to bool ahead of std::string, and a bool second argument means removal.
        for (int i = 0; i < 100; ++i) seen.insert(CollectionExtensions::GetRandom(c.list, std::string("a")));
        // Equal sets demand two things: the excluded value never comes back, and each permitted
        // value turns up within the 100 draws.
        EXPECT_EQ(seen, c.possible) << "list of " << c.list.size();
    }
}

TEST(CollectionExtensions, CloneToMakesTheTargetEqual) {
    const Ints source{1, 2};
    // The targets are longer than, emptier than and shorter than the source, so both shrinking and
    // growing are covered.
    for (Ints target : {Ints{7, 8, 9}, Ints{}, Ints{5}}) {
        CollectionExtensions::CloneTo(source, &target);
        EXPECT_EQ(target, source);
    }
    CollectionExtensions::CloneTo<int>(source, nullptr);
}

TEST(CollectionExtensions, ForEachRereadsTheCountAndFindAllCopies) {
    Ints list{1, 2, 3};
    Ints visited;
    // Visiting 1 cuts {1,2,3} to {1,2}, so the walk must end after 2. A count taken before the
    // loop would lead it to read index 2, past the new end. The shortened list is used again
    // below.
    CollectionExtensions::ForEach(list, [&](int v) {
        visited.push_back(v);
        if (v == 1) list.pop_back();  // the walk sees the shorter list
    });
    EXPECT_EQ(visited, (Ints{1, 2}));
    CollectionExtensions::ForEach(list, nullptr);
    const Ints evens = CollectionExtensions::FindAll(Ints{1, 2, 4}, [](const int& v) { return v % 2 == 0; });
    EXPECT_EQ(evens, (Ints{2, 4}));
    // A null predicate selects everything, yet the result is still a separate list with its own
    // storage.
    const Ints copy = CollectionExtensions::FindAll(list, nullptr);
    EXPECT_EQ(copy, list);
    EXPECT_NE(copy.data(), list.data());
}

TEST(CollectionExtensions, SetCountReportsEachAddAndRemove) {
    Strings list{"a", "b", "c"};
    Ints preRemove, removed;
    // The four callbacks come in the order before add, after add, before remove, after remove.
    // Going from 3 to 1 removes from the back, so the indices are reported as 2, then 1.
    CollectionExtensions::SetCount(&list, 1, std::string(), nullptr, nullptr,
                                   [&](int i) { preRemove.push_back(i); },
                                   [&](int i) { removed.push_back(i); });
    EXPECT_EQ(preRemove, (Ints{2, 1}));
    EXPECT_EQ(removed, (Ints{2, 1}));
    Ints preAdd, added;
    // The list is now {"a"}; growing it to 3 reports the new indices 1 and 2 in rising order.
    CollectionExtensions::SetCount(&list, 3, std::string("v"), [&](int i) { preAdd.push_back(i); },
                                   [&](int i) { added.push_back(i); });
    EXPECT_EQ(list, (Strings{"a", "v", "v"}));
    EXPECT_EQ(preAdd, (Ints{1, 2}));
    EXPECT_EQ(added, (Ints{1, 2}));
    CollectionExtensions::SetCountAtLeast(&list, 2);  // already long enough
    CollectionExtensions::SetCountAtMost(&list, 5);
    EXPECT_EQ(list.size(), 3u);
}

TEST(CollectionExtensions, SetCountRejectsMissingListsAndNegativeCounts) {
    Ints list;
    struct Case {
        std::function<void()> call;
        std::string parameter;  // empty: the null-list error
    };
    const Case cases[] = {
        {[] { CollectionExtensions::SetCountAtLeast<int>(nullptr, 1); }, ""},
        {[] { CollectionExtensions::SetCountAtMost<int>(nullptr, 1); }, ""},
        {[] { CollectionExtensions::SetCount<int>(nullptr, 1); }, ""},
        {[&] { CollectionExtensions::SetCountAtMost(&list, -1); }, "countAtMost"},
        {[&] { CollectionExtensions::SetCount(&list, -2); }, "count"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally, which is itself a failure.
            ADD_FAILURE() << "no error for " << c.parameter;
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(c.parameter.empty());
            EXPECT_STREQ(e.what(), "list is null");
        } catch (const std::out_of_range& e) {
            const std::string text = e.what();
            // rfind with position 0 tests for a prefix. The colon matters: without it "count"
            // would also match a message about "countAtMost".
            EXPECT_EQ(text.rfind(c.parameter + ":", 0), 0u) << text;
            EXPECT_NE(text.find("expected non-negative value"), std::string::npos);
        }
    }
}

TEST(CollectionExtensions, SetLengthKeepsThePrefixAndFillsNewSlots) {
    std::optional<Strings> array = Strings{"x", "y"};
    CollectionExtensions::SetLength(array, 4, std::string("v"));
    EXPECT_EQ(*array, (Strings{"x", "y", "v", "v"}));
    // Shrinking needs no fill value; the elements before the new length stay.
    CollectionExtensions::SetLength(array, 1);
    EXPECT_EQ(*array, (Strings{"x"}));
    std::optional<Ints> none;
    // By default a missing array is created, here with both slots filled with 7.
    CollectionExtensions::SetLength(none, 2, 7);
    EXPECT_EQ(*none, (Ints{7, 7}));
}

TEST(CollectionExtensions, SetLengthOnAMissingArrayCanRefuseWithAMessage) {
    engine::testing::TestRuntime runtime;
    std::optional<Ints> none;
    // The final false forbids creating the array, so it stays missing and the refusal is logged,
    // not thrown.
    CollectionExtensions::SetLength(none, 2, 0, false);
    EXPECT_FALSE(none.has_value());
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "array is null"));
}

TEST(ReadOnlyListExtensions, WalkAnyReadOnlyList) {
    const Ints backing{1, 2, 3};
    const TavikEngine::ReadOnlyListWrapper<int> view(&backing);
    EXPECT_EQ(TavikEngine::ReadOnlyListExtensions::FindAll(view, [](const int& v) { return v > 1; }),
              (Ints{2, 3}));
    EXPECT_EQ(TavikEngine::ReadOnlyListExtensions::FindAll(view, nullptr), backing);
    int sum = 0;
    TavikEngine::ReadOnlyListExtensions::ForEach(view, [&](int v) { sum += v; });
    EXPECT_EQ(sum, 6);
}

// Scripted draws: each Next(n) returns the next queued value and records n.
struct ScriptedRng {
    Ints draws;
    Ints asked;
    int Next(int n) {
        asked.push_back(n);
        // The script must hold a value for each call, since front() on an empty vector is
        // undefined. Shuffling n elements takes n - 1 draws.
        const int v = draws.front();
        draws.erase(draws.begin());
        return v;
    }
};

TEST(RandomExtensions, ShuffleSwapsFromTheEndWithEachDraw) {
    ScriptedRng rng{{0, 0, 1}, {}};
    Strings list{"a", "b", "c", "d"};
    RandomExtensions::Shuffle(rng, list);
    // n=4: swap 3 and 0 -> d b c a; n=3: swap 2 and 0 -> c b d a; n=2: swap 1 and 1.
    EXPECT_EQ(list, (Strings{"c", "b", "d", "a"}));
    // The bound shrinks with each step and stops at 2, as a single remaining element has nothing
    // to swap with.
    EXPECT_EQ(rng.asked, (Ints{4, 3, 2}));
    int array[] = {1, 2};
    ScriptedRng one{{0}, {}};
    // The span refers to the array itself, so the swap of positions 1 and 0 shows in the array.
    RandomExtensions::Shuffle(one, std::span<int>(array));
    EXPECT_EQ(array[0], 2);
}

}  // namespace
