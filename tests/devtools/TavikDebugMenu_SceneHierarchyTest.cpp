// The hierarchy and inspector pages on a small scene built in the test.

#include "devtools/TavikDebugMenu_SceneHierarchy.h"

#include <gtest/gtest.h>

#include "devtools/TavikDebugMenu_SystemObject.h"
#include "devtools/menu/TavikDebugMenuButton.h"
#include "devtools/menu/TavikDebugMenuManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

namespace {

// Walks the hierarchy page and its inspector over a small scene loaded from JSON and compares
// button labels, titles and texts after the presses. The two types defined here are registered for
// reflection, which gives the inspector a number, lists, a plain struct and an object handle to
// step into. Press works a button by its exact label, and Labels reads what the page offers next.
// The steps of a test depend on one another, because the page remembers its current object and the
// inspector its path.
struct InspectedPair {
    int first = 1;
    float second = 2.5f;
};

}  // namespace

namespace engine {
// A specialization has to be declared before anything uses these traits for InspectedPair, so it
// stands ahead of the registrations. It must also sit in namespace engine, which is why the
// unnamed namespace is closed around it.
template <>
struct VariantTraits<InspectedPair> : PlainStructTraits<InspectedPair> {};
}  // namespace engine

namespace {

// The defaults double as expected results: the inspector must show 7 for _count, 30 for element 2
// of _values and 1 for first in _pair. _other starts unset and is pointed at Bud by the test.
class InspectedProbe : public engine::Behaviour {
public:
    int _count = 7;
    std::vector<int> _values{10, 20, 30};
    std::vector<int> _empty;
    InspectedPair _pair;
    engine::Ref<engine::SceneObject> _other;
};

}  // namespace

// The strings given here are the labels the inspector puts on its buttons, so the tests press
// "first" and not a C++ name.
ISLE_REGISTER_TYPE(InspectedPair, "InspectedPair") {
    type.Field("first", &InspectedPair::first).Field("second", &InspectedPair::second);
}

ISLE_REGISTER_TYPE(InspectedProbe, "InspectedProbe") {
    // The order of the Field calls is the order in which the inspector lists the probe's own
    // fields.
    type.Base<engine::Behaviour>()
        .Field("_count", &InspectedProbe::_count)
        .Field("_values", &InspectedProbe::_values)
        .Field("_empty", &InspectedProbe::_empty)
        .Field("_pair", &InspectedProbe::_pair)
        .Field("_other", &InspectedProbe::_other);
}

namespace {

// The names mix upper and lower case on purpose: a plain character comparison would put "Banana"
// before "apple". The type strings have to match registered names, and the menu host is part of
// the scene, so it shows up as a root as well.
constexpr const char* kScene = R"({"objects": [
  {"name": "Banana", "children": [
    {"name": "Leaf", "components": [{"type": "InspectedProbe"}], "children": [{"name": "Bud"}]}]},
  {"name": "apple"},
  {"name": "DebugMenu", "components": [{"type": "TavikDebugMenuManager"}]}
]})";

std::vector<std::string> Labels(const TavikDebugMenu& page) {
    std::vector<std::string> labels;
    for (const auto& button : page._pButtons()) labels.push_back(button->_pButtonText());
    return labels;
}

void Press(const TavikDebugMenu& page, const std::string& label) {
    // Copy: a press rebuilds the list.
    const auto buttons = page._pButtons();
    for (const auto& button : buttons) {
        // Returning at the first match presses one button at most, and a label that is not found
        // is reported as a failure without ending the test.
        if (button->_pButtonText() == label) return button->Press();
    }
    ADD_FAILURE() << "no button " << label;
}

class TavikDebugMenu_SceneHierarchyTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        ASSERT_NE(engine::SceneManager::LoadSceneFromText("Small", kScene), nullptr);
        runtime.StepFrames(1);
        // The page is made here and not taken from the host's root pages, so each test starts at
        // the top level with no current object.
        page = std::make_shared<TavikDebugMenu_SceneHierarchy>("SCENE HIERARCHY");
        TavikDebugMenuManager::_pInstance()->NavigateTo(page);
    }
    std::shared_ptr<TavikDebugMenu_SceneHierarchy> page;
};

TEST_F(TavikDebugMenu_SceneHierarchyTest, WalksTheScenesObjectsByNameAndBackUp) {
    // Sorted ignoring case; the kept object made at start-up is a root too.
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "apple", "AppOpenCloseEvents", "Banana", "DebugMenu"}));
    EXPECT_EQ(page->_pDebugMenuName(), "SCENE HIERARCHY");

    // Pressing an object's button makes it the current one, and the title grows by its name.
    Press(*page, "Banana");
    Press(*page, "Leaf");
    EXPECT_EQ(page->_pDebugMenuName(), "SCENE HIERARCHY: /Banana/Leaf");
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "[ON]", "^", "Bud", "# Transform", "# InspectedProbe"}));

    // The switch reads the object's own flag, whatever its parents say.
    engine::SceneObject* leaf = page->_pCurrObj();
    // Leaf is now inactive through Banana while its own flag is still true. A switch that read the
    // combined state would show "[OFF]" here.
    leaf->parent()->SetActive(false);
    page->Show(1);
    EXPECT_EQ(page->_pButtons()[1]->_pButtonText(), "[ON]");
    page->_pButtons()[1]->Press();
    EXPECT_FALSE(leaf->activeSelf());
    EXPECT_EQ(page->_pButtons()[1]->_pButtonText(), "[OFF]");

    // Each "^" goes up one parent. From Banana, a root, it leads back to the list of roots and the
    // title loses its path.
    Press(*page, "^");
    EXPECT_EQ(page->_pDebugMenuName(), "SCENE HIERARCHY: /Banana");
    Press(*page, "^");
    EXPECT_EQ(page->_pDebugMenuName(), "SCENE HIERARCHY");
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "apple", "AppOpenCloseEvents", "Banana", "DebugMenu"}));

    // A destroyed current object counts as none: the top level, with the old title.
    Press(*page, "apple");
    // The object is destroyed at once and not at the end of the frame, so the Show that follows
    // already meets a dead current object.
    engine::DestroyImmediate(page->_pCurrObj());
    page->Show(1);
    EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "AppOpenCloseEvents", "Banana", "DebugMenu"}));
    EXPECT_EQ(page->_pDebugMenuName(), "SCENE HIERARCHY: /apple");
}

TEST_F(TavikDebugMenu_SceneHierarchyTest, TheInspectorStepsThroughFieldsAndKeepsValuesItCopied) {
    Press(*page, "Banana");
    Press(*page, "Leaf");
    auto* probe = page->_pCurrObj()->GetComponent<InspectedProbe>();
    // Bud is Leaf's only child, so it is child 0.
    probe->_other = engine::Ref<engine::SceneObject>(page->_pCurrObj()->child(0));
    Press(*page, "# InspectedProbe");
    // One inspector serves all the levels: stepping in or back changes its title, text and
    // buttons, and the pointer stays good throughout.
    const std::shared_ptr<TavikDebugMenu_SystemObject> inspector = page->_pComponentMenu();
    ASSERT_EQ(TavikDebugMenuManager::_pInstance()->_pNavigationStack().back(), inspector);
    EXPECT_EQ(inspector->_pDebugMenuName(), "/Banana/Leaf/InspectedProbe (InspectedProbe)");
    EXPECT_EQ(inspector->_pDebugText(), "Leaf (InspectedProbe)");
    const std::vector<std::string> labels = Labels(*inspector);
    ASSERT_GE(labels.size(), 2u);
    // Only the tail is compared, because the menu's own buttons and whatever the Behaviour base
    // contributes come before the probe's fields.
    EXPECT_EQ(std::vector<std::string>(labels.end() - 5, labels.end()),
              (std::vector<std::string>{"_count", "_values", "_empty", "_pair", "_other"}));

    // A number: its value as the text, no further fields, and still its value once it changed.
    Press(*inspector, "_count");
    EXPECT_EQ(inspector->_pDebugMenuName(), "/Banana/Leaf/InspectedProbe._count (int)");
    EXPECT_EQ(Labels(*inspector), (std::vector<std::string>{"...", "Refresh Info", "<--"}));
    // The value was copied when the level was entered, so a refresh prints the copy, 7, and not
    // the 8 now in the probe.
    probe->_count = 8;
    Press(*inspector, "Refresh Info");
    EXPECT_EQ(inspector->_pDebugText(), "7");
    Press(*inspector, "<--");

    Press(*inspector, "_values");
    EXPECT_EQ(Labels(*inspector), (std::vector<std::string>{"...", "Refresh Info", "<--", "Element 0", "Element 1", "Element 2"}));
    Press(*inspector, "Element 2");
    EXPECT_EQ(inspector->_pDebugMenuName(), "/Banana/Leaf/InspectedProbe._values[2] (int)");
    EXPECT_EQ(inspector->_pDebugText(), "30");
    // Two steps back are needed: the first leaves the element for the list, the second leaves the
    // list for the component.
    Press(*inspector, "<--");
    Press(*inspector, "<--");

    Press(*inspector, "_empty");
    EXPECT_EQ(Labels(*inspector), (std::vector<std::string>{"...", "Refresh Info", "<--"}));
    Press(*inspector, "<--");

    // A plain struct is copied too; its fields read from the copy.
    Press(*inspector, "_pair");
    // The copy was taken while first was still 1, so stepping on into the field must show 1 and
    // not 99.
    probe->_pair.first = 99;
    Press(*inspector, "first");
    EXPECT_EQ(inspector->_pDebugText(), "1");
    Press(*inspector, "<--");
    Press(*inspector, "<--");

    // An engine object is held by handle only: once destroyed the level reads "null".
    Press(*inspector, "_other");
    EXPECT_EQ(inspector->_pDebugText(), "Bud (engine.SceneObject)");
    // This destroys Bud itself, not just the handle. Unlike the copied values above, the change
    // has to show at the next refresh.
    engine::DestroyImmediate(probe->_other.get());
    Press(*inspector, "Refresh Info");
    EXPECT_EQ(inspector->_pDebugText(), "null");
    inspector->Show(2);
    EXPECT_EQ(Labels(*inspector), (std::vector<std::string>{"...", "Refresh Info", "<--"}));
}

TEST_F(TavikDebugMenu_SceneHierarchyTest, PressingAFieldTwiceStepsInOnce) {
    Press(*page, "Banana");
    Press(*page, "Leaf");
    Press(*page, "# InspectedProbe");
    const std::shared_ptr<TavikDebugMenu_SystemObject> inspector = page->_pComponentMenu();
    const auto countButton = std::find_if(inspector->_pButtons().begin(), inspector->_pButtons().end(),
                                          [](const auto& b) { return b->_pButtonText() == "_count"; });
    ASSERT_NE(countButton, inspector->_pButtons().end());
    // The first press rebuilds the inspector's buttons, so an iterator into the list would no
    // longer be usable. This copy keeps the old button alive for the second press.
    const std::shared_ptr<TavikDebugMenuButton> button = *countButton;
    button->Press();
    button->Press();
    // The two levels are the component and _count. A second step from the stale button would make
    // it three.
    EXPECT_EQ(inspector->_pDepthOfPath(), 2u);
}

}  // namespace
