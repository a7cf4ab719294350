/*
 * Exercises directional focus movement between rectangular elements on stacked screens, using fake
 * screens and elements whose answers are plain fields. A screen becomes active through
 * OnShowScreen and OnShowScreenComplete, and leaves through the matching pair of exit calls. In
 * between, ChangeFocus picks a neighbour, and depth, blocking and visibility decide which elements
 * may be picked. The fakes write focus notifications to one shared journal, which lets a test
 * check their order across objects.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/DpadUI.h"

using engine::LogType;
using engine::Rect;
using engine::Vector2;
using TavikEngine::DpadUI;
using Journal = std::vector<std::string>;

namespace {

// A screen whose answers are set directly by the test. It doesn't own its elements; the fixture
// does.
struct TestScreen : DpadUI::IScreen {
    std::string name;
    int depth = 0;
    bool blocking = false;
    bool scrollsH = false;
    bool scrollsV = false;
    std::optional<int> blockingElementDepth;
    std::vector<DpadUI::IElement*> elements;
    DpadUI::IElement* initialFocus = nullptr;
    Journal* journal = nullptr;

    int _pElementCount() const override { return static_cast<int>(elements.size()); }
    // The index has to lie between 0 and the element count minus one, as nothing checks it here.
    DpadUI::IElement* GetElement(int i) const override { return elements[static_cast<std::size_t>(i)]; }
    DpadUI::IElement* _pInitialFocusElement() const override { return initialFocus; }
    int _pDepth() const override { return depth; }
    bool _pIsBlocking() const override { return blocking; }
    bool _pIsScrollingHorizontal() const override { return scrollsH; }
    bool _pIsScrollingVertical() const override { return scrollsV; }
    // With no depth set it returns false and leaves value untouched, so a caller may use value
    // only after a true result.
    bool GetBlockingElementDepth(int& value) const override {
        if (!blockingElementDepth) return false;
        value = *blockingElementDepth;
        return true;
    }
    void OnElementGainedFocus(DpadUI::IElement*) override { Note("gained on screen"); }
    void OnElementLostFocus(DpadUI::IElement*) override { Note("lost on screen"); }
    void Note(const std::string& what) const {
        if (journal != nullptr) journal->push_back(name + " " + what);
    }
};

// An element that counts its rectangle refreshes, which tells a test how often the code under test
// asked for a new layout, and notes focus changes in the journal.
struct TestElement : DpadUI::IElement {
    std::string name;
    TestScreen* screen = nullptr;
    Rect rect;
    int depth = 0;
    bool visible = true;
    int refreshes = 0;
    Journal* journal = nullptr;

    DpadUI::IScreen* _pScreen() const override { return screen; }
    Rect _pRect() const override { return rect; }
    int _pDepth() const override { return depth; }
    bool _pIsVisible() const override { return visible; }
    void RefreshRect() override { ++refreshes; }
    void OnGainedFocus() override { Note("gained"); }
    void OnLostFocus() override { Note("lost"); }
    void Note(const std::string& what) const {
        if (journal != nullptr) journal->push_back(name + " " + what);
    }
};

class Dpad : public engine::testing::RuntimeTest {
protected:
    // Fixes the display size, since whether an element can be reached depends on whether its
    // rectangle overlaps the display.
    void SetUp() override { engine::Screen::SetSize(1000, 800); }

    TestScreen* AddScreen(const std::string& name, int depth, bool blocking = false) {
        screens.push_back(std::make_unique<TestScreen>());
        TestScreen* screen = screens.back().get();
        screen->name = name;
        screen->depth = depth;
        screen->blocking = blocking;
        screen->journal = &journal;
        return screen;
    }
    // Only lists the element on its screen. The DpadUI learns of it when the screen is shown or
    // when a content change is reported, so an element added after Show stays inactive until then.
    TestElement* AddElement(TestScreen* screen, const std::string& name, Rect rect, int depth = 0) {
        elements.push_back(std::make_unique<TestElement>());
        TestElement* element = elements.back().get();
        element->name = name;
        element->screen = screen;
        element->rect = rect;
        element->depth = depth;
        element->journal = &journal;
        if (screen != nullptr) screen->elements.push_back(element);
        return element;
    }
    // Showing has two steps, and both are needed in this order before a test may expect the
    // screen's elements to take the focus.
    void Show(TestScreen* screen) {
        dpad.OnShowScreen(screen);
        dpad.OnShowScreenComplete(screen);
    }

    DpadUI dpad{"Menu"};
    // Held through unique_ptr so that the raw pointers handed out stay valid when the vectors
    // grow; only the smart pointers move.
    std::vector<std::unique_ptr<TestScreen>> screens;
    std::vector<std::unique_ptr<TestElement>> elements;
    Journal journal;
};

}  // namespace

TEST_F(Dpad, MovesToTheElementThatLiesThatWayAndStaysWhenNoneDoes) {
    TestScreen* screen = AddScreen("S", 1);
    TestElement* a = AddElement(screen, "A", {0, 0, 100, 50});
    TestElement* b = AddElement(screen, "B", {200, 0, 100, 50});
    Show(screen);
    ASSERT_EQ(dpad._pFocusElement(), a) << "the first targetable element takes the focus";
    EXPECT_EQ(a->refreshes, 1);

    dpad.ChangeFocus({-1, 0});
    EXPECT_EQ(dpad._pFocusElement(), a);
    dpad.ChangeFocus({5, 0});  // any length: the direction is normalised
    EXPECT_EQ(dpad._pFocusElement(), b);
    // From B the only other element is A, straight to the left. That is about 117 degrees away
    // from (0.5, 1), so the focus stays.
    dpad.ChangeFocus({0.5f, 1.0f});
    EXPECT_EQ(dpad._pFocusElement(), b) << "nothing within 60 degrees";
}

// Candidates fall into two groups by angle: up to 10 degrees off the direction counts as close,
// and from there to 60 degrees as far. A close one wins whatever the distances; within a group the
// shorter distance decides.
TEST_F(Dpad, ACloseCandidateBeatsANearerOneAndTiesGoToTheFirstListed) {
    struct Case {
        const char* what;
        std::vector<Rect> candidates;  // after A at (0, 0, 100, 50), in activation order
        int expected;
    };
    // In the first case the gap to the first candidate is (100, 0), so it is 0 degrees off at
    // distance 100. The second is about 54 degrees off at 86 and loses although it is nearer. In
    // the last case both gaps, (200, 100) and (100, 50), are about 27 degrees off, so the shorter
    // one, 112 against 224, wins. The two equal cases swap the same rectangles to show that list
    // order decides, not position.
    const Case cases[] = {
        // C is nearer (gap (50, 70), about 86) but lies between 10 and 60 degrees off.
        {"close over near", {{200, 0, 100, 50}, {150, 120, 100, 50}}, 0},
        {"nearer among close", {{300, 0, 100, 50}, {200, 10, 100, 50}}, 1},
        {"equal distance", {{200, 10, 100, 50}, {200, -10, 100, 50}}, 0},
        {"equal distance, other order", {{200, -10, 100, 50}, {200, 10, 100, 50}}, 0},
        {"nearer among far", {{300, 150, 100, 50}, {200, 100, 100, 50}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new instance for each case, because screens shown in an earlier case would otherwise
        // still be active and offer their elements.
        DpadUI local("Case");
        TestScreen* screen = AddScreen("S", 1);
        TestElement* a = AddElement(screen, "A", {0, 0, 100, 50});
        std::vector<TestElement*> candidates;
        for (const Rect& r : c.candidates) candidates.push_back(AddElement(screen, "X", r));
        local.OnShowScreen(screen);
        local.OnShowScreenComplete(screen);
        ASSERT_EQ(local._pFocusElement(), a);
        local.ChangeFocus({1, 0});
        EXPECT_EQ(local._pFocusElement(), candidates[static_cast<std::size_t>(c.expected)]);
    }
}

TEST_F(Dpad, ABlockingScreenShutsOutShallowerScreensUntilItHasExited) {
    TestScreen* lower = AddScreen("Lower", 1);
    TestElement* l1 = AddElement(lower, "L1", {0, 0, 100, 50});
    AddElement(lower, "L2", {200, 0, 100, 50});
    TestScreen* popup = AddScreen("Popup", 2, true);
    TestElement* p1 = AddElement(popup, "P1", {0, 300, 100, 50});
    Show(lower);
    Show(popup);
    EXPECT_EQ(dpad._pBlockingScreenDepth(), std::optional<int>(2));
    EXPECT_EQ(dpad._pFocusElement(), p1) << "the focus left the blocked screen";
    // L1 lies straight above P1 and would be the natural target, so only the block can keep the
    // focus where it is.
    dpad.ChangeFocus({0, -1});
    EXPECT_EQ(dpad._pFocusElement(), p1) << "the lower screen can't be reached";

    // Leaving has two steps as well. The first takes the popup's elements away but keeps its
    // block, so nothing can be focused; the second lifts the block, and the focus falls back to
    // the lower screen.
    dpad.OnExitScreen(popup);
    EXPECT_EQ(dpad._pFocusElement(), nullptr) << "its own elements left; the others are still blocked";
    dpad.OnExitScreenComplete(popup);
    EXPECT_EQ(dpad._pFocusElement(), l1);
    EXPECT_EQ(dpad._pBlockingScreenDepth(), std::nullopt);
}

TEST_F(Dpad, AScreenBlockingItsLowerElementsShutsOutShallowerOnesToo) {
    TestScreen* lower = AddScreen("Lower", 1);
    TestElement* l1 = AddElement(lower, "L1", {0, 0, 100, 50});
    TestScreen* hud = AddScreen("Hud", 2);
    // The limit is inclusive: Deep, at depth 5, stays reachable, while Shallow, at 4, does not. L1
    // is lower on both counts, with screen depth 1 against 2 and element depth 0 against 5.
    hud->blockingElementDepth = 5;
    AddElement(hud, "Shallow", {200, 0, 100, 50}, 4);
    TestElement* deep = AddElement(hud, "Deep", {400, 0, 100, 50}, 5);
    Show(lower);
    ASSERT_EQ(dpad._pFocusElement(), l1);
    Show(hud);
    EXPECT_EQ(dpad._pBlockingElementDepth(), std::optional<int>(5));
    EXPECT_EQ(dpad._pFocusElement(), deep) << "L1 and Shallow are out of reach";
    dpad.ChangeFocus({-1, 0});
    EXPECT_EQ(dpad._pFocusElement(), deep) << "Shallow, to the left, is below the blocking element depth";
}

TEST_F(Dpad, ElementsOffTheDisplayAreReachableOnlyOnScrollingScreens) {
    struct Case {
        Rect rect;
        bool scrollsH;
        bool scrollsV;
        bool reachable;
    };
    // The display is 1000 x 800.
    const Case cases[] = {
        {{0, 810, 100, 50}, false, true, true},    // below the display, vertical scroller
        {{0, 810, 100, 50}, false, false, false},
        {{0, 810, 100, 50}, true, false, false},
        {{0, -60, 100, 50}, false, false, false},  // wholly above
        {{1010, 0, 100, 50}, true, false, true},   // right of the display, horizontal scroller
        {{1010, 0, 100, 50}, false, true, false},
        {{950, 780, 100, 50}, false, false, true}, // partly on the display
    };
    for (const Case& c : cases) {
        DpadUI local("Scroll");
        TestScreen* screen = AddScreen("S", 1);
        screen->scrollsH = c.scrollsH;
        screen->scrollsV = c.scrollsV;
        TestElement* element = AddElement(screen, "E", c.rect);
        local.OnShowScreen(screen);
        local.OnShowScreenComplete(screen);
        // An element out of reach leaves the new instance without a focus, so comparing with the
        // element covers both outcomes.
        EXPECT_EQ(local._pFocusElement() == element, c.reachable)
            << c.rect.ToString() << " h=" << c.scrollsH << " v=" << c.scrollsV;
    }
}

TEST_F(Dpad, TheInitialFocusElementIsTakenOnlyWhenTheFocusIsLost) {
    TestScreen* first = AddScreen("First", 1);
    TestElement* f1 = AddElement(first, "F1", {0, 0, 100, 50});
    TestScreen* second = AddScreen("Second", 2);
    AddElement(second, "S1", {0, 100, 100, 50});
    TestElement* s2 = AddElement(second, "S2", {200, 100, 100, 50});
    second->initialFocus = s2;
    Show(first);
    Show(second);
    EXPECT_EQ(dpad._pFocusElement(), f1) << "F1 is still reachable";

    // With the focus cleared, completing the show again makes the DpadUI choose anew. It takes S2,
    // although S1 is listed before it and F1 is still on an active screen.
    dpad._pFocusElement(nullptr);
    dpad.OnShowScreenComplete(second);
    EXPECT_EQ(dpad._pFocusElement(), s2);
}

TEST_F(Dpad, AFocusChangeTellsTheOldElementThenTheNewOneThenListeners) {
    TestScreen* screen = AddScreen("S", 1);
    TestElement* a = AddElement(screen, "A", {0, 0, 100, 50});
    TestElement* b = AddElement(screen, "B", {200, 0, 100, 50});
    dpad._pOnFocusElementChanged().Add([&](DpadUI::IElement* from, DpadUI::IElement* to) {
        // Any old element other than A is written as "none" and any new one other than B as "A",
        // which is enough for the two elements here.
        journal.push_back(std::string("changed ") + (from == a ? "A" : "none") + " to " + (to == b ? "B" : "A"));
    });
    Show(screen);
    // Showing the screen has already given A the focus and filled the journal, so it is emptied to
    // leave just the move to B.
    journal.clear();
    dpad.ChangeFocus({1, 0});
    EXPECT_EQ(journal, (Journal{"A lost", "S lost on screen", "B gained", "S gained on screen", "changed A to B"}));
    journal.clear();
    dpad._pFocusElement(b);
    EXPECT_TRUE(journal.empty()) << "focusing the focused element changes nothing";
}

TEST_F(Dpad, ReportsAMissingFocusAndAnEmptyScreenEntry) {
    dpad.ChangeFocus({1, 0});
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Warning, "[DpadUI:Menu] Cannot change focus because no current focus"));
    TestScreen* screen = AddScreen("S", 1);
    TestElement* a = AddElement(screen, "A", {0, 0, 100, 50});
    dpad.OnShowScreen(nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "[DpadUI:Menu] Expected screen to have IScreen"));
    Show(screen);
    EXPECT_EQ(dpad._pFocusElement(), a) << "the empty entry is skipped";
    // The null entry is reported and skipped when looking for a focus, but it still counts as an
    // active screen.
    EXPECT_EQ(dpad._pActiveScreenCount(), 2);
}

TEST_F(Dpad, ALayoutChangeActivatesNewContentAndRefreshesEveryRectangle) {
    TestScreen* screen = AddScreen("S", 1);
    TestElement* a = AddElement(screen, "A", {0, 0, 100, 50});
    Show(screen);
    TestElement* b = AddElement(screen, "B", {200, 0, 100, 50});
    dpad.OnScreenLayoutChanged(screen);
    // A layout change refreshes rectangles from the screen's own list, so B is refreshed even
    // though it can't be focused yet.
    EXPECT_EQ(b->refreshes, 1);
    dpad.ChangeFocus({1, 0});
    EXPECT_EQ(dpad._pFocusElement(), a) << "B is not active without a content change";

    const std::vector<DpadUI::IElement*> added{b};
    // The flag reports a content change and the list names what was added; this is what makes B
    // active.
    dpad.OnScreenLayoutChanged(screen, true, &added);
    dpad.ChangeFocus({1, 0});
    EXPECT_EQ(dpad._pFocusElement(), b);

    // A is ruled out by its visibility and B by its place, since y = 900 is below the display and
    // the screen doesn't scroll.
    a->visible = false;
    b->rect = {0, 900, 100, 50};  // moved off the display
    dpad.OnScreenLayoutChanged(screen, true);
    EXPECT_EQ(dpad._pFocusElement(), nullptr) << "nothing left to focus";
    // Show refreshes A once. One refresh for each of the three layout calls would bring it to 4,
    // so the expected 5 means that one of those calls refreshes it more than once.
    EXPECT_EQ(a->refreshes, 5) << "activated once and refreshed by every layout change";
}
