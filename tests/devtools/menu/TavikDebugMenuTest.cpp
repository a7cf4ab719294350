// Debug pages and buttons: the model, and what a page draws in the host's GUI pass.

#include "devtools/menu/TavikDebugMenu.h"

#include <gtest/gtest.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/testing/InputTesting.h"
#include "engine/testing/TestRuntime.h"

namespace {

// The order of the buttons is kept, so comparing the result with a whole vector checks their
// number, order and text in one step.
std::vector<std::string> Labels(const TavikDebugMenu& page) {
    std::vector<std::string> labels;
    for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
    return labels;
}

class TavikDebugMenuTest : public engine::testing::RuntimeTest {
protected:
    // Creates the host on the first call and returns that same one afterwards. A test that never
    // calls this runs with no host, which the root-page test below depends on.
    TavikDebugMenuManager& Host() {
        if (!_host) _host = engine::SceneObject::Create("DebugMenu")->AddComponent<TavikDebugMenuManager>();
        return *_host;
    }
    // Null until Host() has run. CellCentre in the drawing fixture reads it directly, so that
    // fixture calls Host() in its SetUp.
    TavikDebugMenuManager* _host = nullptr;
};

TEST_F(TavikDebugMenuTest, APageStartsWithItsBackButtonAndNumbersItsButtons) {
    auto page = std::make_shared<TavikDebugMenu>("TIME");
    page->Show(0);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"..."}));
    EXPECT_EQ(page->_pButtons()[0]->_pButtonId(), "TIME_Button_0");
    page->_pOverrideBackButtonText("");
    page->_pOverrideBackButtonText("Back");
    page->Show(0);
    EXPECT_EQ(page->_pButtons()[0]->_pButtonText(), "Back");

    // The six buttons share one label and are all kept, so a duplicate is told by the object and
    // not by its text. One back button and six added ones make the 7 expected below; adding `same`
    // again changes nothing.
    for (int i = 0; i < 6; ++i) page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("b"), nullptr));
    auto same = page->_pButtons()[1];
    page->AddButton(same);  // already there: ignored
    EXPECT_EQ(page->_pButtons().size(), 7u);
    // Clearing leaves a new back button rather than an empty page. Ids 0 to 6 are spent by now, 0
    // on the first back button and 1 to 6 on the added ones, so the new one gets 7. Neither the
    // second Show nor the ignored duplicate used up an id.
    page->RemoveAllButtons();
    ASSERT_EQ(page->_pButtons().size(), 1u);
    EXPECT_EQ(page->_pButtons()[0]->_pButtonId(), "TIME_Button_7");  // ids keep counting
    EXPECT_EQ(page->_pButtons()[0]->ToString(), "TIME_Button_7 [TavikDebugMenuButton]");
}

TEST_F(TavikDebugMenuTest, InfoTextComesFromTheProviderOrAWrittenText) {
    int runs = 0;
    auto page = std::make_shared<TavikDebugMenu>("INFO");
    // The counter makes each run of the provider visible in the text, so the checks below can tell
    // a stored text from a fresh run.
    page->AddInfoTextFunction([&] { return "run " + std::to_string(++runs); });
    page->Show(0);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Refresh Info"}));
    EXPECT_EQ(page->_pDebugText(), "run 1");
    page->_pButtons()[1]->Press();
    EXPECT_EQ(page->_pDebugText(), "run 2");
    // Writing a text replaces what is displayed without running the provider. The next read of the
    // info text gives "run 3" and not "run 4", which proves that neither this write nor reading
    // the debug text ran it.
    page->_pInfoText(std::string("fixed"));
    EXPECT_EQ(page->_pDebugText(), "fixed");
    EXPECT_EQ(page->_pInfoText(), "run 3");  // reading runs the provider

    auto plain = std::make_shared<TavikDebugMenu>("PLAIN");
    // With neither a provider nor a written text there is no value at all, which callers must tell
    // apart from a text that is present.
    EXPECT_EQ(plain->_pInfoText(), std::nullopt);
    plain->_pInfoText(std::string("kept"));
    plain->Show(0);
    EXPECT_EQ(plain->_pDebugText(), "kept");  // no provider: the written text stays
    EXPECT_TRUE(plain->_pHasTextDefined());
}

TEST_F(TavikDebugMenuTest, RootPagesRegisterBeforeAnyHostAndOnlyOnce) {
    auto page = std::make_shared<TavikDebugMenu>("SAVE DATA FACADE");
    // Registration is static and works on a list that exists without a host. The size of 1 checked
    // below also needs that list to be empty when the test starts, so root pages must not leak
    // from one test into the next.
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    TavikDebugMenuManager::RegisterRootDebugMenu(page);
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), nullptr);
    EXPECT_EQ(TavikDebugMenuManager::_pRootMenus().size(), 1u);
    EXPECT_TRUE(TavikDebugMenuManager::HasRootDebugMenu("SAVE DATA FACADE"));
    TavikDebugMenuManager::NavigateBack();  // no host: nothing happens
    TavikDebugMenuManager::UnregisterRootDebugMenu("SAVE DATA FACADE");
    EXPECT_FALSE(TavikDebugMenuManager::HasRootDebugMenu("SAVE DATA FACADE"));
}

TEST_F(TavikDebugMenuTest, TheHostOpensTheMainPageAfterAThreeFingerHoldAndBackClosesIt) {
    auto time = std::make_shared<TavikDebugMenu>("TIME");
    TavikDebugMenuManager::RegisterRootDebugMenu(time);
    TavikDebugMenuManager& host = Host();
    host._holdTimeToShowMenu = 1.0f;
    EXPECT_FALSE(TavikDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen(2));
    EXPECT_TRUE(TavikDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen(3));
    // The first 0.6 s must be forgotten at the release: kept, it would reach 1.1 with the next
    // call and open the menu too early. After the release 0.5 + 0.5 gives exactly 1.0, without
    // rounding in binary, so the check shows that the hold time has to be exceeded and not just
    // met. The last call brings it to 1.25 and opens the menu.
    host.UpdateMenuTimer(0.6f, true);
    host.UpdateMenuTimer(0.4f, false);  // a finger lifted: the hold starts again
    host.UpdateMenuTimer(0.5f, true);
    host.UpdateMenuTimer(0.5f, true);  // exactly the hold time: not yet
    EXPECT_FALSE(host._pIsShowing());
    host.UpdateMenuTimer(0.25f, true);
    ASSERT_TRUE(host._pIsShowing());
    // A copy of the pointer, not a reference into the stack, so the main page stays valid here
    // after the stack has let it go.
    const std::shared_ptr<TavikDebugMenu> main = host._pNavigationStack().back();
    EXPECT_EQ(main->_pDebugMenuName(), "MAIN DEBUG MENU");
    EXPECT_EQ(Labels(*main), (std::vector<std::string>{"...", "TIME"}));

    // Button 0 is the back button, so the registered root page comes at 1. A page's depth is its
    // place in the stack: main has 0, TIME gets 1, and a page that has left the stack reports -1.
    main->_pButtons()[1]->Press();
    ASSERT_EQ(host._pNavigationStack().size(), 2u);
    EXPECT_EQ(time->_pDepth(), 1);
    time->_pButtons()[0]->Press();  // back
    EXPECT_FALSE(time->_pIsShowing());
    EXPECT_EQ(time->_pDepth(), -1);
    EXPECT_EQ(main->_pDepth(), 0);
    // Back on the lowest page has no page to return to, so it closes the menu.
    main->_pButtons()[0]->Press();
    EXPECT_FALSE(host._pIsShowing());
}

TEST_F(TavikDebugMenuTest, GoingBackMayDropThePageWhoseBackButtonWasPressed) {
    // The save-data pages make their child pages anew at every show; going back from a child
    // rebuilds the parent and releases the child while its back button is still running.
    TavikDebugMenuManager& host = Host();
    struct Parent : TavikDebugMenu {
        Parent() : TavikDebugMenu("PARENT") {}
        void OnPreShow() override {
            // The old child page is held by its button here and by the navigation stack. Clearing
            // the buttons drops the first hold and going back drops the second, so the old child
            // can be freed while the parent is being shown again.
            RemoveAllButtons();
            AddButton(std::make_shared<TavikDebugMenuButton>(*this, std::make_shared<TavikDebugMenu>("CHILD")));
        }
    };
    auto parent = std::make_shared<Parent>();
    host.NavigateTo(parent);
    parent->_pButtons()[1]->Press();
    // A weak pointer, so that the test does not itself keep the child alive and spoil the
    // expired() check.
    std::weak_ptr<TavikDebugMenu> child = host._pNavigationStack().back();
    // lock() makes a temporary owner that lasts to the end of this statement, so the child can be
    // gone from the next line on. Storing it in a named variable would make expired() false.
    child.lock()->_pButtons()[0]->Press();
    EXPECT_TRUE(child.expired());
    EXPECT_EQ(host._pNavigationStack().size(), 1u);
}

TEST_F(TavikDebugMenuTest, TheGridDividesTheButtonAreaIntoCells) {
    engine::Screen::SetSize(1000, 768);
    TavikDebugMenuManager& host = Host();
    // The area is given as fractions of the screen, so half of the 768 pixels is where the 384
    // comes from. The cell sizes are computed from it in RecalculateMenuSizes, which is why that
    // call has to follow a change of the area.
    host._buttonArea = engine::Rect(0.0f, 0.5f, 1.0f, 0.5f);  // 1000 x 384 pixels
    host.RecalculateMenuSizes();
    // (1000 - 5 * 7) / 6 wide, (384 - 5 * 5) / 4 high.
    EXPECT_FLOAT_EQ(host.GetButtonWidth(), 965.0f / 6.0f);
    EXPECT_FLOAT_EQ(host.GetButtonHeight(), 359.0f / 4.0f);
    // Cells are numbered row by row with six to a row: 7 / 6 = 1 and 7 % 6 = 1, so this is the
    // second column of the second row. Each axis is the outer gap of 5 plus one cell and one more
    // gap.
    engine::Rect cell = host.GetButtonPosition(7);
    EXPECT_FLOAT_EQ(cell.x, 5.0f + (965.0f / 6.0f + 5.0f));
    EXPECT_FLOAT_EQ(cell.y, 5.0f + (359.0f / 4.0f + 5.0f));
    EXPECT_FLOAT_EQ(host._pScrollBarWidth(), 20.0f);
    // The scroll bar's width follows the screen height immediately, with no new layout in between.
    // At a height of 768 it is 20.
    engine::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(host._pScrollBarWidth(), 28.0f);  // floor(1080 / 768 * 20)

    auto page = std::make_shared<TavikDebugMenu>("GRID");
    page->_pIsSingleColumn(true);
    EXPECT_EQ(page->_pColumnCount(), 1);
    host.NavigateTo(page);
    host.UpdateMenuTimer(0.0f, false);  // open, and the screen changed: re-laid out
    EXPECT_FLOAT_EQ(host._pMenuButtonArea().width, 1920.0f);
}

TEST_F(TavikDebugMenuTest, ASecondHostRemovesItself) {
    Host();
    auto* second = engine::SceneObject::Create("Other")->AddComponent<TavikDebugMenuManager>();
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[TavikDebugMenuManager] Singleton instance already exists"));
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), _host);
    // The instance is checked again after a frame, because the second host's removal must not
    // clear or replace the pointer that belongs to the first.
    runtime.StepFrames(1);
    (void)second;
    EXPECT_EQ(TavikDebugMenuManager::_pInstance(), _host);
}


// ---- drawing ----

class TavikDebugMenuDrawTest : public TavikDebugMenuTest {
protected:
    // The screen and the input each get their own size and the two must agree, or a click aimed at
    // a cell would land elsewhere. The button area is set before the first frame because nothing
    // here calls RecalculateMenuSizes by hand.
    void SetUp() override {
        engine::Screen::SetSize(1000, 768);
        engine::Input::SetScreenSize(1000, 768);
        gui = engine::testing::RecordGui();
        Host()._buttonArea = engine::Rect(0.0f, 0.5f, 1.0f, 0.5f);  // 1000 x 384: cells of 965/6 x 359/4
        runtime.StepFrames(1);                                    // the host starts
    }
    // Disabled buttons drawn at half opacity: the placeholder cells.
    int Placeholders() const {
        // Placeholders are recognised by their alpha alone: 0.5 from the colour times 0.5 for
        // being disabled gives 0.25, under the limit of 0.3. A button at full or at half opacity
        // is not counted.
        int count = 0;
        for (const auto* command : gui->FindStyle("button")) count += command->color.a < 0.3f ? 1 : 0;
        return count;
    }
    // Centre of cell `index` on the screen.
    engine::Vector2 CellCentre(int index) const {
        // Positions include the leading gap of 5, but the view starts at the first cell, so the
        // gap is taken off again before the area's top is added. Cell 1 gives x = 170.83 - 5 +
        // 80.42 = 246.25 and y = 384 + 44.875 = 428.875. Scrolling is not taken into account, so
        // this holds for an unscrolled page.
        engine::Rect cell = _host->GetButtonPosition(index);
        return {cell.x - 5 + cell.width / 2, _host->_pMenuButtonArea().y + cell.y - 5 + cell.height / 2};
    }
    std::shared_ptr<engine::RecordingGuiBackend> gui;
};

TEST_F(TavikDebugMenuDrawTest, APageWithOnlyItsBackButtonFillsTheGridWithPlaceholders) {
    auto page = std::make_shared<TavikDebugMenu>("EMPTY");
    Host().NavigateTo(page);
    runtime.StepFrames(1);
    ASSERT_NE(gui->FindText("..."), nullptr);
    ASSERT_NE(gui->FindText("EMPTY"), nullptr);
    const engine::GuiDrawCommand* back = gui->FindText("...");
    // The view's content rectangle begins at the first cell, so that cell sits at the corner.
    EXPECT_FLOAT_EQ(back->rect.x, 0.0f);
    EXPECT_FLOAT_EQ(back->rect.y, 384.0f);
    EXPECT_FLOAT_EQ(back->rect.width, 965.0f / 6.0f);
    // 6 x 4 cells, one taken; drawn disabled (alpha halved again) under a colour of alpha 0.5.
    EXPECT_EQ(Placeholders(), 23);
    for (const auto* command : gui->FindStyle("button")) {
        if (command->color.a < 0.3f) { EXPECT_FLOAT_EQ(command->color.a, 0.25f); }
    }
}

TEST_F(TavikDebugMenuDrawTest, AFifthRowScrollsVerticallyAndASingleColumnUsesTheFullWidth) {
    auto page = std::make_shared<TavikDebugMenu>("MANY");
    // With the back button this makes 25 buttons for 24 cells, so the last one starts a fifth row.
    // The expected count of 0 placeholders means the rest of that row is not padded.
    for (int i = 1; i < 25; ++i) page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, "b" + std::to_string(i), nullptr));
    Host().NavigateTo(page);
    runtime.StepFrames(1);
    EXPECT_EQ(Placeholders(), 0);
    EXPECT_GT(page->_pButtonRect().height, Host()._pMenuButtonArea().height);  // taller: scrolls
    EXPECT_LT(page->_pButtonRect().width, Host()._pMenuButtonArea().width);    // narrower: no horizontal bar
    EXPECT_EQ(gui->FindStyle("horizontalscrollbar").size(), 0u);
    EXPECT_EQ(gui->FindStyle("verticalscrollbar").size(), 1u);

    auto single = std::make_shared<TavikDebugMenu>("ONE");
    single->_pIsSingleColumn(true);
    single->AddButton(std::make_shared<TavikDebugMenuButton>(*single, std::string("x"), nullptr));
    Host().NavigateTo(single);
    runtime.StepFrames(1);
    // One column spans the area less a gap of 5 on either side, which gives 990. The button sits
    // in the second row, one cell height and one gap below the top, and with two of the four rows
    // taken two placeholders remain.
    EXPECT_FLOAT_EQ(gui->FindText("x")->rect.width, 1000.0f - 10.0f);
    EXPECT_FLOAT_EQ(gui->FindText("x")->rect.y, 384.0f + 359.0f / 4.0f + 5.0f);
    EXPECT_EQ(Placeholders(), 2);
}

TEST_F(TavikDebugMenuDrawTest, ShowAndHideRunTheirStepsInOrder) {
    struct Traced : TavikDebugMenu {
        // Points at a vector owned by the test, which is declared before the page so that it
        // outlives it.
        std::vector<std::string>* trace;
        explicit Traced(std::vector<std::string>* t) : TavikDebugMenu("TRACED"), trace(t) {
            // The comma runs Note for its effect and then returns the string.
            AddInfoTextFunction([this] { return Note("text"), std::string("t"); }, false);
            AddButton(std::make_shared<TavikDebugMenuButton>(*this, TavikDebugMenuButton::TextProvider([this] { return Note("label"), std::string("l"); }), nullptr));
        }
        void Note(const std::string& what) { trace->push_back(what + (_pIsShowing() ? " showing" : "") + " @" + std::to_string(_pDepth())); }
        void OnPreShow() override { Note("pre"); }
        void OnShown() override { Note("shown"); }
        void OnHidden() override { Note("hidden"); }
    };
    std::vector<std::string> trace;
    auto page = std::make_shared<Traced>(&trace);
    page->_onShown.Add([&](TavikDebugMenu&) { trace.push_back("onShown"); });
    page->_onHidden.Add([&](TavikDebugMenu&) { trace.push_back("onHidden"); });
    // The main page goes first so that the traced page lands at depth 1 and has a page to go back
    // to.
    Host().NavigateTo(Host()._pMainMenu());
    Host().NavigateTo(page);
    Host().NavigateToPrevious();
    // OnPreShow runs before the page counts as showing. The text and label providers then see it
    // showing but still at depth -1, so they cannot rely on the depth; OnShown can. On the way out
    // both values are already reset when OnHidden runs. In both directions the virtual method
    // comes before the event.
    EXPECT_EQ(trace, (std::vector<std::string>{"pre @-1", "text showing @-1", "label showing @-1", "shown showing @1", "onShown",
                                               "hidden @-1", "onHidden"}));
}

TEST_F(TavikDebugMenuDrawTest, AToggleShowsItsNewLabelInThePassOfThePress) {
    bool on = false;
    auto page = std::make_shared<TavikDebugMenu>("TOGGLE");
    page->AddButton(std::make_shared<TavikDebugMenuButton>(
        *page, TavikDebugMenuButton::TextProvider([&] { return std::string(on ? "On" : "Off"); }), [&] { on = !on; }));
    Host().NavigateTo(page);
    runtime.StepFrames(1);
    ASSERT_NE(gui->FindText("Off"), nullptr);
    // Cell 1, because the back button takes cell 0. Nothing in the test shows the page again, so
    // the new label must come from the provider being read again after the action.
    engine::testing::ClickGui(runtime, CellCentre(1));
    EXPECT_TRUE(on);
    EXPECT_NE(gui->FindText("On"), nullptr);
}

TEST_F(TavikDebugMenuDrawTest, AnActionMayRebuildItsOwnPageOrPopItWhileThePageDraws) {
    // Actions that replace the page's buttons, or drop the last hold on the page, run in the
    // middle of drawing that page: it must go on from a snapshot with the page alive.
    int rebuilds = 0;
    auto page = std::make_shared<TavikDebugMenu>("SELF");
    // Captured by reference so that the function can hand copies of itself to the buttons it
    // creates. It also removes the very button whose press is running it.
    std::function<void()> rebuild = [&] {
        ++rebuilds;
        page->RemoveAllButtons();
        for (int i = 0; i < 3; ++i) page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, "again", rebuild));
    };
    page->AddButton(std::make_shared<TavikDebugMenuButton>(*page, std::string("rebuild"), rebuild));
    Host().NavigateTo(page);
    runtime.StepFrames(1);
    engine::testing::ClickGui(runtime, CellCentre(1));
    // A new button now lies under the pointer in the same cell. The count of 1 shows that it does
    // not react to the click that created it.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(page->_pButtons().size(), 4u);
    EXPECT_EQ(gui->FindAllText("again").size(), 3u);

    std::weak_ptr<TavikDebugMenu> popped;
    {
        auto temporary = std::make_shared<TavikDebugMenu>("GONE");
        // The action captures a raw pointer because a shared one would form a cycle, page to
        // button to action to page, and the page would never expire.
        TavikDebugMenu* raw = temporary.get();  // only the stack holds the page once this block ends
        temporary->AddButton(std::make_shared<TavikDebugMenuButton>(*temporary, std::string("close"), [raw] {
            TavikDebugMenuManager::NavigateBack();
            raw->RemoveAllButtons();  // the page is still there to change
        }));
        popped = temporary;
        Host().NavigateTo(temporary);
    }
    runtime.StepFrames(1);
    engine::testing::ClickGui(runtime, CellCentre(1));
    EXPECT_TRUE(popped.expired());
    EXPECT_EQ(Host()._pNavigationStack().back(), page);
}

}  // namespace
