// The log ring buffer: layout in the ring, dropping the oldest, time stamps, dumping.

#include "devtools/LogBuffer.h"

#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"

namespace {

// The tests log into buffers of different sizes and look at the result both as raw ring contents
// and as dumped text. An entry is a type character, two characters of length and the text,
// followed by an end mark that the next entry overwrites. When a new entry does not fit, the
// oldest ones are dropped; a message too long for the whole ring is refused with an error.
class LogBufferTest : public engine::testing::RuntimeTest {};

TEST_F(LogBufferTest, AnEntryIsItsTypeTwoLengthCharsAndItsTextThenTheEndMark) {
    LogBuffer buffer(LogBuffer::EBufferSize::TEST);
    buffer.LogWarning("0123456789");
    const auto& ring = buffer._pBuffer();
    ASSERT_EQ(ring.size(), 32u);
    EXPECT_EQ(ring[0], u'W');
    // The length is split over two characters, high part first: 0 and 10 here. With the three
    // header characters the entry ends at 3 + 10 = 13, where the end mark sits.
    EXPECT_EQ(ring[1], 0);
    EXPECT_EQ(ring[2], 10);
    EXPECT_EQ(std::u16string(ring.begin() + 3, ring.begin() + 13), u"0123456789");
    EXPECT_EQ(ring[13], u'N');
    EXPECT_EQ(buffer._pNextEntryPos(), 13);
}

TEST_F(LogBufferTest, ThreeTenCharMessagesInThirtyTwoKeepTheNewestTwo) {
    LogBuffer buffer(LogBuffer::EBufferSize::TEST);
    buffer.Log("aaaaaaaaaa");
    buffer.LogWarning("bbbbbbbbbb");
    buffer.LogError("cccccccccc");  // wraps round the end of the ring
    // An entry takes 13 characters, so three need 39 of the 32 available and the first has to go.
    // Positions keep counting past the end: 39 stands for index 39 - 32 = 7.
    EXPECT_EQ(buffer._pDropCount(), 1);
    EXPECT_EQ(buffer._pFirstEntryPos(), 13);
    EXPECT_EQ(buffer._pNextEntryPos(), 39);
    EXPECT_EQ(buffer.ToString(), "WARN: bbbbbbbbbb\nERROR: cccccccccc\n");

    std::vector<std::string> seen;
    // The null handler is for plain messages; the one such entry has been dropped by now.
    buffer.ForEachEntry(nullptr, [&](const std::string& t) { seen.push_back("W" + t); },
                        [&](const std::string& t) { seen.push_back("E" + t); });
    EXPECT_EQ(seen, (std::vector<std::string>{"Wbbbbbbbbbb", "Ecccccccccc"}));

    buffer.Clear();
    EXPECT_EQ(buffer.ToString(), "");
    EXPECT_EQ(buffer._pDropCount(), 0);
}

TEST_F(LogBufferTest, TimeStampsGoInFrontOfTheText) {
    LogBuffer buffer(LogBuffer::EBufferSize::_1K, true);
    buffer.LogWarning("late");
    // The stamp can be computed after logging because the test does not step the clock in between.
    const std::string stamp = "@" + engine::Format::ToString(engine::Time::realtimeSinceStartup()) + ": ";
    EXPECT_EQ(buffer.ToString(), "WARN: " + stamp + "late\n");
}

TEST_F(LogBufferTest, RefusesTooLongMessagesAndDumpsToTheEngineLog) {
    LogBuffer tiny(LogBuffer::EBufferSize::TEST);
    // 29 characters plus the header fill all 32 places and leave none for the end mark; 28 + 3 + 1
    // fits exactly.
    tiny.Log(std::string(29, 'x'));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[LogBuffer] message too long"));
    tiny.Log(std::string(28, 'x'));  // exactly fills the ring
    EXPECT_EQ(tiny.ToString(), std::string(28, 'x') + "\n");

    LogBuffer zero(LogBuffer::EBufferSize::ZERO);
    // Clears the earlier error, which has the same text and would otherwise satisfy the check
    // below.
    engine::Log::ClearCaptured();
    // Even an empty message needs its header, so a ring of size zero refuses it.
    zero.Log("");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[LogBuffer] message too long"));

    LogBuffer buffer(LogBuffer::EBufferSize::_1K);
    buffer.Log("info");
    buffer.LogError("bad");
    // Dumping keeps the type of an entry, puts the prefix in front and empties the buffer.
    buffer.DumpToEngineLog("[Old] ");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "[Old] info"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[Old] bad"));
    EXPECT_EQ(buffer.ToString(), "");
    EXPECT_EQ(LogBuffer::GetBufferSizeInChars(LogBuffer::EBufferSize::_1M), 1 << 20);
}

TEST_F(LogBufferTest, KeepsNonAsciiTextWhole) {
    LogBuffer buffer(LogBuffer::EBufferSize::_1K);
    // The ring stores UTF-16, so the last character occupies two units; both must be joined again
    // when the text is turned back into UTF-8.
    buffer.Log("caf\xC3\xA9 \xF0\x9F\x8E\x89");
    EXPECT_EQ(buffer.ToString(), "caf\xC3\xA9 \xF0\x9F\x8E\x89\n");
}

}  // namespace
