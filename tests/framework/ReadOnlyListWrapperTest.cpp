/*
 * Checks that a read-only view passes reads through to a list it doesn't copy and refuses changes.
 * The view is built either on a pointer to the list or on a callback that supplies the pointer,
 * and it shows the list as it is at the time of each read. Writes throw NotImplementedError with a
 * message for the kind of change.
 */
#include "framework/ReadOnlyListWrapper.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::NotImplementedError;
using TavikEngine::ReadOnlyListWrapper;
using Strings = std::vector<std::string>;

TEST(ReadOnlyListWrapper, ForwardsReadsToTheWrappedList) {
    Strings backing{"a", "b"};
    // The view reads through this pointer later on, so backing has to outlive it.
    ReadOnlyListWrapper<std::string> view(&backing);
    EXPECT_EQ(view.Count(), 2);
    EXPECT_EQ(view[1], "b");
    EXPECT_EQ(view.IndexOf("b"), 1);
    EXPECT_FALSE(view.Contains("z"));
    EXPECT_TRUE(view.IsReadOnly());
    backing.push_back("c");  // a view, not a copy
    // Copying to index 1 puts the three strings in slots 1 to 3 and leaves slot 0 empty. Starting
    // at 2 would need a fifth slot, so that call throws.
    Strings copied(4);
    view.CopyTo(copied, 1);
    EXPECT_EQ(copied, (Strings{"", "a", "b", "c"}));
    EXPECT_THROW(view.CopyTo(copied, 2), std::out_of_range);
    EXPECT_THROW(view[3], std::out_of_range);
}

TEST(ReadOnlyListWrapper, ACallbackViewFollowsWhicheverListItReturns) {
    Strings first{"x"}, second{"y", "z"};
    const Strings* current = &first;
    // The lambda captures the variable by reference, so assigning to current switches the list
    // under the same view. A null list reads as empty.
    ReadOnlyListWrapper<std::string> view([&] { return current; });
    EXPECT_EQ(Strings(view.begin(), view.end()), first);
    current = &second;
    EXPECT_EQ(view.Count(), 2);
    current = nullptr;
    EXPECT_EQ(view.Count(), 0);
}

TEST(ReadOnlyListWrapper, EveryWriteIsRefusedAndTheListStaysAsItWas) {
    Strings backing{"a"};
    ReadOnlyListWrapper<std::string> view(&backing);
    struct Case {
        std::function<void()> write;
        const char* message;
    };
    const Case cases[] = {
        {[&] { view.Set(0, "b"); }, "Cannot set item in readonly list"},
        {[&] { view.Add("b"); }, "Cannot add item in readonly list"},
        {[&] { view.Clear(); }, "Cannot clear items in readonly list"},
        {[&] { view.Insert(0, "b"); }, "Cannot insert item in readonly list"},
        {[&] { view.Remove("a"); }, "Cannot remove item in readonly list"},
        {[&] { view.RemoveAt(0); }, "Cannot remove item in readonly list"},
    };
    for (const Case& c : cases) {
        try {
            // A write that returns normally falls through to ADD_FAILURE; only NotImplementedError
            // counts as a refusal.
            c.write();
            ADD_FAILURE() << "not refused: " << c.message;
        } catch (const NotImplementedError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(backing, (Strings{"a"}));
}

}  // namespace
