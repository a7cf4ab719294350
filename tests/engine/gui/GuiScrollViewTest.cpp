/*
 * Drives a scroll view with injected mouse input and checks both what it draws and the offset it
 * hands back. One callback passes `scroll` into BeginScrollView on every pass and stores the
 * result, so the offset lives in the fixture. Tests inject input, step frames so that the callback
 * sees it, then read `scroll`, `clicked` or the recorded draw commands.
 */
#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIStyle.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::AddOnGui;
using engine::testing::ClickGui;
using engine::testing::DragGui;
using engine::testing::FromGui;

namespace {
// A 200 x 200 view at (100, 100) onto a column of ten 100-pixel rows; each row is a button.
class GuiScrollViewTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        AddOnGui([this] {
            // 1000 pixels of content in a 200-pixel view let the offset run from 0 to 800.
            scroll = GUI::BeginScrollView(kView, scroll, {0, 0, 180, 1000});
            for (int row = 0; row < 10; ++row)
                if (GUI::Button({0, row * 100.0f, 180, 100}, "Row " + std::to_string(row))) clicked.push_back(row);
            GUI::EndScrollView();
        });
    }

    static constexpr Rect kView{100, 100, 200, 200};
    std::shared_ptr<RecordingGuiBackend> gui = engine::testing::RecordGui();
    Vector2 scroll;
    std::vector<int> clicked;
};
}  // namespace

TEST_F(GuiScrollViewTest, TallContentGetsAVerticalBarAndIsCutToTheView) {
    runtime.StepFrames(1);
    const auto bars = gui->FindStyle("verticalscrollbar");
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->rect, Rect(288, 100, 12, 200)) << "the default bar is 12 pixels at the right edge";
    EXPECT_TRUE(gui->FindStyle("horizontalscrollbar").empty()) << "180 wide content fits beside the bar";
    const auto thumbs = gui->FindStyle("verticalscrollbarthumb");
    ASSERT_EQ(thumbs.size(), 1u);
    EXPECT_EQ(thumbs[0]->rect, Rect(288, 100, 12, 40)) << "a fifth of the track shows a fifth of the content";
    const GuiDrawCommand* row1 = gui->FindText("Row 1");
    ASSERT_NE(row1, nullptr);
    // Row 1 starts at content y 100, and the view's own y of 100 puts it at 200. The clip is 188
    // wide because the bar takes 12 of the 200.
    EXPECT_EQ(row1->rect, Rect(100, 200, 180, 100));
    EXPECT_EQ(row1->clip, Rect(100, 100, 188, 200));
}

TEST_F(GuiScrollViewTest, WheelScrollsAndClicksReachTheScrolledRows) {
    InputInjector::MouseMove(FromGui({150, 150}));
    InputInjector::Scroll({0, -5});  // five notches towards the user: down
    runtime.StepFrames(2);
    EXPECT_EQ(scroll, Vector2(0, 150)) << "3 lines of 10 pixels per notch";
    EXPECT_EQ(gui->FindText("Row 2")->rect.y, 100 + 200 - 150.0f);

    // y 110 is 10 into the view; adding the offset of 150 gives content y 160.
    ClickGui(runtime, {150, 110});
    EXPECT_EQ(clicked, std::vector<int>{1}) << "row 1 spans content 100..200, now on screen at 50..150";
}

TEST_F(GuiScrollViewTest, ScrollStopsAtTheEndOfTheContent) {
    InputInjector::MouseMove(FromGui({150, 150}));
    // At 30 pixels a notch this asks for 3000, far past the limit of 800.
    InputInjector::Scroll({0, -100});
    runtime.StepFrames(2);
    EXPECT_EQ(scroll, Vector2(0, 800));
    InputInjector::Scroll({0, 100});
    runtime.StepFrames(2);
    EXPECT_EQ(scroll, Vector2(0, 0));
}

TEST_F(GuiScrollViewTest, RowsOutsideTheViewTakeNoClicks) {
    // Without the cut at y 300, this point would be content y 250.
    ClickGui(runtime, {150, 350});  // below the view, where row 2 would be unclipped
    EXPECT_TRUE(clicked.empty());
}

TEST_F(GuiScrollViewTest, DraggingTheContentScrollsWithoutClicking) {
    DragGui(runtime, {150, 280}, {150, 180});
    EXPECT_EQ(scroll, Vector2(0, 100));
    EXPECT_TRUE(clicked.empty()) << "a drag that began on a row is a scroll, not a click";
}

TEST_F(GuiScrollViewTest, DraggingTheThumbScrollsInProportion) {
    // The press at y 110 lands on the thumb (100 to 140), so it grabs the thumb and does not count
    // as a track click.
    DragGui(runtime, {294, 110}, {294, 150});
    EXPECT_EQ(scroll, Vector2(0, 200)) << "a quarter of the thumb's 160-pixel travel is a quarter of the 800 the view scrolls";
}

TEST_F(GuiScrollViewTest, ClickOnTheTrackMovesTheThumbThere) {
    // Centring the 40-pixel thumb on 290 would put its top at 270, but 260 is the lowest it can
    // go.
    ClickGui(runtime, {294, 290});
    EXPECT_EQ(scroll, Vector2(0, 800)) << "the thumb centres on the press, clamped at the end";
}
