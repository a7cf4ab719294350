/*
 * Feeds scripted touches through an event system and checks which objects receive which pointer
 * events, in what order and with what data. The fixture puts an EventSystem and its input module
 * on one object and swaps the module's input for a script; its Touch helper writes a touch there
 * and steps a frame so that the module processes it. Targets carry an Image for rays to hit and a
 * Recorder that writes to one shared log, which makes the order between objects visible. Two tests
 * run tables of hierarchy changes instead, casting rays directly and comparing the hits, and in
 * one of them the draws, after each change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Shader.h"
#include "engine/ui/BaseInputSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/StandaloneInputModule.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeUi;

namespace {

// Writes every event it receives as "name:event".
class Recorder final : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                       public IPointerUpHandler, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler,
                       public IEndDragHandler {
public:
    // Created on first use and kept until the process ends, so entries from one test would show up
    // in the next without the clear in SetUp.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    void Note(const char* what) { Log().push_back(name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note("click");
        // Holds the count of the latest click alone; a new click overwrites it.
        clickCount = e.clickCount;
    }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        // Kept per recorder and apart from the log, so that a test can check how much movement
        // each drag event carried.
        deltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    std::vector<Vector2> deltas;
    int clickCount = 0;
};

using uitest::ScriptedInput;

// The helpers step the runtime that the base class supplies. A test adds its own targets below
// canvas, whose origin is the screen's, so positions given to Target and to Touch are in the same
// pixels.
class EventSystemFixture : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        Recorder::Log().clear();
        SceneObject* es = SceneObject::Create("EventSystem");
        system = es->AddComponent<EventSystem>();
        module = es->AddComponent<StandaloneInputModule>();
        input = SceneObject::Create("Script")->AddComponent<ScriptedInput>();
        // SetUp steps no frame before this line, so the script is in place by the time the first
        // frame polls for input. One test passes null here later to go back to the default source.
        module->inputOverride(input);
        canvas = MakeCanvas();
    }

    // Makes an object that rays can hit and that logs what it receives. The position is the corner
    // nearest the origin: {50, 50} with a size of {100, 100} covers 50 to 150 on both axes.
    Recorder* Target(const char* name, Transform& parent, Vector2 position, Vector2 size) {
        SceneObject* object = MakeUi(name, parent, position, size);
        object->AddComponent<Image>();
        return object->AddComponent<Recorder>();
    }

    // Sends finger 0 with a tap count of 1 and lets one frame process it.
    void Touch(TouchPhase phase, Vector2 position) {
        input->touches = {engine::Touch{0, position, {}, 0.0f, 1, phase}};
        runtime.StepFrames(1);
        // A lifted finger must not be reported again in the next frame. A touch that began or
        // moved stays in the list, so stepping further frames would present it again.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) input->touches.clear();
    }
    // Press and release fall in separate frames, so a tap advances the runtime by two.
    void Tap(Vector2 position) {
        Touch(TouchPhase::Began, position);
        Touch(TouchPhase::Ended, position);
    }

    // Plain pointers into the scene; the fixture never deletes what they point at.
    EventSystem* system = nullptr;
    StandaloneInputModule* module = nullptr;
    ScriptedInput* input = nullptr;
    Canvas* canvas = nullptr;
};

using Events = std::vector<std::string>;

// Takes pointer events by method name, as a HUD layer bound in scene data does.
class Stick final : public Behaviour {
public:
    // Has to run before Drag, which measures its vector from the start stored here.
    void Down(PointerEventData* e) { start = e->position; }
    void Drag(PointerEventData* e) { vector = e->position - start; }
    Vector2 start, vector;
};

}  // namespace

// The bound data in the trigger test names the methods by these strings, so the two have to match.
ISLE_REGISTER_TYPE(Stick, "tests.Stick") { type.Base<Behaviour>().Method("Down", &Stick::Down).Method("Drag", &Stick::Drag); }

TEST_F(EventSystemFixture, ATapReachesOnlyTheTopmostRaycastTarget) {
    Target("Under", canvas->transform(), {0, 0}, {100, 100});
    Target("Over", canvas->transform(), {50, 50}, {100, 100});  // later sibling: drawn on top
    // The point (75, 75) lies in both rectangles, (25, 25) in Under alone, and (300, 300) in
    // neither. Each sequence ends with an exit because a lifted finger no longer hovers over
    // anything.
    Tap({75, 75});
    EXPECT_EQ((Events{"Over:enter", "Over:down", "Over:up", "Over:click", "Over:exit"}), Recorder::Log());
    Recorder::Log().clear();
    Tap({25, 25});
    EXPECT_EQ((Events{"Under:enter", "Under:down", "Under:up", "Under:click", "Under:exit"}), Recorder::Log());
    Recorder::Log().clear();
    Tap({300, 300});
    EXPECT_TRUE(Recorder::Log().empty());
}

TEST_F(EventSystemFixture, ACanvasGroupThatDoesNotBlockRaycastsLetsThemThrough) {
    Target("Under", canvas->transform(), {0, 0}, {100, 100});
    Recorder* over = Target("Over", canvas->transform(), {0, 0}, {100, 100});
    // The image stays in front and enabled; the group's setting alone has to let the ray through
    // to Under.
    over->sceneObject().AddComponent<CanvasGroup>()->blocksRaycasts(false);
    Tap({50, 50});
    EXPECT_EQ((Events{"Under:enter", "Under:down", "Under:up", "Under:click", "Under:exit"}), Recorder::Log());
    // A graphic that is no raycast target lets rays through as well.
    over->sceneObject().GetComponent<CanvasGroup>()->blocksRaycasts(true);
    // Blocking was switched back on just before, so this flag is now the one thing that lets the
    // ray pass.
    over->sceneObject().GetComponent<Image>()->raycastTarget(false);
    Recorder::Log().clear();
    Tap({50, 50});
    EXPECT_EQ("Under:enter", Recorder::Log().front());
}

// Rays see the hierarchy as it is at the moment they are cast, frame or no frame in between.
TEST_F(EventSystemFixture, RaysFollowEveryChangeToTheHierarchyAtOnce) {
    Canvas* front = MakeCanvas("Front");
    front->sortingOrder(10);
    Recorder* under = Target("Under", canvas->transform(), {0, 0}, {100, 100});
    Recorder* over = Target("Over", canvas->transform(), {0, 0}, {100, 100});
    // The mask covers 200 to 210 on both axes, far from the probed point (50, 50), so a target
    // moved below it is clipped away there.
    SceneObject* clip = MakeUi("Clip", canvas->transform(), {200, 200}, {10, 10});
    clip->AddComponent<RectMask2D>();
    // Asks the event system directly, with neither a touch nor a frame. Hits come front first, so
    // the first one names the topmost object, and an empty string means that nothing was hit.
    auto topHit = [] {
        PointerEventData data;
        data.position = {50, 50};
        std::vector<RaycastResult> hits;
        EventSystem::RaycastAll(data, hits);
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    };
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::string hit;
    };
    // Rows build on one another. The second row puts Under on top, so the rows after it that speak
    // of the top one mean Under, until Over moves to the front canvas.
    const Step steps[] = {
        {"as made: the later sibling is on top", [] {}, "Over"},
        {"the top one moved first", [&] { over->transform().SetAsFirstSibling(); }, "Under"},
        {"the top one deactivated", [&] { under->sceneObject().SetActive(false); }, "Over"},
        {"and activated again", [&] { under->sceneObject().SetActive(true); }, "Under"},
        {"its graphic disabled", [&] { under->GetComponent<Image>()->enabled(false); }, "Over"},
        {"and enabled again", [&] { under->GetComponent<Image>()->enabled(true); }, "Under"},
        {"moved below a mask elsewhere", [&] { under->transform().SetParent(&clip->transform(), true); }, "Over"},
        {"moved back out of it", [&] { under->transform().SetParent(&canvas->transform(), true); }, "Under"},
        {"the other one moved to the canvas in front", [&] { over->transform().SetParent(&front->transform(), true); }, "Over"},
        {"destroyed, and another made in its place",
         [&] {
             // The variable over points at a destroyed object from here on, which is why the last
             // row reaches the new target as the front canvas's first child.
             DestroyImmediate(&over->sceneObject());
             Target("New", front->transform(), {0, 0}, {100, 100});
         },
         "New"},
        {"a group on it that lets rays through",
         [&] { front->transform().GetChild(0)->sceneObject().AddComponent<CanvasGroup>()->blocksRaycasts(false); }, "Under"},
    };
    for (const Step& step : steps) {
        step.apply();
        // Checked before and after a frame, so an answer worked out on demand and one refreshed by
        // the frame have to agree.
        EXPECT_EQ(step.hit, topHit()) << step.change;
        runtime.StepFrames(1);
        EXPECT_EQ(step.hit, topHit()) << step.change << ", a frame later";
    }
}

namespace {

// Runs one change from its LateUpdate, inside a frame: after the rays of the frame's input and
// before its canvases are laid out and drawn.
class LateChange final : public Behaviour {
public:
    std::function<void()> change;
    void LateUpdate() override {
        // The exchange empties the slot before the call, so a change runs once and not again in
        // later frames. A change that stores a new one while running would keep it for the next
        // frame.
        if (change) std::exchange(change, nullptr)();
    }
};

// A UI object that fills its parent's rectangle.
SceneObject* Filling(const char* name, Transform& parent) {
    // Anchors at 0 and 1 with no extra size make the rectangle follow its parent. In the test
    // below this keeps Holder, Middle and Inner as large as what they lie in, so B stays over the
    // probed point wherever they are moved.
    SceneObject* object = MakeUi(name, &parent);
    auto& rect = uitest::RectOf(object);
    rect.anchorMin({0, 0});
    rect.anchorMax({1, 1});
    rect.sizeDelta({0, 0});
    rect.anchoredPosition({0, 0});
    return object;
}

}  // namespace

// Which canvases are roots decides what draws in which order and what rays hit first. Every
// change to that is seen by the next rays and the next frame's draws and rays.
TEST_F(EventSystemFixture, DrawsAndHitsFollowEveryChangeToWhichCanvasesAreRoots) {
    auto named = [](const char* name, Transform& parent) {
        SceneObject* object = MakeUi(name, parent, {0, 0}, {100, 100});
        object->AddComponent<Image>()->material(Material::Create(Shader::Find("UI/Default"), name));
        return object;
    };
    // Canvas (0): A, Holder / Middle / Inner (5, part of Canvas while below it) / B. Side (2): C.
    named("A", canvas->transform());
    SceneObject* holder = Filling("Holder", canvas->transform());
    SceneObject* middle = Filling("Middle", holder->transform());
    SceneObject* innerObject = Filling("Inner", middle->transform());
    Canvas* inner = innerObject->AddComponent<Canvas>();
    // While Inner is nested this order has no effect: B draws with the outer canvas at order 0,
    // before C. Once Inner is a root, its 5 puts B after Side's 2.
    inner->sortingOrder(5);
    named("B", innerObject->transform());
    Canvas* side = MakeCanvas("Side");
    side->sortingOrder(2);
    named("C", side->transform());
    LateChange* late = SceneObject::Create("Late")->AddComponent<LateChange>();
    // Collects the names of everything below the point, front first, so that the order behind the
    // topmost hit is checked too.
    auto hits = [] {
        PointerEventData data;
        data.position = {50, 50};
        std::vector<RaycastResult> results;
        EventSystem::RaycastAll(data, results);
        std::vector<std::string> names;
        for (const RaycastResult& r : results) names.push_back(r.gameObject->name());
        return names;
    };
    auto drawn = [] {
        std::vector<std::string> names;
        for (const DrawRecord& draw : RenderDevice::lastFrameDraws()) names.push_back(draw.material);
        return names;
    };
    using Names = std::vector<std::string>;
    // What draws last is hit first, so each hit list is its draw list reversed. Nested draws go by
    // orders 0 and 2, rooted ones by 0, 2 and 5.
    const Names nested = {"A", "B", "C"}, nestedHits = {"C", "B", "A"};
    const Names rooted = {"A", "C", "B"}, rootedHits = {"B", "C", "A"};
    Canvas* added = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        Names drawn, hits;
        bool inFrame = false;  // made from LateUpdate, so only the frame after sees it
        bool moves = false;    // re-parents: rectangles are placed anew only as the frame lays them out
    };
    // In the rows made from inside a frame, apply merely stores the change in late. It runs during
    // the StepFrames call in the loop below, while the locals it captures by reference are still
    // alive.
    const Step steps[] = {
        {"as made", [] {}, nested, nestedHits},
        {"the outer canvas disabled", [&] { canvas->enabled(false); }, {"C", "B"}, {"B", "C"}},
        {"and enabled again", [&] { canvas->enabled(true); }, nested, nestedHits},
        {"the inner canvas's parent moved to the scene root", [&] { middle->transform().SetParent(nullptr, false); }, rooted, rootedHits, false, true},
        {"and back", [&] { middle->transform().SetParent(&holder->transform(), false); }, nested, nestedHits, false, true},
        {"an object further up moved to the scene root", [&] { holder->transform().SetParent(nullptr, false); }, rooted, rootedHits, false, true},
        {"and back, from inside a frame", [&] { late->change = [&] { holder->transform().SetParent(&canvas->transform(), false); }; },
         nested, nestedHits, true},
        {"the inner canvas itself moved to the scene root", [&] { innerObject->transform().SetParent(nullptr, false); }, rooted, rootedHits,
         false, true},
        {"and back", [&] { innerObject->transform().SetParent(&middle->transform(), false); }, nested, nestedHits, false, true},
        {"the inner canvas's object deactivated", [&] { innerObject->SetActive(false); }, {"A", "C"}, {"C", "A"}},
        {"and activated again", [&] { innerObject->SetActive(true); }, nested, nestedHits},
        {"the outer canvas's object deactivated, from inside a frame", [&] { late->change = [&] { canvas->sceneObject().SetActive(false); }; },
         {"C"}, {"C"}, true},
        {"and activated again", [&] { canvas->sceneObject().SetActive(true); }, nested, nestedHits},
        {"the inner canvas disabled: its image is the outer canvas's", [&] { inner->enabled(false); }, nested, nestedHits},
        {"and enabled again", [&] { inner->enabled(true); }, nested, nestedHits},
        {"moved out, then a canvas added above it", [&] {
             // Middle leaves the outer canvas first, so the added canvas becomes a root with Inner
             // nested in it. B then draws by the added canvas's 7, and Inner's 5 is ignored.
             middle->transform().SetParent(nullptr, false);
             added = middle->AddComponent<Canvas>();
             added->sortingOrder(7);
         },
         {"A", "C", "B"}, {"B", "C", "A"}, false, true},
        {"that canvas disabled, from inside a frame", [&] { late->change = [&] { added->enabled(false); }; }, rooted, rootedHits, true},
        {"enabled with a higher order", [&] {
             added->enabled(true);
             // An order of 1 lies between Canvas's 0 and Side's 2, so B moves between A and C.
             added->sortingOrder(1);
         },
         {"A", "B", "C"}, {"C", "B", "A"}},
        {"and destroyed", [&] { DestroyImmediate(added); }, rooted, rootedHits},
        {"a disabled canvas above it destroyed", [&] {
             // Added, disabled and destroyed again before any frame runs. A disabled canvas is no
             // root for those below it, so Inner must remain one throughout and the lists stay as
             // they were.
             middle->AddComponent<Canvas>()->enabled(false);
             DestroyImmediate(middle->GetComponent<Canvas>());
         },
         rooted, rootedHits},
        {"the inner canvas destroyed", [&] {
             // Holder is back under the outer canvas by now, so once Inner is gone its image
             // belongs to that canvas and gives the same lists as when Inner was nested.
             middle->transform().SetParent(&holder->transform(), false);
             DestroyImmediate(inner);
         },
         nested, nestedHits, false, true},
        {"a new canvas made on its object, left at the scene root", [&] {
             // Goes through innerObject because the variable inner points at the canvas destroyed
             // in the row before. The order of 5 has to be set again, since the new canvas does
             // not take it over.
             innerObject->AddComponent<Canvas>()->sortingOrder(5);
             middle->transform().SetParent(nullptr, false);
         },
         rooted, rootedHits, false, true},
        {"the other root destroyed", [&] { DestroyImmediate(&side->sceneObject()); }, {"A", "B"}, {"B", "A"}},
    };
    for (const Step& step : steps) {
        step.apply();
        if (!step.inFrame && !step.moves) {
            EXPECT_EQ(step.hits, hits()) << step.change << ", before the next frame";
        }
        runtime.StepFrames(1);
        EXPECT_EQ(step.drawn, drawn()) << step.change;
        EXPECT_EQ(step.hits, hits()) << step.change;
        // A second frame without a change has to draw the same, which catches an update that holds
        // for just one frame.
        runtime.StepFrames(1);
        EXPECT_EQ(step.drawn, drawn()) << step.change << ", a frame later";
    }
}

TEST_F(EventSystemFixture, HigherSortingOrderCanvasIsHitFirst) {
    Canvas* front = MakeCanvas("Front");
    front->sortingOrder(10);
    Target("Back", canvas->transform(), {0, 0}, {100, 100});
    Target("Front", front->transform(), {0, 0}, {100, 100});
    // The two rectangles coincide, so sorting order alone decides. The finger stays down, since
    // the first event is enough to tell who was hit.
    Touch(TouchPhase::Began, {50, 50});
    EXPECT_EQ("Front:enter", Recorder::Log().front());
}

TEST_F(EventSystemFixture, AMaskHidesWhatLiesOutsideItFromRays) {
    SceneObject* viewport = MakeUi("Viewport", canvas->transform(), {0, 0}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    // Behind spans 100 to 200 in x, just where the 200 wide row sticks out of the 100 wide
    // viewport. Moved first among its siblings, it lies beneath the viewport and can be hit only
    // if the mask keeps the row from taking the ray.
    Target("Behind", canvas->transform(), {100, 0}, {100, 100})->sceneObject().transform().SetAsFirstSibling();
    Target("Row", viewport->transform(), {0, 0}, {200, 100});
    Tap({150, 50});  // on the row, but outside the viewport
    EXPECT_EQ("Behind:enter", Recorder::Log().front());
    Recorder::Log().clear();
    Tap({50, 50});
    EXPECT_EQ("Row:enter", Recorder::Log().front());
}

TEST_F(EventSystemFixture, DragsStartPastTheThresholdAndDeliverDeltas) {
    Recorder* knob = Target("Knob", canvas->transform(), {0, 0}, {200, 200});
    Touch(TouchPhase::Began, {50, 50});
    Touch(TouchPhase::Moved, {55, 50});  // 5 px: still a press
    EXPECT_EQ((Events{"Knob:enter", "Knob:down"}), Recorder::Log());
    // About 22 pixels from the press point, so the drag starts. Begin and the first drag arrive in
    // this same frame, and the delta of (15, 10) counts from the last position, (55, 50), not from
    // where the finger went down.
    Touch(TouchPhase::Moved, {70, 60});
    Touch(TouchPhase::Moved, {70, 90});
    // The knob takes both the press and the drag, so dragging does not cancel its press: the click
    // still comes, after the up and before the end of the drag.
    Touch(TouchPhase::Ended, {70, 90});
    EXPECT_EQ((Events{"Knob:enter", "Knob:down", "Knob:begin", "Knob:drag", "Knob:drag", "Knob:up", "Knob:click", "Knob:end",
                      "Knob:exit"}),
              Recorder::Log());
    ASSERT_EQ(2u, knob->deltas.size());
    EXPECT_EQ(Vector2(15, 10), knob->deltas[0]);
    EXPECT_EQ(Vector2(0, 30), knob->deltas[1]);
}

TEST_F(EventSystemFixture, DraggingAnotherObjectCancelsThePressAndItsClick) {
    SceneObject* list = MakeUi("List", canvas->transform(), {0, 0}, {200, 200});
    list->AddComponent<Image>();
    auto* scroller = list->AddComponent<Recorder>();
    // The button only takes presses and clicks; drags go to the list above it.
    SceneObject* button = MakeUi("Button", list->transform(), {0, 0}, {200, 50});
    button->AddComponent<Image>();
    // It has no drag handlers, so the search for one goes on up to List. It writes to the
    // recorders' log to keep a single order of events for both objects.
    class PressOnly final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
    public:
        void OnPointerDown(PointerEventData&) override { Recorder::Log().push_back("Button:down"); }
        void OnPointerUp(PointerEventData&) override { Recorder::Log().push_back("Button:up"); }
        void OnPointerClick(PointerEventData&) override { Recorder::Log().push_back("Button:click"); }
    };
    button->AddComponent<PressOnly>();
    Touch(TouchPhase::Began, {20, 20});
    // A single move of 60 pixels starts the drag. The drag belongs to List and the press to
    // Button, so Button gets its up as soon as the drag begins and no click when the finger lifts.
    Touch(TouchPhase::Moved, {20, 80});
    Touch(TouchPhase::Ended, {20, 80});
    // List logs an enter although the finger is on Button, because entering an object also enters
    // its ancestors. Button has no enter handler and so leaves no such entry.
    EXPECT_EQ((Events{"List:enter", "Button:down", "List:begin", "Button:up", "List:drag", "List:end", "List:exit"}), Recorder::Log());
    EXPECT_EQ(1u, scroller->deltas.size());
}

TEST_F(EventSystemFixture, MovingAcrossChildrenEntersAndExitsAlongTheHierarchy) {
    Recorder* parent = Target("Parent", canvas->transform(), {0, 0}, {200, 100});
    Target("Child", parent->transform(), {0, 0}, {100, 100});
    Touch(TouchPhase::Began, {50, 50});
    // Enter goes to the child and then up to its parent, whereas the press stops at the first
    // object that handles it.
    EXPECT_EQ((Events{"Child:enter", "Parent:enter", "Child:down"}), Recorder::Log());
    Recorder::Log().clear();
    Touch(TouchPhase::Moved, {150, 50});  // off the child, still on the parent
    EXPECT_EQ("Child:exit", Recorder::Log().front());
    // The move is also long enough to start a drag, so the log holds more than hover events.
    // Counting single entries leaves those out of the comparison.
    EXPECT_EQ(1, std::count(Recorder::Log().begin(), Recorder::Log().end(), "Child:exit"));
    EXPECT_EQ(0, std::count(Recorder::Log().begin(), Recorder::Log().end(), "Parent:exit"));
}

TEST_F(EventSystemFixture, ClickCountFollowsTheTouchsTapCount) {
    Recorder* target = Target("Target", canvas->transform(), {0, 0}, {100, 100});
    Tap({50, 50});
    EXPECT_EQ(1, target->clickCount);
    // The Touch helper always sends a tap count of 1, so this touch is built by hand with a 2 in
    // that place and its phase is then changed in the list.
    input->touches = {engine::Touch{0, {50, 50}, {}, 0.0f, 2, TouchPhase::Began}};
    runtime.StepFrames(1);
    input->touches[0].phase = TouchPhase::Ended;
    runtime.StepFrames(1);
    EXPECT_EQ(2, target->clickCount);
}

TEST_F(EventSystemFixture, ADisabledEventSystemSendsNothing) {
    Target("Target", canvas->transform(), {0, 0}, {100, 100});
    system->enabled(false);
    // Disabling takes effect on current() at once, without a frame in between.
    EXPECT_EQ(nullptr, EventSystem::current());
    Tap({50, 50});
    EXPECT_TRUE(Recorder::Log().empty());
    // The log was empty up to here, so whatever it holds after the next tap shows that the enabled
    // system delivers events again.
    system->enabled(true);
    Tap({50, 50});
    EXPECT_FALSE(Recorder::Log().empty());
}

TEST_F(EventSystemFixture, TheDefaultSourceReadsTheInputSystem) {
    Target("Target", canvas->transform(), {20, 20}, {100, 100});  // clear of the idle mouse at (0, 0)
    // Without the override the module reads its default source, so touches now have to come
    // through InputInjector and no longer through the fixture's Touch.
    module->inputOverride(nullptr);
    InputInjector::TouchBegin(0, {40, 40});
    runtime.StepFrames(1);
    EXPECT_TRUE(system->IsPointerOverGameObject());
    InputInjector::TouchEnd(0);
    // The finger is gone after this, and the sequence below has to be complete with its exit and
    // free of repeats even though a second frame follows.
    runtime.StepFrames(2);
    EXPECT_EQ((Events{"Target:enter", "Target:down", "Target:up", "Target:click", "Target:exit"}), Recorder::Log());
    // The module made itself a plain source next to it.
    EXPECT_EQ(module->sceneObject().GetComponent<BaseInputSource>(), module->input());
}

TEST_F(EventSystemFixture, AnEventTriggerHandsPointerDataToMethodsBoundByName) {
    SceneObject* area = MakeUi("TouchArea", canvas->transform(), {0, 0}, {300, 300});
    area->AddComponent<Image>();
    auto* stick = SceneObject::Create("Layer")->AddComponent<Stick>();
    auto* trigger = area->AddComponent<EventTrigger>();
    // The form scene data takes: [event id, [[target, method]]].
    ASSERT_TRUE(TypeRegistry::SetField(*trigger, "_triggers",
                                       Variant(VariantList{Variant(VariantList{Variant(static_cast<int>(EventTriggerType::PointerDown)),
                                                                               Variant(VariantList{Variant(VariantList{Variant(stick), Variant("Down")})})}),
                                                           Variant(VariantList{Variant(static_cast<int>(EventTriggerType::Drag)),
                                                                               Variant(VariantList{Variant(VariantList{Variant(stick), Variant("Drag")})})})})));
    int drags = 0;
    // A listener added in code runs beside the method bound by name: one drag event updates both
    // the stick's vector and this counter.
    trigger->EntryFor(EventTriggerType::Drag).callback.AddListener([&](PointerEventData*) { ++drags; });
    Touch(TouchPhase::Began, {100, 100});
    // The move is 50 pixels long, enough to start the drag and deliver its first event in one
    // frame. The stick then holds (130, 140) minus (100, 100), which is (30, 40).
    Touch(TouchPhase::Moved, {130, 140});
    EXPECT_EQ(Vector2(100, 100), stick->start);
    EXPECT_EQ(Vector2(30, 40), stick->vector);
    EXPECT_EQ(1, drags);
}

TEST_F(EventSystemFixture, CameraCanvasesAreHitThroughTheirCameraAndOverlaysWin) {
    SceneObject* cameraObject = SceneObject::Create("UI Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    Canvas* world = MakeCanvas("Camera Canvas");
    world->renderMode(RenderMode::ScreenSpaceCamera);
    world->worldCamera(camera);
    world->planeDistance(50);
    world->sortingOrder(100);  // a higher order, but overlays still come first
    // Camera-space canvases are laid out in pixels too: the same rectangle as on the overlay.
    Target("OnCamera", world->transform(), {0, 0}, {100, 100});
    // The overlay canvas has no graphics yet, so nothing lies in front of the camera canvas.
    Tap({50, 50});
    EXPECT_EQ("OnCamera:enter", Recorder::Log().front());
    Recorder::Log().clear();
    // Covers the same rectangle as the target on the camera canvas, so the next tap is decided by
    // the kind of canvas alone.
    Target("Overlay", canvas->transform(), {0, 0}, {100, 100});
    Tap({50, 50});
    EXPECT_EQ("Overlay:enter", Recorder::Log().front());
}
