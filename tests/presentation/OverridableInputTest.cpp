/*
 * Tests an input component that reads touches from the device unless a callback replaces the
 * answer, and the input module that uses it. Touches are injected at device level and become
 * readable after a stepped frame, which lets the tests compare device values with overridden ones.
 * The component also keeps a shared instance, so the order in which components are created and
 * destroyed matters.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/EventSystem.h"
#include "presentation/OverridableInput.h"
#include "presentation/OverridableInputModule.h"

using TavikEngine::OverridableInput;

namespace {
class OverridableInputTest : public engine::testing::RuntimeTest {};
}  // namespace

TEST_F(OverridableInputTest, TheFirstLiveInstanceTakesTheOverridesAndALaterOneLeavesIt) {
    auto* first = engine::SceneObject::Create("First")->AddComponent<OverridableInput>();
    auto* second = engine::SceneObject::Create("Second")->AddComponent<OverridableInput>();
    EXPECT_EQ(OverridableInput::_pInstance(), first);
    // The later component goes first, which shows that its destruction does not clear the instance
    // held by the earlier one.
    engine::DestroyImmediate(&second->sceneObject());
    EXPECT_EQ(OverridableInput::_pInstance(), first);
    engine::DestroyImmediate(&first->sceneObject());
    EXPECT_EQ(OverridableInput::_pInstance(), nullptr);
}

TEST_F(OverridableInputTest, ReadsTheDeviceUntilOverriddenAndAgainAfterwards) {
    auto* input = engine::SceneObject::Create("Input")->AddComponent<OverridableInput>();
    engine::InputInjector::TouchBegin(0, {30, 40});
    runtime.StepFrames(1);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, engine::Vector2(30, 40));

    // Count and touch have separate overrides. Index 1 gives finger 7 + 1 = 8, so the value comes
    // from the lambda and not from the injected touch.
    input->_pGetTouchCountOverride([] { return 2; });
    input->_pGetTouchOverride([](int index) {
        engine::Touch touch;
        touch.fingerId = 7 + index;
        return touch;
    });
    EXPECT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->GetTouch(1).fingerId, 8);

    // Passing null removes an override. The injected touch was never ended, so the device still
    // reports one touch at (30, 40).
    input->_pGetTouchCountOverride(nullptr);
    input->_pGetTouchOverride(nullptr);
    EXPECT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->GetTouch(0).position, engine::Vector2(30, 40));
}

TEST_F(OverridableInputTest, TheModuleReadsEveryTouchThroughItsOwnSource) {
    engine::SceneObject* object = engine::SceneObject::Create("EventSystem");
    object->AddComponent<engine::EventSystem>();
    // The test adds just the module; the OverridableInput found on the next line was put on the
    // object along with it.
    auto* module = object->AddComponent<TavikEngine::OverridableInputModule>();
    auto* source = object->GetComponent<OverridableInput>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(module->inputOverride(), source);
    EXPECT_EQ(OverridableInput::_pInstance(), source);
}
