/*
 * Hands the main camera to the canvas assigned in the editor when the component awakes.
 */
#include "presentation/WorldSpaceUI.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(WorldSpaceUI, "TavikEngine.WorldSpaceUI") {
    type.Base<engine::Behaviour>().Field("_canvas", &WorldSpaceUI::_canvas);
}

void WorldSpaceUI::Awake() {
    if (!_canvas) {
        engine::Log::Error(std::string(DEBUG_LOG_PREFIX) + "No canvas set on " + sceneObject().name(), this);
        return;
    }
    // Read once, so a main camera chosen later is not picked up here.
    _canvas->worldCamera(engine::Camera::main());
}

}  // namespace TavikEngine
