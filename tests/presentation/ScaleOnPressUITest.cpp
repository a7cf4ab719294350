/*
 * Checks the press animation of a button, once enabled and once disabled. The click handler is
 * called directly, so it is the component itself that must look at the button's state.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ScaleOnPressUI.h"

using TavikEngine::ScaleOnPressUI;

TEST(ScaleOnPressUITest, AClickPressesToNinetyPercentAndBackUnlessTheButtonIsDisabled) {
    for (const bool interactable : {true, false}) {
        SCOPED_TRACE(interactable);
        engine::testing::TestRuntime runtime;
        engine::SceneObject* object = engine::SceneObject::CreateWith<engine::RectTransform>("Buy");
        object->transform().localScale({2, 2, 2});
        object->AddComponent<engine::Button>()->interactable(interactable);
        auto* press = object->AddComponent<ScaleOnPressUI>();
        runtime.StepFrames(2, 0.02);
        engine::PointerEventData data;
        press->OnPointerClick(data);
        runtime.StepFrames(5, 0.02);
        // Five frames of 0.02 s reach the bottom of the press: 2 * 0.9 = 1.8. The next five bring
        // it back, while a disabled button stays at 2 throughout.
        engine::testing::ExpectNear(interactable ? engine::Vector3(1.8f, 1.8f, 1.8f) : engine::Vector3(2, 2, 2),
                                    object->transform().localScale(), 1e-3f);
        runtime.StepFrames(5, 0.02);
        engine::testing::ExpectNear({2, 2, 2}, object->transform().localScale(), 1e-3f);
    }
}
