/*
 * Drives a button with simulated touches and checks whether its click event fires, which tint its
 * image carries, and what is logged when a bound method does not exist. A test starts a
 * TestRuntime first and then builds a ButtonScene on it, which places one 100 by 50 button at the
 * canvas origin and holds the PointerRig that sends the touches. ClickCounter plays the part of a
 * scene-bound target, which the click event reaches by method name through the type registration.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// A behaviour with a method callable by name, for clicks bound in scene data.
class ClickCounter final : public Behaviour {
public:
    void Count() { ++count; }
    void Add(int amount) { count += amount; }
    int count = 0;
};

}  // namespace

// Bindings find these methods by the strings given here, so renaming one breaks the persistent
// calls below while everything still compiles.
ISLE_REGISTER_TYPE(ClickCounter, "tests.ClickCounter") {
    type.Base<Behaviour>().Method("Count", &ClickCounter::Count).Method("Add", &ClickCounter::Add);
}

namespace {
struct ButtonScene {
    explicit ButtonScene(engine::testing::TestRuntime& runtime) : rig(runtime) {
        Canvas* canvas = uitest::MakeCanvas();
        SceneObject* object = uitest::MakeUi("Play", canvas->transform(), {0, 0}, {100, 50});
        // The tint test expects the button to hold this image as its targetGraphic, although
        // nothing here assigns it.
        image = object->AddComponent<Image>();
        button = object->AddComponent<Button>();
    }
    uitest::PointerRig rig;
    Image* image = nullptr;
    Button* button = nullptr;
};
}  // namespace

TEST(Button, AClickRaisesOnClickForListenersAndSceneBindings) {
    engine::testing::TestRuntime runtime;
    ButtonScene scene(runtime);
    int clicks = 0;
    const EventToken token = scene.button->onClick().AddListener([&] { ++clicks; });
    auto* counter = SceneObject::Create("Counter")->AddComponent<ClickCounter>();
    scene.button->onClick().persistentCalls.push_back({counter, "Count", {}});
    scene.button->onClick().persistentCalls.push_back({counter, "Add", Variant(10)});
    // One tap runs both bindings: Count adds 1 and Add passes its stored 10, giving 11, and a
    // second tap brings the total to 22.
    scene.rig.Tap({50, 25});
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(11, counter->count);
    // The token removes just the code listener, so clicks stays at 1 while the persistent calls go
    // on counting.
    scene.button->onClick().RemoveListener(token);
    scene.rig.Tap({50, 25});
    EXPECT_EQ(1, clicks);
    EXPECT_EQ(22, counter->count);
}

TEST(Button, ReleasingOffTheButtonOrWhileNotInteractableDoesNotClick) {
    engine::testing::TestRuntime runtime;
    ButtonScene scene(runtime);
    int clicks = 0;
    scene.button->onClick().AddListener([&] { ++clicks; });
    scene.rig.Touch(TouchPhase::Began, {50, 25});
    scene.rig.Touch(TouchPhase::Moved, {300, 300});
    scene.rig.Touch(TouchPhase::Ended, {300, 300});
    EXPECT_EQ(0, clicks);
    scene.button->interactable(false);
    scene.rig.Tap({50, 25});
    EXPECT_EQ(0, clicks);
    scene.button->interactable(true);
    // The button's own flag is true again here, so the group alone has to make IsInteractable
    // false.
    scene.button->sceneObject().AddComponent<CanvasGroup>()->interactable(false);
    EXPECT_FALSE(scene.button->IsInteractable());
    scene.rig.Tap({50, 25});
    EXPECT_EQ(0, clicks);
}

TEST(Button, TintFollowsPressAndDisabledStates) {
    engine::testing::TestRuntime runtime;
    ButtonScene scene(runtime);
    ColorBlock colors;
    // Without a fade the tint reaches its final colour at once and can be compared right after the
    // touch.
    colors.fadeDuration = 0.0f;
    scene.button->colors(colors);
    EXPECT_EQ(scene.image, scene.button->targetGraphic());
    EXPECT_EQ(Color::white(), scene.image->tint());
    scene.rig.Touch(TouchPhase::Began, {50, 25});
    EXPECT_EQ(Selectable::SelectionState::Pressed, scene.button->currentSelectionState());
    EXPECT_EQ(colors.pressedColor, scene.image->tint());
    scene.rig.Touch(TouchPhase::Ended, {50, 25});
    EXPECT_EQ(Color::white(), scene.image->tint());  // a lifted finger leaves: normal again
    scene.button->interactable(false);
    EXPECT_EQ(colors.disabledColor, scene.image->tint());
}

TEST(Button, ABindingToAMissingMethodLogsAnError) {
    engine::testing::TestRuntime runtime;
    ButtonScene scene(runtime);
    auto* counter = SceneObject::Create("Counter")->AddComponent<ClickCounter>();
    scene.button->onClick().persistentCalls.push_back({counter, "Nope", {}});
    scene.button->Press();
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "UIEvent: 'Counter' has no method 'Nope' to call"));
}
