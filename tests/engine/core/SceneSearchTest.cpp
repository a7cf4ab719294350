/*
 * Checks which components the searches by type find and in what order. A fixture builds a fixed
 * hierarchy over two loaded scenes and the kept one, and its tests compare the results as strings
 * of labels. The last test makes random but repeatable changes and, after each of them, compares
 * the searches with a plain recursive walk that serves as the reference. It also calls the two
 * internal ways of answering directly, so that both are checked whichever one the public search
 * would choose.
 */
#include <functional>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// The label identifies a component in the expected strings, so a mismatch shows by name what was
// missing or out of order.
struct Labelled : Behaviour {
    std::string label;
};
// Adds nothing of its own. A search for Labelled must find it as well, while a search for this
// type must leave out plain Labelled components.
struct LabelledTwin : Labelled {};
struct Unlabelled : Behaviour {};
// No object gets one, so a search for it must come back with null.
struct NeverAdded : Behaviour {};

template <typename T = Labelled>
T* Label(SceneObject* object, const char* label) {
    auto* labelled = object->AddComponent<T>();
    labelled->label = label;
    return labelled;
}

SceneObject* Make(const char* name, SceneObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name);
    if (parent != nullptr) object->transform().SetParent(&parent->transform());
    return object;
}

template <typename T>
std::string Labels(const std::vector<T*>& found) {
    std::string text;
    // Puts a space before every label but the first, so a1 and a2 give "a1 a2" and an empty list
    // gives "". One string comparison then covers content, number and order.
    for (const T* labelled : found) text += (text.empty() ? "" : " ") + labelled->label;
    return text;
}

// Turns a null result into text, so a search that finds nothing shows up as a readable mismatch
// instead of a crash.
std::string LabelOf(const Labelled* labelled) { return labelled != nullptr ? labelled->label : "none"; }

// Two loaded scenes and the kept one:
//   first:  A [a1, -, a2 (twin)]  > A1 [a11] > A11 [a111] > A11x [-]
//                                 > A2 (inactive) [a21] > A21 [a211] > A21x [-]
//           B [b1]
//   second: C [c1]
//   kept:   K [k1]
class SceneSearchTest : public engine::testing::RuntimeTest {
public:
    void SetUp() override {
        // Remembered so that it can be made active again once the second scene has been filled.
        first = SceneRegistry::active();
        a = Make("A");
        Label(a, "a1");
        // Sits between the two labelled components, so the search has to pass over a component of
        // another type on the same object.
        a->AddComponent<Unlabelled>();
        Label<LabelledTwin>(a, "a2");
        a1 = Make("A1", a);
        Label(a1, "a11");
        a11 = Make("A11", a1);
        Label(a11, "a111");
        a11x = Make("A11x", a11);
        a2 = Make("A2", a);
        Label(a2, "a21");
        a21 = Make("A21", a2);
        Label(a21, "a211");
        a21x = Make("A21x", a21);
        // Only A2 itself is switched off. A21 and A21x stay switched on and are inactive just
        // because of their parent, so switching A2 on later brings them back.
        a2->SetActive(false);
        b = Make("B");
        b1 = Label(b, "b1");

        Scene* second = SceneRegistry::CreateScene("Second");
        // New objects go to the active scene, so C has to be made between this call and the one
        // that switches back.
        SceneRegistry::SetActive(second);
        Label(Make("C"), "c1");
        SceneRegistry::SetActive(first);

        SceneObject* kept = Make("K");
        Label(kept, "k1");
        // K is created in the first scene, and this moves it to the kept one. That is why k1 comes
        // last in the expected lists and not after b1.
        DontDestroyOnLoad(kept);
    }
    // Lets the functions in the step table end a frame through the fixture they are handed.
    void EndFrame() { runtime.StepFrames(1); }

    Scene* first = nullptr;
    SceneObject *a = nullptr, *a1 = nullptr, *a11 = nullptr, *a11x = nullptr, *a2 = nullptr, *a21 = nullptr,
                *a21x = nullptr, *b = nullptr;
    Labelled* b1 = nullptr;
};

}  // namespace

TEST_F(SceneSearchTest, SearchesOverScenesListInHierarchyOrderSceneByScene) {
    EXPECT_EQ(Labels(FindObjectsOfType<Labelled>()), "a1 a2 a11 a111 b1 c1 k1")
        << "an object's components before its children, loaded scenes in order, the kept scene last";
    EXPECT_EQ(Labels(FindObjectsOfType<Labelled>(true)), "a1 a2 a11 a111 a21 a211 b1 c1 k1");
    EXPECT_EQ(Labels(FindObjectsOfType<LabelledTwin>()), "a2");
    EXPECT_EQ(FindObjectsOfType<Unlabelled>().size(), 1u);
    // The single search must agree with the first entry of the list above, so it follows the same
    // order.
    EXPECT_EQ(LabelOf(FindObjectOfType<Labelled>()), "a1");
    EXPECT_EQ(LabelOf(FindObjectOfType<LabelledTwin>()), "a2");
    EXPECT_EQ(FindObjectOfType<NeverAdded>(), nullptr);
}

TEST_F(SceneSearchTest, SearchesBelowAnObjectSkipInactiveSubtreesUnlessAsked) {
    EXPECT_EQ(Labels(a->GetComponentsInChildren<Labelled>()), "a1 a2 a11 a111");
    EXPECT_EQ(Labels(a->GetComponentsInChildren<Labelled>(true)), "a1 a2 a11 a111 a21 a211");
    EXPECT_EQ(Labels(a2->GetComponentsInChildren<Labelled>()), "") << "an inactive object finds nothing below itself";
    EXPECT_EQ(Labels(a2->GetComponentsInChildren<Labelled>(true)), "a21 a211");
    EXPECT_EQ(LabelOf(a1->GetComponentInChildren<Labelled>()), "a11") << "its own component comes first";
    EXPECT_EQ(LabelOf(a11x->GetComponentInChildren<Labelled>()), "none");
    // A21 is inactive through A2, so the search has to be told to include inactive objects before
    // it sees even A21's own component.
    EXPECT_EQ(LabelOf(a21->GetComponentInChildren<Labelled>(true)), "a211");

    // A11x has no labelled component, so the nearest one above it answers.
    EXPECT_EQ(LabelOf(a11x->GetComponentInParent<Labelled>()), "a111");
    EXPECT_EQ(LabelOf(a21x->GetComponentInParent<Labelled>()), "a1") << "inactive ancestors are passed over";
    // With inactive objects included, the nearest ancestor A21 answers. Without them, the line
    // above passes over A21 and A2 and ends at A.
    EXPECT_EQ(LabelOf(a21x->GetComponentInParent<Labelled>(true)), "a211");
}

TEST_F(SceneSearchTest, SearchesFollowTheHierarchyAsItChanges) {
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything and reach the objects
        // through the fixture passed to them.
        void (*change)(SceneSearchTest&);
        const char* active;  // FindObjectsOfType<Labelled>() afterwards
        const char* all;     // the same with inactive objects
    };
    // Each step starts from the hierarchy the one before it left, so rows cannot be moved or
    // removed alone. Destroy hides its target from searches at once: b1 is missing from both lists
    // before any frame has ended, and ending the frame then changes nothing in them.
    const Step steps[] = {
        {"A1 moves under B", [](SceneSearchTest& t) { t.a1->transform().SetParent(&t.b->transform()); },
         "a1 a2 b1 a11 a111 c1 k1", "a1 a2 a21 a211 b1 a11 a111 c1 k1"},
        {"B becomes the first root", [](SceneSearchTest& t) { t.b->transform().SetAsFirstSibling(); },
         "b1 a11 a111 a1 a2 c1 k1", "b1 a11 a111 a1 a2 a21 a211 c1 k1"},
        {"A2 is switched on", [](SceneSearchTest& t) { t.a2->SetActive(true); },
         "b1 a11 a111 a1 a2 a21 a211 c1 k1", "b1 a11 a111 a1 a2 a21 a211 c1 k1"},
        {"A21 is switched off", [](SceneSearchTest& t) { t.a21->SetActive(false); },
         "b1 a11 a111 a1 a2 a21 c1 k1", "b1 a11 a111 a1 a2 a21 a211 c1 k1"},
        {"b1 is to be destroyed at the end of the frame", [](SceneSearchTest& t) { Destroy(t.b1); },
         "a11 a111 a1 a2 a21 c1 k1", "a11 a111 a1 a2 a21 a211 c1 k1"},
        {"A is to be destroyed at the end of the frame", [](SceneSearchTest& t) { Destroy(t.a); },
         "a11 a111 c1 k1", "a11 a111 c1 k1"},
        {"the frame ends", [](SceneSearchTest& t) { t.EndFrame(); }, "a11 a111 c1 k1", "a11 a111 c1 k1"},
        {"B gets a component after its child's", [](SceneSearchTest& t) { Label(t.b, "b2"); },
         "b2 a11 a111 c1 k1", "b2 a11 a111 c1 k1"},
        {"A11 goes now", [](SceneSearchTest& t) { DestroyImmediate(t.a11); }, "b2 a11 c1 k1", "b2 a11 c1 k1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*this);
        EXPECT_EQ(Labels(FindObjectsOfType<Labelled>()), step.active);
        EXPECT_EQ(Labels(FindObjectsOfType<Labelled>(true)), step.all);
    }
}

namespace {

// By far the most common type in the random test: 30 of the 40 rolls in addSome add a Filler or a
// type derived from it.
struct Filler : Behaviour {};
struct Rare : Behaviour {};
struct RareTwin : Rare {};
// Not derived from Component, so a component has to be cast across to it. This checks searches for
// an interface.
struct IMarked {
    virtual ~IMarked() = default;
};
struct MarkedFiller : Filler, IMarked {};

// The searches as a plain walk over the public hierarchy: what they must find, in order.
template <typename T>
std::vector<T*> WalkEveryScene(bool includeInactive) {
    std::vector<T*> found;
    // A std::function because the lambda calls itself by name, which a lambda held in an auto
    // variable cannot do.
    std::function<void(SceneObject&)> walk = [&](SceneObject& object) {
        // Returns before visiting the children, because everything below a destroyed object goes
        // with it.
        if (!object.IsAlive() || object.IsDestroyPending()) return;
        if (includeInactive || object.activeInHierarchy()) {
            for (Component* component : object.components()) {
                // A component can be waiting for destruction while its object lives on, so it
                // needs a check of its own.
                if (T* typed = dynamic_cast<T*>(component); typed != nullptr && !component->IsDestroyPending()) {
                    found.push_back(typed);
                }
            }
        }
        // Visited after the object's own components, which gives the order the searches must keep.
        for (std::size_t i = 0; i < object.childCount(); ++i) walk(*object.child(i));
    };
    for (const auto& scene : SceneRegistry::loaded()) {
        for (SceneObject* root : scene->GetRootGameObjects()) walk(*root);
    }
    // The kept scene is not among the loaded ones, so it is walked separately, and last.
    for (SceneObject* root : SceneRegistry::keptScene()->GetRootGameObjects()) walk(*root);
    return found;
}

template <typename T>
void ExpectSearchesMatchTheWalk(const std::string& when) {
    SCOPED_TRACE(when + ", searching for " + typeid(T).name());
    for (const bool includeInactive : {false, true}) {
        const std::vector<T*> expected = WalkEveryScene<T>(includeInactive);
        // Compares whole vectors, so a right set of components in the wrong order fails too.
        EXPECT_EQ(FindObjectsOfType<T>(includeInactive), expected) << "includeInactive " << includeInactive;
        EXPECT_EQ(FindObjectOfType<T>(includeInactive), expected.empty() ? nullptr : expected.front());
        // Both ways of answering, whichever the search would pick.
        std::vector<T*> walked;
        auto collect = [&walked](T* typed) {
            walked.push_back(typed);
            // True must let the walk go on, since the check below expects every match to be
            // collected.
            return true;
        };
        detail::SceneWalk::AllScenes<T>(includeInactive, collect);
        EXPECT_EQ(walked, expected);
        std::vector<Component*> listed;
        // May decline by returning false, and then there is no list to compare. When it does
        // answer, the order must match the walk as well.
        if (detail::SceneWalk::FromClasses<T>(includeInactive, false, listed)) {
            std::vector<T*> typed;
            // The list holds Component pointers. They are cast first, because the address of an
            // IMarked part can differ from that of its component.
            for (Component* component : listed) typed.push_back(dynamic_cast<T*>(component));
            EXPECT_EQ(typed, expected);
        }
    }
}

}  // namespace

TEST(SceneSearch, FindsWhatAFullWalkFindsThroughRandomChanges) {
    engine::testing::TestRuntime runtime;
    // A fixed seed makes a failing step come back on the next run. The distribution used below may
    // differ between standard libraries, so the steps can differ there.
    std::mt19937 random(20240611u);
    // Needs a count of at least 1, since 0 - 1 would wrap round to the largest size.
    auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    // Destroyed objects keep their entry as an empty Ref, and live() draws again when it hits one.
    std::vector<Ref<SceneObject>> objects;
    auto live = [&objects, &pick]() -> SceneObject* {
        // Gives up after 20 draws, so null means that no live object was hit and not that none is
        // left. The main loop stops in that case.
        for (int tries = 0; tries < 20; ++tries) {
            if (SceneObject* object = objects[pick(objects.size())].get()) return object;
        }
        return nullptr;
    };
    auto addSome = [&pick](SceneObject& object) {
        // Of the 40 rolls, 0 to 23 add a Filler, 24 to 29 a MarkedFiller, 30 a Rare, 31 a
        // RareTwin, and 32 to 39 nothing.
        const std::size_t kind = pick(40);
        if (kind < 24) {
            object.AddComponent<Filler>();
        } else if (kind < 30) {
            object.AddComponent<MarkedFiller>();
        } else if (kind == 30) {
            object.AddComponent<Rare>();
        } else if (kind == 31) {
            object.AddComponent<RareTwin>();
        }
    };
    // Mostly fillers, so searches for the rare classes go through the class lists and the
    // searches for fillers walk.
    for (int i = 0; i < 300; ++i) {
        SceneObject* object = SceneObject::Create("Object " + std::to_string(i));
        // Three in four objects get a parent. It is chosen from objects already in the list, so an
        // object cannot become its own parent. The test for i > 0 also keeps pick from being
        // called with a count of 0.
        if (i > 0 && pick(4) != 0) object->transform().SetParent(&objects[pick(objects.size())]->transform());
        addSome(*object);
        addSome(*object);
        objects.emplace_back(object);
    }
    std::vector<Component*> listed;
    // Confirms that the mix above really leads to both ways of answering. If it did not, the steps
    // below could pass without testing one of them.
    EXPECT_TRUE(detail::SceneWalk::FromClasses<Rare>(false, false, listed)) << "a rare class is found from its list";
    EXPECT_FALSE(listed.empty());
    EXPECT_FALSE(detail::SceneWalk::FromClasses<Filler>(false, false, listed)) << "a common one is walked to";

    for (int step = 0; step < 400; ++step) {
        SceneObject* object = live();
        SceneObject* other = live();
        if (object == nullptr || other == nullptr) break;
        const std::size_t what = pick(12);
        std::string done;
        switch (what) {
            case 0:
                // Skips the move when it would hang an object below its own descendant. The
                // searches are still compared after such a step.
                if (!other->transform().IsChildOf(object->transform())) object->transform().SetParent(&other->transform());
                done = "re-parent";
                break;
            case 1: object->transform().SetParent(nullptr); done = "to a root"; break;
            case 2: object->transform().SetSiblingIndex(static_cast<int>(pick(4))); done = "move among siblings"; break;
            case 3: object->SetActive(!object->activeSelf()); done = "switch on or off"; break;
            case 4: addSome(*object); done = "add a component"; break;
            case 5:
                // The first component is left alone, and the size check keeps pick from getting a
                // count of 0.
                if (auto components = object->components(); components.size() > 1) Destroy(components[1 + pick(components.size() - 1)]);
                done = "destroy a component at the frame's end";
                break;
            case 6:
                if (auto components = object->components(); components.size() > 1) DestroyImmediate(components.back());
                done = "destroy a component now";
                break;
            case 7: Destroy(object); done = "destroy an object at the frame's end"; break;
            case 8: runtime.StepFrames(1); done = "end a frame"; break;
            case 9:
                // Done for roots alone. For an object with a parent, the step changes nothing.
                if (object->parent() == nullptr) DontDestroyOnLoad(object);
                done = "keep across loads";
                break;
            case 10: {
                SceneObject* made = SceneObject::Create("Made " + std::to_string(step));
                made->transform().SetParent(&object->transform());
                addSome(*made);
                objects.emplace_back(made);
                done = "make an object";
                break;
            }
            default:
                // Reached when pick gives 11. Even steps add a scene, and odd ones unload the
                // last, unless fewer than two are loaded, so at least one scene is left.
                if (step % 2 == 0 || SceneRegistry::sceneCount() < 2) {
                    SceneRegistry::SetActive(SceneRegistry::CreateScene("Scene " + std::to_string(step)));
                    done = "load another scene";
                } else {
                    SceneRegistry::Unload(SceneRegistry::loaded().back().get());
                    done = "unload the last scene";
                }
                break;
        }
        const std::string when = "step " + std::to_string(step) + " (" + done + ")";
        ExpectSearchesMatchTheWalk<Rare>(when);
        ExpectSearchesMatchTheWalk<RareTwin>(when);
        ExpectSearchesMatchTheWalk<IMarked>(when);
        ExpectSearchesMatchTheWalk<Filler>(when);
        // Stops at the first step that fails, because later steps build on the same hierarchy and
        // would bury the cause under repeated errors.
        if (::testing::Test::HasFailure()) break;
    }
}
