/*
 * Presses a button in one of two ways: by invoking its click event directly, or by scripting the
 * touch input so that the UI sees a tap at the centre of the button. The scripted tap consists of
 * two overrides on OverridableInput, one for the touch count and one for the touch itself. The
 * second touch query removes both overrides, so the tap ends by itself without a later call.
 */
#include "presentation/SimulateButtonPress.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/Extensions.h"
#include "presentation/OverridableInput.h"

using TavikEngine::OverridableInput;

void SimulateButtonPress::SimulateButtonPressSuccess(engine::Button& button) { button.onClick().Invoke(); }

void SimulateButtonPress::SimulateButtonPressAttempt(engine::Button& button) {
    OverridableInput* input = OverridableInput::_pInstance();
    if (input == nullptr) {
        engine::Log::Error(std::string(LOG_TAG) + "Cannot simulate button press without OverridableInput");
        return;
    }
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button.transform());
    const engine::Rect screen = rect != nullptr ? Extensions::GetScreenSpaceRect(*rect, true) : engine::Rect();
    struct Tap {
        engine::Touch touch;
        int calls = 0;
    };
    // Held by shared pointer so that copies of the lambda below advance the same call counter.
    auto tap = std::make_shared<Tap>();
    tap->touch = engine::Touch{};
    tap->touch.position = screen.center();
    tap->touch.fingerId = 1;
    tap->touch.phase = engine::TouchPhase::Began;
    tap->touch.tapCount = 0;
    input->_pGetTouchCountOverride([] { return 1; });
    engine::Ref<OverridableInput> target = input;
    input->_pGetTouchOverride([tap, target](int) {
        const bool second = ++tap->calls == 2;
        engine::Touch touch = tap->touch;
        // Query 1 returns the touch as Began; query 2 lifts the overrides and returns it as Ended.
        if (second) {
            if (target) {
                target->_pGetTouchCountOverride(nullptr);
                target->_pGetTouchOverride(nullptr);  // safe: the source calls a copy of this function
            }
            tap->touch.phase = engine::TouchPhase::Ended;
            touch = tap->touch;
        }
        return touch;
    });
}
