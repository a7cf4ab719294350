// The main profiler component: made deactivated, drawn in the repaint pass, switched on and off.

#include "devtools/MainProfiler.h"

#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "engine/gui/RecordingGuiBackend.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

namespace {

using TavikEngine::MainProfiler;

// The profiler is a single component made on first request, and it starts switched off. Once
// switched on, it measures frames and draws its dump as a box during the repaint, which the tests
// read from a recording GUI backend. Stepping frames of known length makes the root time
// predictable.
class MainProfilerTest : public engine::testing::RuntimeTest {};

TEST_F(MainProfilerTest, IsMadeOnceDeactivatedWithItsProfilerReady) {
    MainProfiler* profiler = MainProfiler::_pInstance();
    ASSERT_NE(profiler, nullptr);
    EXPECT_EQ(MainProfiler::_pInstance(), profiler);
    EXPECT_EQ(profiler->sceneObject().name(), "TavikEngine.MainProfiler");
    EXPECT_FALSE(profiler->_pIsEnabled());
    EXPECT_NE(profiler->_pProfiler(), nullptr);
    EXPECT_TRUE(profiler->_pIsShowAccumulated());
    // Off: sections are not taken.
    profiler->BeginSection("ignored");
    // There is not even a root section, since no frame has been started while it is off.
    EXPECT_EQ(profiler->_pProfiler()->_pCurrSection(), nullptr);
}

TEST_F(MainProfilerTest, EachRepaintDrawsTheRootBoxOverItsRectangle) {
    auto gui = engine::testing::RecordGui();
    engine::Screen::SetSize(1000, 800);
    MainProfiler* profiler = MainProfiler::_pInstance();
    profiler->_outputRectNorm = engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    profiler->_pIsEnabled(true);
    runtime.StepFrames(1, 0.02);
    runtime.StepFrames(1, 0.02);
    // Two steps of 20 ms still read 20, not 40, because the measurement restarts with each frame.
    const engine::GuiDrawCommand* box = gui->FindText("root:20.00ms\n");
    ASSERT_NE(box, nullptr);
    // The normalized rectangle is scaled by the 1000 x 800 screen: x and width are 0.5 x 1000 =
    // 500, and the height is the full 800.
    EXPECT_FLOAT_EQ(box->rect.x, 500.0f);
    EXPECT_FLOAT_EQ(box->rect.width, 500.0f);
    EXPECT_FLOAT_EQ(box->rect.height, 800.0f);
    EXPECT_EQ(box->backgroundColor, engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_FALSE(box->style.richText);
}

TEST_F(MainProfilerTest, TurningItOnAgainMeasuresAFreshFrame) {
    auto gui = engine::testing::RecordGui();
    MainProfiler* profiler = MainProfiler::_pInstance();
    profiler->_pIsEnabled(true);
    runtime.StepFrames(2, 0.02);
    profiler->_pIsEnabled(false);
    // These 5 seconds pass while it is off and must not show up in the first frame after it is
    // turned on again.
    runtime.StepFrames(10, 0.5);
    profiler->_pIsEnabled(true);
    runtime.StepFrames(1, 0.02);
    EXPECT_NE(gui->FindText("root:20.00ms\n"), nullptr);
}

}  // namespace
