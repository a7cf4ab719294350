/*
 * Checks two ways of pressing a button from code. An attempt feeds a fake touch through the
 * overridable input, so the press passes through the UI's own hit testing and needs frames to
 * arrive; a success clicks the button directly. The fixture adds a button, an image that can be
 * moved over it, and, where a test wants it, the event system with the overridable input module.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "presentation/OverridableInput.h"
#include "presentation/OverridableInputModule.h"
#include "presentation/SimulateButtonPress.h"
#include "tests/engine/ui/UiTestSupport.h"

using TavikEngine::OverridableInput;

namespace {
class SimulateButtonPressTest : public engine::testing::RuntimeTest {
protected:
    engine::Button* button = nullptr;
    engine::Image* cover = nullptr;
    int clicks = 0;

    void MakeButton() {
        engine::Canvas* canvas = uitest::MakeCanvas();
        engine::SceneObject* object = uitest::MakeUi("Buy", canvas->transform(), {100, 200}, {80, 40});
        object->AddComponent<engine::Image>();
        button = object->AddComponent<engine::Button>();
        button->onClick().AddListener([this] { ++clicks; });
        // Created after the button under the same canvas, so it lies on top once moved there;
        // until then it sits in a corner away from the button.
        engine::SceneObject* over = uitest::MakeUi("Cover", canvas->transform(), {0, 0}, {10, 10});
        cover = over->AddComponent<engine::Image>();
    }
    void MakeModule() {
        engine::SceneObject* object = engine::SceneObject::Create("EventSystem");
        object->AddComponent<engine::EventSystem>();
        object->AddComponent<TavikEngine::OverridableInputModule>();
    }
};
}  // namespace

TEST_F(SimulateButtonPressTest, AnAttemptTapsTheButtonsCentreOverTwoQueriesThenGivesTheDeviceBack) {
    MakeModule();
    MakeButton();
    runtime.StepFrames(1);
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    OverridableInput* input = OverridableInput::_pInstance();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->touchCount(), 1);
    // Every GetTouch call uses up one step of the tap, so the first touch is stored and its fields
    // are checked from the copy. The second call returns Ended and drops the overrides.
    const engine::Touch began = input->GetTouch(0);
    // The button starts at (100, 200) and measures 80 by 40, so its centre is (140, 220).
    EXPECT_EQ(began.position, engine::Vector2(140, 220));
    EXPECT_EQ(began.fingerId, 1);
    EXPECT_EQ(began.phase, engine::TouchPhase::Began);
    EXPECT_EQ(input->GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(input->_pGetTouchCountOverride());
    EXPECT_FALSE(input->_pGetTouchOverride());

    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    // This time the input module makes the queries, so frames must run for the tap to be seen and
    // become a click.
    runtime.StepFrames(3);
    EXPECT_EQ(clicks, 1) << "the UI clicks it as a real tap";
    EXPECT_FALSE(input->_pGetTouchOverride());
}

TEST_F(SimulateButtonPressTest, AnAttemptReachesOnlyWhatIsOnTopWhileASuccessAlwaysClicks) {
    MakeModule();
    MakeButton();
    // The cover takes the button's exact position and size, so the tap at the centre hits the
    // cover first.
    static_cast<engine::RectTransform&>(cover->transform()).anchoredPosition({100, 200});
    static_cast<engine::RectTransform&>(cover->transform()).sizeDelta({80, 40});
    runtime.StepFrames(1);
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    runtime.StepFrames(3);
    EXPECT_EQ(clicks, 0);
    SimulateButtonPress::SimulateButtonPressSuccess(*button);
    // The direct click counts at once, with no frame stepped and the cover still in place.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SimulateButtonPressTest, AnAttemptWithoutAnOverridableInputOnlyLogs) {
    // MakeModule is left out on purpose, so there is no input to override.
    MakeButton();
    SimulateButtonPress::SimulateButtonPressAttempt(*button);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
                                         "[SimulateButtonPress] Cannot simulate button press without OverridableInput"));
    runtime.StepFrames(2);
    EXPECT_EQ(clicks, 0);
}
