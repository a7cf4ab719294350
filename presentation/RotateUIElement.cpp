/*
 * Spins its object about its own forward axis, advancing on the fixed time step.
 */
#include "presentation/RotateUIElement.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(RotateUIElement, "TavikEngine.RotateUIElement") {
    type.Base<engine::Behaviour>().Field("speed", &RotateUIElement::speed);
}

void RotateUIElement::FixedUpdate() {
    // speed is in turns per second: 0.5 with a 0.02 s step turns 3.6 degrees per call.
    transform().Rotate(engine::Vector3::forward(), engine::Time::fixedDeltaTime() * 360.0f * speed, engine::Space::Self);
}

}  // namespace TavikEngine
