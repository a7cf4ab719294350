// Frame-rate tracking: steps of the nominal period, long frames, bad periods; and the two
// displays built on counting frames.

#include "devtools/FrameRateTracker.h"

#include <gtest/gtest.h>

#include "devtools/DebugFPSDisplay.h"
#include "devtools/FPSCounter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/gui/RecordingGuiBackend.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/TextLabel.h"

namespace {

using TavikEngine::FrameRateTracker;

// The tracker counts updates and, when its period has run out, divides the count by the nominal
// period length; the tests advance the real-time clock and call Update to reach those moments. The
// later tests run two components through whole frames: one shows the tracker's figure in the GUI
// or in a label, the other counts frames over a second of scaled game time. Where rounding of 1/60
// may move a period's end by a frame, the tests accept neighbouring values.
class FrameRateTrackerTest : public engine::testing::RuntimeTest {
protected:
    // Runs `frames` updates, each after `seconds` of real time.
    void Run(FrameRateTracker& tracker, int frames, double seconds) {
        for (int i = 0; i < frames; ++i) {
            runtime.AdvanceClock(seconds);
            tracker.Update();
        }
    }
};

TEST_F(FrameRateTrackerTest, AtSixtyFramesASecondItReadsSixtyOrSixtyTwo) {
    FrameRateTracker tracker;
    tracker.Reset();
    for (int period = 0; period < 8; ++period) {
        Run(tracker, 30, 1.0 / 60.0);
        const float fps = tracker._pCurrentFps();
        // The first batch is left out because 30 frames may fall just short of the half second,
        // with no figure yet. Later periods hold 29, 30 or 31 frames, which read 58, 60 or 62.
        if (period > 0) { EXPECT_TRUE(fps == 60.0f || fps == 62.0f || fps == 58.0f) << fps; }
        EXPECT_EQ(static_cast<int>(fps) % 2, 0) << "frames over 0.5 s move in steps of 2";
    }
}

TEST_F(FrameRateTrackerTest, ALongFrameStillDividesByTheNominalPeriod) {
    FrameRateTracker tracker;
    tracker.Reset();
    // 31 frames last about 0.517 s, just past the half second, so the next frame starts a fresh
    // period.
    Run(tracker, 31, 1.0 / 60.0);  // the period ends on this last frame
    ASSERT_GT(tracker._pCurrentFps(), 2.0f);
    Run(tracker, 1, 2.0);
    EXPECT_FLOAT_EQ(tracker._pCurrentFps(), 2.0f);  // one frame over 0.5 s, not 0.5
}

TEST_F(FrameRateTrackerTest, PeriodsOfZeroOrLessUseHalfASecondAndNoResetEndsTheFirstPeriodAtOnce) {
    for (float period : {0.0f, -1.0f}) {
        FrameRateTracker tracker(period);
        // Without a Reset the first update already finds its period over, so one frame is divided
        // by the fallback 0.5 s and reads 2.
        Run(tracker, 1, 0.001);  // never reset: the period "ended" at time 0
        EXPECT_FLOAT_EQ(tracker._pCurrentFps(), 2.0f) << period;
    }
    FrameRateTracker tracker(0.25f);
    tracker.Reset();
    EXPECT_FLOAT_EQ(tracker._pCurrentFps(), 0.0f);
    // Nine frames reach 0.234 s and the tenth 0.26 s, so the 0.25 s period closes on the last: 10
    // / 0.25 = 40.
    Run(tracker, 10, 0.026);
    EXPECT_FLOAT_EQ(tracker._pCurrentFps(), 40.0f);
}

TEST_F(FrameRateTrackerTest, TheDisplayWritesItsTextOrDrawsItAtItsAnchor) {
    auto gui = engine::testing::RecordGui();
    engine::Screen::SetSize(800, 600);
    auto* object = engine::SceneObject::Create("Fps");
    auto* display = object->AddComponent<DebugFPSDisplay>();
    // 40 frames pass the end of the first half-second period but not the second, so the text shows
    // the first result.
    runtime.StepFrames(40, 1.0 / 60.0);
    const std::string shown = display->_pCurrentFpsString();
    EXPECT_TRUE(shown == "60" || shown == "62") << shown;
    const engine::GuiDrawCommand* label = gui->FindText(shown);
    ASSERT_NE(label, nullptr);
    // The anchor is the middle of the 800 wide screen's top edge.
    EXPECT_FLOAT_EQ(label->localRect.x, 400.0f);
    EXPECT_FLOAT_EQ(label->localRect.y, 0.0f);
    EXPECT_EQ(label->style.fontSize, 40);
    EXPECT_EQ(label->style.alignment, engine::TextAnchor::UpperCenter);

    auto* text = engine::SceneObject::Create("Text")->AddComponent<engine::TextLabel>();
    display->_displayType = DebugFPSDisplay::EDisplayType::UITEXT;
    display->_engineUIText = text;
    display->_decimalPlaces = 2;
    runtime.StepFrames(1, 1.0 / 60.0);
    EXPECT_EQ(text->text(), display->_pCurrentFpsString());
    EXPECT_EQ(text->text().size(), 5u);  // "60.00" style
    // In label mode the text goes to the label alone; the GUI must no longer draw it.
    EXPECT_EQ(gui->FindText(display->_pCurrentFpsString()), nullptr);
}

TEST_F(FrameRateTrackerTest, TheCounterShowsTheFramesOfOneSecondOfGameTime) {
    auto* text = engine::SceneObject::Create("Text")->AddComponent<engine::TextLabel>();
    auto* counter = engine::SceneObject::Create("Counter")->AddComponent<FPSCounter>();
    counter->text = text;
    // 130 frames are about 2.17 s, enough for the counter to have shown a complete second.
    runtime.StepFrames(130, 1.0 / 60.0);
    EXPECT_TRUE(text->text() == "60" || text->text() == "61") << text->text();

    engine::Time::timeScale(0.5f);
    runtime.StepFrames(250, 1.0 / 60.0);
    // At half speed a game second takes twice as many frames, so the count doubles to about 120.
    // The 250 frames cover just over two such seconds.
    EXPECT_TRUE(text->text() == "120" || text->text() == "121") << text->text();

    engine::Time::timeScale(0.0f);
    const int before = counter->framesCount;
    runtime.StepFrames(200, 1.0 / 60.0);
    // Frames are still counted at time scale zero, but the count is not reset because the second
    // never completes.
    EXPECT_EQ(counter->framesCount, before + 200);  // the timer stands still: no more displays
}

}  // namespace
