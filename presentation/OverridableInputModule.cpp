/*
 * Adds an OverridableInput to the module's own scene object during Awake and installs it as the
 * input override, after the base module has awoken.
 */
#include "presentation/OverridableInputModule.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "presentation/OverridableInput.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(OverridableInputModule, "TavikEngine.OverridableInputModule") { type.Base<engine::StandaloneInputModule>(); }

void OverridableInputModule::Awake() {
    engine::StandaloneInputModule::Awake();
    inputOverride(sceneObject().AddComponent<OverridableInput>());
}

}  // namespace TavikEngine
