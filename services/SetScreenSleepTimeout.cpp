/*
 * Registers the component and its one field with the engine, then hands the field's enum number to
 * the screen on Awake.
 */
#include "services/SetScreenSleepTimeout.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(SetScreenSleepTimeout, "TavikEngine.SetScreenSleepTimeout") {
    type.Base<engine::Behaviour>().Field("_sleepTimeout", &SetScreenSleepTimeout::_sleepTimeout);
}

void SetScreenSleepTimeout::Awake() { engine::Screen::sleepTimeout(static_cast<int>(_sleepTimeout)); }

}  // namespace TavikEngine
