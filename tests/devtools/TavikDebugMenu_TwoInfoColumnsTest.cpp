// The two-column page: each half of the info area shows its own text in its own scroll view.

#include "devtools/TavikDebugMenu_TwoInfoColumns.h"

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

namespace {

// Draws a two-column page through a GUI backend that records the commands, then looks up the drawn
// texts and their rectangles. The screen size and the recorder are set before the host exists, so
// its first frame already uses them. A page has to be opened and a frame stepped before there is
// anything to find.
class TavikDebugMenu_TwoInfoColumnsTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::SetScreenSize(720, 1280);
        gui = engine::testing::RecordGui();
        host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        runtime.StepFrames(1);
    }
    std::shared_ptr<engine::RecordingGuiBackend> gui;
    TavikDebugMenuManager* host = nullptr;
};

TEST_F(TavikDebugMenu_TwoInfoColumnsTest, EachColumnDrawsInItsHalfOnceItsTextWasMade) {
    std::string right = "right";
    auto page = std::make_shared<TavikDebugMenu_TwoInfoColumns>("COLUMNS");
    // The right text is captured by reference, so the test can change it later and see when the
    // page asks for it again.
    page->AddInfoTextFunction([] { return std::string("left"); }, [&] { return right; });
    EXPECT_EQ(page->_pButtons().size(), 2u);  // "..." and "Refresh Info"
    host->NavigateTo(page);
    runtime.StepFrames(1);
    const engine::GuiDrawCommand* left = gui->FindText("left");
    const engine::GuiDrawCommand* rightLabel = gui->FindText("right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(rightLabel, nullptr);
    const engine::Rect area = host->_pInfoTextDisplayArea();
    EXPECT_FLOAT_EQ(left->rect.x, area.x);
    // The right column begins at the middle of the info area, and the check after this one
    // requires a gap between the two labels.
    EXPECT_FLOAT_EQ(rightLabel->rect.x, area.x + area.width / 2);
    EXPECT_LT(left->rect.xMax(), rightLabel->rect.x);

    right = "changed";
    runtime.StepFrames(1);
    EXPECT_NE(gui->FindText("right"), nullptr);  // measured and kept until a refresh
    // The copied pointer keeps the button alive during its press, in case the refresh replaces the
    // list that holds it.
    std::shared_ptr<TavikDebugMenuButton>(page->_pButtons()[1])->Press();
    runtime.StepFrames(1);
    EXPECT_NE(gui->FindText("changed"), nullptr);

    // Without a left text, neither column is drawn.
    auto rightOnly = std::make_shared<TavikDebugMenu_TwoInfoColumns>("RIGHT ONLY");
    // The right column has a text of its own, yet the missing left function is enough to keep it
    // from being drawn.
    rightOnly->AddInfoTextFunction(nullptr, [] { return std::string("alone"); }, false);
    host->NavigateTo(rightOnly);
    runtime.StepFrames(1);
    EXPECT_EQ(gui->FindText("alone"), nullptr);
}

}  // namespace
