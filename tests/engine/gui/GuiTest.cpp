/*
 * Runs OnGUI callbacks through the runtime's frames and checks what reaches them and what they
 * leave behind: event order, clicks, GUI state and recorded draw commands. AddOnGui registers a
 * callback, injected input waits in a queue, and stepping a frame delivers it. A callback runs
 * several times a frame, once for each Layout, input event and Repaint, so the click counters hold
 * only because a button returns true on a single one of those passes.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIEvent.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::AddOnGui;
using engine::testing::ClickGui;
using engine::testing::FromGui;

namespace {
class GuiTest : public engine::testing::RuntimeTest {
protected:
    std::shared_ptr<RecordingGuiBackend> gui = engine::testing::RecordGui();
};

// Covers x 100 to 300 and y 100 to 150.
const Rect kButton{100, 100, 200, 50};
}  // namespace

TEST_F(GuiTest, ButtonClicksOnlyWhenPressAndReleaseAreBothOnIt) {
    struct Case {
        Vector2 press, release;
        bool clicks;
        const char* why;
    };
    const Case cases[] = {
        {{150, 120}, {150, 120}, true, "press and release on the button"},
        {{150, 120}, {290, 140}, true, "moving within the button is still a click"},
        {{150, 120}, {50, 50}, false, "released off the button"},
        {{50, 50}, {150, 120}, false, "pressed off the button"},
    };
    int clicks = 0;
    // Registered once for all cases; adding it inside the loop would put another button on the
    // same spot each time.
    AddOnGui([&] { clicks += GUI::Button(kButton, "Go") ? 1 : 0; });
    for (const Case& c : cases) {
        clicks = 0;
        InputInjector::MouseMove(FromGui(c.press));
        InputInjector::MouseDown(0);
        // The press gets a frame of its own, so the button already holds or lacks the mouse when
        // the release arrives.
        runtime.StepFrames(1);
        InputInjector::MouseMove(FromGui(c.release));
        InputInjector::MouseUp(0);
        // The extra frame would also catch a click that is reported twice.
        runtime.StepFrames(2);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.why;
    }
}

TEST_F(GuiTest, OnGuiSeesLayoutBeforeEachEventThenRepaint) {
    std::vector<EventType> seen;
    AddOnGui([&] { seen.push_back(GUIEvent::current().type); });
    runtime.StepFrames(1);
    // Even a frame without input makes two passes.
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::Layout, EventType::Repaint}));

    seen.clear();
    InputInjector::MouseMove(FromGui({10, 10}));
    InputInjector::MouseDown(0);
    runtime.StepFrames(1);
    // Each of the two injected events brings its own Layout, and the closing Layout and Repaint
    // make six passes.
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::Layout, EventType::MouseMove, EventType::Layout, EventType::MouseDown,
                                            EventType::Layout, EventType::Repaint}));
    EXPECT_EQ(GUIEvent::current().type, EventType::Ignore) << "outside the passes there is no event";
}

TEST_F(GuiTest, MousePositionIsTopLeftAndRelativeToGroups) {
    Vector2 inScreen, inGroup;
    AddOnGui([&] {
        // Keeps the other passes from overwriting the positions with their own.
        if (GUIEvent::current().type != EventType::MouseDown) return;
        inScreen = GUIEvent::current().mousePosition;
        GUI::BeginGroup({40, 30, 200, 200});
        inGroup = GUIEvent::current().mousePosition;
        GUI::EndGroup();
    });
    InputInjector::MouseMove(FromGui({100, 50}));
    InputInjector::MouseDown(0);
    runtime.StepFrames(1);
    EXPECT_EQ(inScreen, Vector2(100, 50));
    // The group's origin is taken off: 100 - 40 and 50 - 30.
    EXPECT_EQ(inGroup, Vector2(60, 20));
}

TEST_F(GuiTest, RepaintRecordsRectanglesTextStylesAndColours) {
    AddOnGui([] {
        GUI::color({1, 1, 1, 0.5f});
        GUI::BeginGroup({10, 20, 300, 300});
        GUI::Label({5, 5, 100, 20}, "Hello");
        GUI::EndGroup();
        GUI::color(Color::white());
        GUI::Box({0, 0, 50, 50}, "Box");
    });
    runtime.StepFrames(1);
    // Groups and colour changes record nothing themselves; only the label and the box do.
    ASSERT_EQ(gui->commands().size(), 2u);
    const GuiDrawCommand* label = gui->FindText("Hello");
    ASSERT_NE(label, nullptr);
    // The group's origin is added to the local position: 10 + 5 and 20 + 5. localRect keeps the
    // position as it was passed in, and the clip is the group's own area.
    EXPECT_EQ(label->rect, Rect(15, 25, 100, 20));
    EXPECT_EQ(label->localRect, Rect(5, 5, 100, 20));
    EXPECT_EQ(label->clip, Rect(10, 20, 300, 300));
    EXPECT_EQ(label->style.name, "label");
    EXPECT_FLOAT_EQ(label->color.a, 0.5f);
    const GuiDrawCommand* box = gui->FindText("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->style.name, "box");
    EXPECT_FLOAT_EQ(box->color.a, 1.0f) << "colour set back before the box";
}

TEST_F(GuiTest, PressedButtonIsDrawnActiveAndHovered) {
    AddOnGui([] { GUI::Button(kButton, "Go"); });
    InputInjector::MouseMove(FromGui({150, 120}));
    // Left without a release, so the frame ends with the button still held.
    InputInjector::MouseDown(0);
    runtime.StepFrames(1);
    const GuiDrawCommand* button = gui->FindText("Go");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isActive);
    EXPECT_TRUE(button->isHover);
    EXPECT_NE(GUIUtility::hotControl(), 0) << "the button holds the mouse until release";
    InputInjector::MouseUp(0);
    runtime.StepFrames(1);
    // The Repaint comes after the MouseUp pass of the same frame, so one frame is enough to draw
    // the button released.
    EXPECT_FALSE(gui->FindText("Go")->isActive);
    EXPECT_EQ(GUIUtility::hotControl(), 0);
}

TEST_F(GuiTest, DisabledButtonIgnoresClicksAndDrawsDimmed) {
    int clicks = 0;
    AddOnGui([&] {
        GUI::enabled(false);
        clicks += GUI::Button(kButton, "Off") ? 1 : 0;
    });
    ClickGui(runtime, {150, 120});
    EXPECT_EQ(clicks, 0);
    // Disabling halves the alpha, here from the default of 1.
    EXPECT_FLOAT_EQ(gui->FindText("Off")->color.a, 0.5f);
}

TEST_F(GuiTest, StateIsResetAtTheStartOfEachPass) {
    std::vector<bool> enabledAtStart;
    AddOnGui([&] {
        enabledAtStart.push_back(GUI::enabled());
        GUI::enabled(false);
        GUI::color(Color::red());
        GUI::matrix(Matrix4x4::Scale({2, 2, 1}));
    });
    runtime.StepFrames(2);
    // Two frames of Layout and Repaint give four entries. Each is true although the pass before it
    // ended with the GUI disabled.
    EXPECT_EQ(enabledAtStart, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(GUI::color(), Color::red()) << "the last pass's settings stay readable after it";
}

TEST_F(GuiTest, TapWithAFingerClicksLikeTheMouse) {
    int clicks = 0;
    AddOnGui([&] { clicks += GUI::Button(kButton, "Go") ? 1 : 0; });
    engine::testing::TapGui(runtime, {150, 120});
    // Exactly 1: the tap must not count once as a touch and again as a mouse click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ToggleFlipsOnClickAndRepeatButtonFiresWhileHeld) {
    bool on = false;
    int repeats = 0;
    AddOnGui([&] {
        // Toggle returns the new state and keeps none itself, so the result has to be stored for
        // the next pass.
        on = GUI::Toggle({0, 0, 100, 30}, on, "Sound");
        repeats += GUI::RepeatButton({0, 100, 100, 30}, "More") ? 1 : 0;
    });
    ClickGui(runtime, {50, 15});
    EXPECT_TRUE(on);
    EXPECT_TRUE(gui->FindText("Sound")->on);
    ClickGui(runtime, {50, 15});
    EXPECT_FALSE(on);

    InputInjector::MouseMove(FromGui({50, 115}));
    InputInjector::MouseDown(0);
    // The first of these frames has extra passes for the move and the press, yet it adds just one
    // repeat like the others.
    runtime.StepFrames(3);
    EXPECT_EQ(repeats, 3) << "once per frame while held";
    InputInjector::MouseUp(0);
    runtime.StepFrames(2);
    // Neither the frame with the release nor the one after it adds a repeat.
    EXPECT_EQ(repeats, 3);
}

TEST_F(GuiTest, MatrixScalesDrawingAndHitTesting) {
    int clicks = 0;
    AddOnGui([&] {
        // Has to be set on every pass, since each pass starts with fresh state.
        GUI::matrix(Matrix4x4::Scale({2, 2, 1}));
        clicks += GUI::Button({10, 10, 50, 20}, "Scaled") ? 1 : 0;
    });
    runtime.StepFrames(1);
    const GuiDrawCommand* button = gui->FindText("Scaled");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, Rect(20, 20, 100, 40));
    EXPECT_FLOAT_EQ(button->scale, 2.0f);
    // Unscaled, the button would end at x 60, so this click only hits if the matrix also applies
    // to the mouse.
    ClickGui(runtime, {110, 50});
    EXPECT_EQ(clicks, 1) << "(110, 50) on screen is (55, 25) in GUI space";
    // This point is (25, 12.5) in GUI space, still inside the button.
    ClickGui(runtime, {50, 25});
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiTest, HigherDepthIsSubmittedFirst) {
    // The labels are issued front first but must come out back first, so that the lower depth is
    // drawn over the higher.
    AddOnGui([] {
        GUI::depth(0);
        GUI::Label({0, 0, 10, 10}, "front");
        GUI::depth(5);
        GUI::Label({0, 0, 10, 10}, "back");
    });
    runtime.StepFrames(1);
    ASSERT_EQ(gui->commands().size(), 2u);
    EXPECT_EQ(gui->commands()[0].content.text, "back");
    EXPECT_EQ(gui->commands()[1].content.text, "front");
}

TEST_F(GuiTest, SkinSwapsAndRestores) {
    auto big = GUISkin::CreateDefault();
    big->label.fontSize = 40;
    AddOnGui([&] {
        // The skin in use is kept so that it can be put back; otherwise the second label would be
        // big as well.
        const auto previous = GUI::skin();
        GUI::skin(big);
        GUI::Label({0, 0, 10, 10}, "big");
        GUI::skin(previous);
        GUI::Label({0, 0, 10, 10}, "plain");
    });
    runtime.StepFrames(1);
    EXPECT_EQ(gui->FindText("big")->style.fontSize, 40);
    // The default skin stores 0 as its label size, so changing `big` did not reach it.
    EXPECT_EQ(gui->FindText("plain")->style.fontSize, 0);
}

TEST_F(GuiTest, DrawTextureRecordsTheTextureAndFit) {
    const auto* texture = reinterpret_cast<const Texture*>(0x1234);  // only compared, never read
    AddOnGui([&] {
        GUI::DrawTexture({0, 0, 200, 100}, texture);
        // The aspect of 1 is passed in, so the fit can be worked out without reading the texture.
        // A square in 200 x 100 is 100 wide, with 50 left over on either side.
        GUI::DrawTexture({0, 0, 200, 100}, texture, ScaleMode::ScaleToFit, true, 1.0f);
        GUI::DrawTexture({0, 0, 200, 100}, nullptr);
    });
    runtime.StepFrames(1);
    ASSERT_EQ(gui->commands().size(), 2u) << "a missing texture draws nothing";
    EXPECT_EQ(gui->commands()[0].texture, texture);
    EXPECT_EQ(gui->commands()[0].rect, Rect(0, 0, 200, 100));
    EXPECT_EQ(gui->commands()[1].rect, Rect(50, 0, 100, 100)) << "a square picture fits in the middle";
}

TEST_F(GuiTest, UnbalancedGroupLogsAnError) {
    // Left open on purpose: the end of the pass has to notice it.
    AddOnGui([] { GUI::BeginGroup({0, 0, 10, 10}); });
    runtime.StepFrames(1);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[GUI] EndPass: A group or scroll view was not ended"));
}

TEST_F(GuiTest, CallsOutsideOnGuiAreHarmless) {
    GUI::BeginGroup({0, 0, 10, 10});
    // With no pass running, a button reports no click and a text field hands back the text it was
    // given.
    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "x"));
    GUI::Label({0, 0, 10, 10}, "y");
    EXPECT_EQ(GUI::TextField({0, 0, 10, 10}, "z"), "z");
    GUI::EndGroup();
    // One more end than there were begins, which must not upset the group stack.
    GUI::EndGroup();
    runtime.StepFrames(1);
    // The earlier calls must not leak into the next real frame.
    EXPECT_TRUE(gui->commands().empty());
}

TEST_F(GuiTest, SliderFollowsTheDragWithinItsRange) {
    float value = 0;
    // The start value of 0 lies below the range of 10 to 20, so the thumb begins at the left end.
    AddOnGui([&] { value = GUI::HorizontalSlider({100, 100, 212, 20}, value, 10, 20); });
    // The press is at the middle of the thumb, which covers x 100 to 112. Moving 100 of the 200
    // pixels adds half the range.
    engine::testing::DragGui(runtime, {106, 110}, {206, 110});
    EXPECT_FLOAT_EQ(value, 15) << "the 12-pixel thumb travels 200 pixels for the range of 10";
    // At 15 the thumb's middle is at 206, so this drag picks it up again before going far past the
    // end.
    engine::testing::DragGui(runtime, {206, 110}, {500, 110});
    EXPECT_FLOAT_EQ(value, 20) << "held at the end";
}
