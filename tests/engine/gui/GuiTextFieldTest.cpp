/*
 * Clicks, types and presses keys on text fields and checks the strings that come back. The fields
 * do not own their text: each pass hands a string in and stores the result. Typed characters go to
 * the field with the keyboard focus, so tests click a field or focus it by name before they type.
 * The input helpers take the runtime and step the frames themselves.
 */
#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/gui/GUIEvent.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiFont.h"
#include "engine/gui/GUISkin.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;
using engine::testing::AddOnGui;
using engine::testing::ClickGui;
using engine::testing::PressKey;
using engine::testing::TypeText;

namespace {
class GuiTextFieldTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        AddOnGui([this] {
            // Names only the control that follows, so it must stay directly before the first
            // field; the second has no name.
            GUI::SetNextControlName("value");
            text = GUI::TextField(kField, text, maxLength);
            other = GUI::TextField({10, 100, 300, 30}, other);
        });
    }

    static constexpr Rect kField{10, 10, 300, 30};
    std::shared_ptr<RecordingGuiBackend> gui = engine::testing::RecordGui();
    std::string text = "12";
    std::string other;
    // -1 sets no limit. The callback reads it on every pass, so a test can change it after SetUp.
    int maxLength = -1;
};
}  // namespace

TEST_F(GuiTextFieldTest, TypingNeedsFocusFromAClick) {
    TypeText(runtime, "x");
    EXPECT_EQ(text, "12") << "without focus typed text goes nowhere";
    ClickGui(runtime, {300, 20});  // right of the text: the cursor goes to the end
    EXPECT_EQ(GUI::GetNameOfFocusedControl(), "value");
    TypeText(runtime, "3é");
    EXPECT_EQ(text, "123é");
    EXPECT_TRUE(other.empty());
}

TEST_F(GuiTextFieldTest, BackspaceDeletesWholeCharactersBeforeTheCursor) {
    ClickGui(runtime, {300, 20});
    TypeText(runtime, "é");
    // é is two bytes in UTF-8; removing just one would leave a broken character.
    PressKey(runtime, KeyCode::Backspace);
    EXPECT_EQ(text, "12");
    // Three presses for two characters, so the last one finds the cursor at the start.
    PressKey(runtime, KeyCode::Backspace);
    PressKey(runtime, KeyCode::Backspace);
    PressKey(runtime, KeyCode::Backspace);
    EXPECT_EQ(text, "") << "backspace at the start does nothing";
}

TEST_F(GuiTextFieldTest, ArrowsMoveTheCursorAndTextGoesInThere) {
    ClickGui(runtime, {300, 20});
    PressKey(runtime, KeyCode::LeftArrow);
    TypeText(runtime, "a");
    EXPECT_EQ(text, "1a2");
    // Home puts the cursor before the 1, and Delete then removes the character after it, leaving
    // the cursor at 0.
    PressKey(runtime, KeyCode::Home);
    PressKey(runtime, KeyCode::Delete);
    EXPECT_EQ(text, "a2");
    EXPECT_EQ(gui->FindText("a2")->cursorIndex, 0);
}

TEST_F(GuiTextFieldTest, ClickPlacesTheCursorNearestToThePress) {
    const auto& style = GUISkin::builtin()->textField;
    const float firstDigit = GuiFont::Default()->Advance(U'1', style.resolvedFontSize());
    // Nine tenths across the first digit is nearer to its right edge than to its left, so the
    // cursor goes between 1 and 2.
    ClickGui(runtime, {kField.x + static_cast<float>(style.padding.left) + firstDigit * 0.9f, 20});
    TypeText(runtime, "-");
    EXPECT_EQ(text, "1-2");
}

TEST_F(GuiTextFieldTest, ClickElsewhereEndsEditing) {
    ClickGui(runtime, {300, 20});
    ClickGui(runtime, {300, 115});
    TypeText(runtime, "b");
    EXPECT_EQ(text, "12");
    EXPECT_EQ(other, "b") << "the second field has the focus now";
    // Outside both fields, so the focus is dropped and not passed on.
    ClickGui(runtime, {600, 600});
    EXPECT_EQ(GUIUtility::keyboardControl(), 0);
}

TEST_F(GuiTextFieldTest, MaxLengthStopsTyping) {
    maxLength = 3;
    ClickGui(runtime, {300, 20});
    // Two characters are there already, so only the 3 still fits.
    TypeText(runtime, "345");
    EXPECT_EQ(text, "123");
}

TEST_F(GuiTextFieldTest, FocusControlByName) {
    // The request comes from a different callback than the one that draws the field, so the name
    // has to work across callbacks.
    AddOnGui([] {
        if (GUIEvent::current().type == EventType::Repaint) GUI::FocusControl("value");
    });
    // Gives the request a frame to take effect before anything is typed.
    runtime.StepFrames(1);
    TypeText(runtime, "9");
    EXPECT_EQ(text, "129");
}

TEST(GuiTextArea, ReturnStartsANewLine) {
    engine::testing::TestRuntime runtime;
    std::string text;
    AddOnGui([&] { text = GUI::TextArea({0, 0, 300, 200}, text); });
    ClickGui(runtime, {10, 10});
    TypeText(runtime, "a");
    PressKey(runtime, KeyCode::Return);
    TypeText(runtime, "b");
    EXPECT_EQ(text, "a\nb");
}
