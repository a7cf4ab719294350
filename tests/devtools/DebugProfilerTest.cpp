// The frame profiler: section tree, splits, counters, the dump text and pool exhaustion.

#include "devtools/DebugProfiler.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"

namespace {

// The tests drive a profiler by hand through one frame: Reset opens the root, sections are begun
// and ended around clock steps, FinalizeFrame closes the root, and Dump prints the tree. Time
// moves just when a test advances the clock, so the printed milliseconds are exact. The
// constructor argument is the number of sections the pool can hold, the root included.
class DebugProfilerTest : public engine::testing::RuntimeTest {
protected:
    // Opens and closes `label` around `seconds` of stepped clock.
    void Timed(DebugProfiler& profiler, const char* label, double seconds) {
        profiler.BeginSection(label);
        runtime.AdvanceClock(seconds);
        profiler.EndSection();
    }
};

TEST_F(DebugProfilerTest, ALabelReopenedUnderOneParentPrintsOnceWithTheSumOrTheLastRun) {
    DebugProfiler profiler(16);
    profiler.Reset();
    Timed(profiler, "physics", 0.00025);
    Timed(profiler, "physics", 0.0005);
    Timed(profiler, "physics", 0.0005);
    runtime.AdvanceClock(0.001);
    profiler.FinalizeFrame();
    // The three runs add up to 0.25 + 0.5 + 0.5 = 1.25 ms, and the root also holds the 1 ms spent
    // outside them, giving 2.25.
    EXPECT_EQ(profiler.Dump(), "root:2.25ms\n  physics:1.25ms\n");
    profiler.IsShowAccumulated(false);
    // With accumulation off, the section shows its last run of 0.5 ms. The root ran once, so its
    // figure stays the same.
    EXPECT_EQ(profiler.Dump(), "root:2.25ms\n  physics:0.50ms\n");
}

TEST_F(DebugProfilerTest, SplitsBecomeSiblingsAndOneEndClosesTheSplitAndItsHolder) {
    DebugProfiler profiler(16);
    profiler.Reset();
    // Two labels open a holder "A" with a first split "B" inside it; SplitSection then ends "B"
    // and opens "C" beside it.
    profiler.BeginSection("A", "B");
    runtime.AdvanceClock(0.001);
    profiler.SplitSection("C");
    runtime.AdvanceClock(0.002);
    profiler.EndSection();
    EXPECT_EQ(profiler._pCurrSection(), profiler._pRootSection());
    profiler.FinalizeFrame();
    EXPECT_EQ(profiler.Dump(), "root:3.00ms\n  A:3.00ms\n    B:1.00ms\n    C:2.00ms\n");

    // A split on a plain section, counters with nothing open and an end too many do nothing.
    profiler.Reset();
    profiler.BeginSection("plain");
    profiler.SplitSection("ignored");
    profiler.Increment("hits");
    profiler.Increment("hits");
    profiler.SetInt("items", 7);
    profiler.EndSection();
    profiler.FinalizeFrame();
    // The frame is already closed, so neither this end nor the increment after it has a section to
    // act on, and "nowhere" is absent from the dump.
    profiler.EndSection();
    profiler.Increment("nowhere");
    EXPECT_EQ(profiler.Dump(), "root:0.00ms\n  plain:0.00ms\n    hits:2\n    items:7\n");
    EXPECT_EQ(profiler._pRootSection()->_firstChild->_fullLabel(), "root/plain");
}

TEST_F(DebugProfilerTest, AFrameEndingWithAnInnerSectionOpenWarnsAndPrintsNoOpenTime) {
    DebugProfiler profiler(16);
    profiler.Reset();
    profiler.BeginSection("open");
    runtime.AdvanceClock(0.004);
    profiler.FinalizeFrame();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning, "[DebugProfiler] Finalize error"));
    profiler.IsShowAccumulated(false);
    // The 4 ms do not appear because neither section had completed a run when the frame was
    // finalized.
    EXPECT_EQ(profiler.Dump(), "root:0.00ms\n  open:0.00ms\n");
}

TEST_F(DebugProfilerTest, EndingWithDumpLogsTheSubtreeOneLinePerMessage) {
    DebugProfiler profiler(16);
    profiler.Reset();
    profiler.BeginSection("outer");
    Timed(profiler, "inner", 0.001);
    profiler.EndSection(true);
    // Indentation starts at the section being ended, not at the root, so "outer" has no leading
    // spaces and "inner" has two.
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "outer:1.00ms"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "  inner:1.00ms"));
}

TEST_F(DebugProfilerTest, SectionsRefusedByAFullPoolAreCountedOnceWarnedAndTheirEndsIgnored) {
    DebugProfiler profiler(2);  // root and one more
    profiler.Reset();
    profiler.BeginSection("kept");
    profiler.BeginSection("refused");
    profiler.BeginSection("nested");
    // These two ends pair with "nested" and "refused", which got no section. Letting them through
    // would close "kept" and then the root.
    profiler.EndSection();
    profiler.EndSection();
    profiler.BeginSection("again");
    profiler.EndSection();
    // The ends of the refused sections left "kept" open.
    EXPECT_EQ(profiler._pCurrSection()->_label, "kept");
    profiler.EndSection();
    EXPECT_EQ(profiler._pCurrSection(), profiler._pRootSection());
    // The three are "refused", "nested" and "again"; they share a single warning.
    EXPECT_EQ(profiler._pRefusedSections(), 3);
    int warnings = 0;
    for (const auto& entry : engine::Log::Captured()) {
        if (entry.type == engine::LogType::Warning) ++warnings;
    }
    EXPECT_EQ(warnings, 1);

    // A new frame has the whole pool again.
    profiler.FinalizeFrame();
    profiler.Reset();
    Timed(profiler, "next", 0.0);
    // Reset returns the sections to the pool but leaves the running total of refusals alone; still
    // 3 means "next" was accepted.
    EXPECT_EQ(profiler._pRefusedSections(), 3);
}

TEST_F(DebugProfilerTest, APoolOfNoneOpensNothing) {
    DebugProfiler profiler(0);
    profiler.Reset();
    // The root needs a pool entry too, so with none there is no tree, and Dump and FinalizeFrame
    // must cope with a null root.
    EXPECT_EQ(profiler._pRootSection(), nullptr);
    EXPECT_EQ(profiler.Dump(), "");
    profiler.FinalizeFrame();
}

}  // namespace
