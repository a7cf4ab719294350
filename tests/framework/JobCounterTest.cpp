/*
 * Pins the order in which a job counter runs its callbacks as jobs begin and end. The fixture's
 * counter adds a word to one shared list from its begin and end callbacks, each test hands further
 * one-shot callbacks to BeginJob, and the whole list is then compared. A busy period runs from the
 * first begin to the end that balances the last open job.
 */
#include "framework/JobCounter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::JobCounter;

class JobCounterTest : public ::testing::Test {
protected:
    JobCounter::Callback Say(const std::string& what) {
        return [this, what] { calls.push_back(what); };
    }
    std::vector<std::string> calls;
    // Both callbacks write to calls, so calls is declared first and outlives the counter.
    JobCounter counter{Say("begin"), Say("end")};
};

using Calls = std::vector<std::string>;

TEST_F(JobCounterTest, BeginsOnceAndEndsWithTheOneShotsInOrderThenTheEndCallback) {
    counter.BeginJob(Say("a"));
    counter.BeginJob(Say("b"));
    EXPECT_TRUE(counter._pHasJobs());
    counter.EndJob();
    EXPECT_EQ(calls, (Calls{"begin"}));
    counter.EndJob();
    EXPECT_EQ(calls, (Calls{"begin", "a", "b", "end"}));
    EXPECT_FALSE(counter._pHasJobs());
}

TEST_F(JobCounterTest, UnmatchedEndsAreIgnored) {
    counter.EndJob();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(counter._pHasJobs());
    counter.BeginJob();
    counter.EndJob();
    counter.EndJob();
    EXPECT_EQ(calls, (Calls{"begin", "end"}));
}

TEST_F(JobCounterTest, AOneShotBelongsToItsBusyPeriodOnly) {
    counter.BeginJob(Say("once"));
    counter.EndJob();
    counter.BeginJob();
    counter.EndJob();
    EXPECT_EQ(calls, (Calls{"begin", "once", "end", "begin", "end"}));
}

TEST_F(JobCounterTest, AJobBegunFromAnEndCallbackOpensAFreshBusyPeriod) {
    counter.BeginJob([this] {
        calls.push_back("first");
        // The inner begin fires "begin" at once, before the old period's "end", but "second" is
        // held back until the EndJob that closes the new period.
        counter.BeginJob(Say("second"));
    });
    counter.EndJob();
    EXPECT_EQ(calls, (Calls{"begin", "first", "begin", "end"}));
    EXPECT_TRUE(counter._pHasJobs());
    counter.EndJob();
    EXPECT_EQ(calls.back(), "end");
    EXPECT_EQ(calls[calls.size() - 2], "second");
}

TEST(JobCounter, WorksWithoutABeginCallback) {
    int ends = 0;
    JobCounter counter([&ends] { ++ends; });
    counter.BeginJob();
    counter.EndJob();
    EXPECT_EQ(ends, 1);
}

}  // namespace
