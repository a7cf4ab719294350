/*
 * Checks where automatic layout places controls and that they still react to clicks and scrolling
 * there. The GUI callback runs for a Layout event, which collects the controls, and again for
 * later events, which use the computed rectangles, so both runs must make matching calls. Tests
 * step frames and then look up the recorded draw commands by text or style.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIEvent.h"
#include "engine/gui/GUILayout.h"
#include "engine/gui/GUISkin.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::AddOnGui;
using engine::testing::ClickGui;
using engine::testing::FromGui;

namespace {
class GuiLayoutTest : public engine::testing::RuntimeTest {
protected:
    // The base class is built first, so its runtime already exists when the recording starts.
    std::shared_ptr<RecordingGuiBackend> gui = engine::testing::RecordGui();

    // A style with known spacing: margins of `margin`, no padding.
    static GUIStyle Plain(int margin) {
        GUIStyle style("plain");
        style.margin = {margin, margin, margin, margin};
        return style;
    }

    // Text that was not drawn gives a rectangle of -1 values, so the comparison fails cleanly
    // instead of following a null pointer.
    Rect RectOf(const char* text) {
        const GuiDrawCommand* command = gui->FindText(text);
        return command ? command->rect : Rect(-1, -1, -1, -1);
    }
};
}  // namespace

TEST_F(GuiLayoutTest, VerticalStackInsetsByMarginsAndOverlapsThem) {
    const GUIStyle a = Plain(4), b = Plain(10);
    AddOnGui([&] {
        GUILayout::BeginArea({100, 50, 300, 400});
        GUILayout::Label("a", a, {GUILayout::Height(20)});
        GUILayout::Label("b", b, {GUILayout::Height(30)});
        GUILayout::EndArea();
    });
    runtime.StepFrames(1);
    // The area starts at (100, 50) and is 300 wide. A margin of 4 on each side gives x 104, y 54
    // and width 300 - 8 = 292.
    EXPECT_EQ(RectOf("a"), Rect(104, 54, 292, 20)) << "stretching to the area less its margins";
    // The first label ends at 54 + 20 = 74. Margins of 4 and 10 overlap to 10 and do not add up to
    // 14, so this one starts at 84.
    EXPECT_EQ(RectOf("b"), Rect(110, 84, 280, 30)) << "the larger of the two margins between them";
}

TEST_F(GuiLayoutTest, HorizontalRowSharesAndPushes) {
    struct Case {
        const char* why;
        bool flexibleFirst;
        bool fixedWidth;
        Rect expectLeft, expectRight;
    };
    // With no margins, two equal buttons get 300 / 2 = 150 each. In the second row the flexible
    // space takes what the fixed buttons leave, 300 - 50 - 50 = 200, so they start at 200 and 250.
    const Case cases[] = {
        {"two stretching buttons of equal content share the row", false, false, {0, 0, 150, 20}, {150, 0, 150, 20}},
        {"flexible space pushes fixed buttons right", true, true, {200, 0, 50, 20}, {250, 0, 50, 20}},
    };
    for (const Case& c : cases) {
        // Each case has its own runtime and recording, and the frame is stepped on that runtime,
        // not on the fixture's.
        engine::testing::TestRuntime local;
        auto record = engine::testing::RecordGui();
        const GUIStyle style = Plain(0);
        AddOnGui([&] {
            GUILayout::BeginArea({0, 0, 300, 100});
            GUILayout::BeginHorizontal();
            if (c.flexibleFirst) GUILayout::FlexibleSpace();
            if (c.fixedWidth) {
                GUILayout::Button("1", style, {GUILayout::Width(50), GUILayout::Height(20)});
                GUILayout::Button("2", style, {GUILayout::Width(50), GUILayout::Height(20)});
            } else {
                GUILayout::Button("1", style, {GUILayout::Height(20)});
                GUILayout::Button("2", style, {GUILayout::Height(20)});
            }
            GUILayout::EndHorizontal();
            GUILayout::EndArea();
        });
        local.StepFrames(1);
        ASSERT_NE(record->FindText("1"), nullptr) << c.why;
        EXPECT_EQ(record->FindText("1")->rect, c.expectLeft) << c.why;
        EXPECT_EQ(record->FindText("2")->rect, c.expectRight) << c.why;
    }
}

TEST_F(GuiLayoutTest, ExpandWidthFalseKeepsTheNaturalWidth) {
    const GUIStyle style = Plain(0);
    // Measured straight from the style, so the expected width does not depend on the layout code
    // under test.
    const float natural = style.CalcSize(GUIContent("Short")).x;
    AddOnGui([&] {
        GUILayout::BeginArea({0, 0, 300, 100});
        GUILayout::Button("Short", style, {GUILayout::ExpandWidth(false)});
        GUILayout::EndArea();
    });
    runtime.StepFrames(1);
    EXPECT_FLOAT_EQ(RectOf("Short").width, natural);
}

TEST_F(GuiLayoutTest, WrappedLabelGrowsWithItsLines) {
    GUIStyle style = Plain(0);
    style.wordWrap = true;
    const std::string text = "one two three four five six seven eight nine ten";
    const float oneLine = style.CalcHeight(GUIContent("one"), 1000);
    AddOnGui([&] {
        GUILayout::BeginArea({0, 0, 120, 500});
        GUILayout::Label(text, style);
        GUILayout::Label("after", style);
        GUILayout::EndArea();
    });
    runtime.StepFrames(1);
    const Rect wrapped = RectOf(text.c_str());
    // With zero margins the label gets the full area width of 120, so the style's own height at
    // that width is the reference.
    EXPECT_FLOAT_EQ(wrapped.height, style.CalcHeight(GUIContent(text), 120));
    EXPECT_GT(wrapped.height, 2 * oneLine);
    // With no margin between them, the next control starts exactly where the wrapped text ends.
    EXPECT_FLOAT_EQ(RectOf("after").y, wrapped.yMax());
}

TEST_F(GuiLayoutTest, ButtonsInALayoutRowClick) {
    std::vector<std::string> pressed;
    std::string value = "5";
    AddOnGui([&] {
        GUILayout::BeginArea({0, 0, 300, 200});
        GUILayout::Label("entry");
        value = GUILayout::TextField(value);
        GUILayout::BeginHorizontal();
        const bool set = GUILayout::Button("Set");
        if (set) pressed.push_back("Set");
        // In the event where Set reports its click, Cancel is not called at all, so that event has
        // one control fewer than its Layout event.
        if (!set && GUILayout::Button("Cancel")) pressed.push_back("Cancel");
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
    });
    runtime.StepFrames(1);
    // Both rectangles are copied before the clicks, because the clicks run further frames.
    const Rect cancel = RectOf("Cancel");
    const Rect set = RectOf("Set");
    EXPECT_FLOAT_EQ(set.y, cancel.y);
    EXPECT_GT(cancel.x, set.xMax());
    // Cancel is clicked first although it is drawn second, so the expected list shows the order of
    // the clicks and not that of the calls.
    ClickGui(runtime, cancel.center());
    ClickGui(runtime, set.center());
    EXPECT_EQ(pressed, (std::vector<std::string>{"Cancel", "Set"}));
}

TEST_F(GuiLayoutTest, LayoutScrollViewFillsTheAreaAndScrollsItsContent) {
    GUIStyle style = Plain(0);
    Vector2 scroll;
    AddOnGui([&] {
        GUILayout::BeginArea({10, 10, 200, 100});
        // The view keeps its position in the caller's variable: the returned value has to be
        // stored and passed in again, or the content would not stay scrolled.
        scroll = GUILayout::BeginScrollView(scroll);
        GUILayout::Label("tall", style, {GUILayout::Width(150), GUILayout::Height(400)});
        GUILayout::EndScrollView();
        GUILayout::EndArea();
    });
    runtime.StepFrames(1);
    EXPECT_EQ(RectOf("tall"), Rect(10, 10, 150, 400));
    const auto bars = gui->FindStyle("verticalscrollbar");
    ASSERT_EQ(bars.size(), 1u);
    // The bar sits against the right edge of the area: 10 + 200 - 12 = 198.
    EXPECT_EQ(bars[0]->rect, Rect(198, 10, 12, 100));

    // The pointer is moved over the area first so that the wheel input applies to this view.
    InputInjector::MouseMove(FromGui({50, 50}));
    InputInjector::Scroll({0, -2});
    runtime.StepFrames(2);
    // A wheel input of -2 scrolls by 60, which is 30 per unit. The content is 400 high in a view
    // of 100, so the end of its range, 300, is not reached.
    EXPECT_EQ(scroll, Vector2(0, 60));
    // Scrolling down moves the content up: 10 - 60 = -50.
    EXPECT_EQ(RectOf("tall"), Rect(10, -50, 150, 400));
}

TEST_F(GuiLayoutTest, CallsThatDifferFromTheLayoutEventLogOnce) {
    AddOnGui([] {
        GUILayout::BeginArea({0, 0, 100, 100});
        // Leaving the button out of the Layout event alone means that the later events ask for a
        // rectangle that was never computed.
        if (GUIEvent::current().type != EventType::Layout) GUILayout::Button("late");
        GUILayout::EndArea();
    });
    runtime.StepFrames(2);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[GUILayout] GetRect: The controls differ between the Layout event and this event"));
    int count = 0;
    // Counts every error, not only the expected message, so any other error in these two frames
    // fails the test as well.
    for (const auto& entry : Log::Captured()) count += entry.type == LogType::Error ? 1 : 0;
    EXPECT_EQ(count, 2) << "once per frame";
}
