// The recent-lines list: reuse of the oldest record, events, pausing and filters.

#include "devtools/LogData.h"

#include <gtest/gtest.h>

#include "engine/testing/TestRuntime.h"

namespace {

// The tests pass messages to OnLog and watch the list through ForEach and its added and removed
// events. The first constructor argument is how many lines are kept, the second how many
// characters the short form of a message may have. A full list reuses its oldest record, so the
// removed event has to fire before that record is overwritten.
class LogDataTest : public engine::testing::RuntimeTest {
protected:
    static std::vector<std::string> Messages(const LogData& data) {
        std::vector<std::string> out;
        data.ForEach([&](const LogData::ILine& line) { out.push_back(line._pFullMessage()); });
        return out;
    }
};

TEST_F(LogDataTest, AFullPoolDropsTheOldestLineAndSaysSoWithItsOldContent) {
    LogData data(2, 4);
    std::vector<std::string> removed, added;
    data._pOnLineRemoved.Add([&](const LogData::ILine& line) { removed.push_back(line._pFullMessage()); });
    data._pOnLineAdded.Add([&](const LogData::ILine& line) { added.push_back(line._pPartMessage()); });
    data.OnLog("first line", "stack", engine::LogType::Log);
    data.OnLog("two", "", engine::LogType::Warning);
    data.OnLog("third", "", engine::LogType::Error);
    EXPECT_EQ(removed, (std::vector<std::string>{"first line"}));
    // The short form is cut to 4 characters, while a message such as "two" that is already shorter
    // stays whole.
    EXPECT_EQ(added, (std::vector<std::string>{"firs", "two", "thir"}));
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"two", "third"}));
    ASSERT_NE(data._pLastLine(), nullptr);
    EXPECT_EQ(data._pLastLine()->_pLogType(), engine::LogType::Error);

    data.Reset();
    // Reset reports the two remaining lines as removed, oldest first, after the one dropped
    // earlier.
    EXPECT_EQ(removed, (std::vector<std::string>{"first line", "two", "third"}));
    EXPECT_EQ(data._pLastLine(), nullptr);
}

TEST_F(LogDataTest, PausedOrFilteredLinesAreNotKeptAndAPoolOfNoneKeepsNothing) {
    LogData data(4, 10);
    data._pIsLoggingPaused(true);
    data.OnLog("paused", "", engine::LogType::Log);
    data._pIsLoggingPaused(false);
    // The filter returns true for the lines to keep.
    data._pLineFilter([](const std::string&, const std::string&, engine::LogType type) {
        return type == engine::LogType::Error;
    });
    data.OnLog("info", "", engine::LogType::Log);
    data.OnLog("error", "", engine::LogType::Error);
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"error"}));

    LogData none(0, 10);
    none.OnLog("x", "", engine::LogType::Log);
    // With no record to reuse, the message is simply not kept.
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(LogDataTest, CanListenToTheEngineLog) {
    LogData data(8, 10);
    const auto token = engine::Log::MessageReceived().Add(
        [&](const std::string& m, const std::string& s, engine::LogType t) { data.OnLog(m, s, t); });
    engine::Log::Warning("heard");
    // The handler refers to the local data object, so it is removed before that object goes out of
    // scope.
    engine::Log::MessageReceived().Remove(token);
    EXPECT_EQ(Messages(data), (std::vector<std::string>{"heard"}));
}

}  // namespace
