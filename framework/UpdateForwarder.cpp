/*
 * Registers the forwarder type and keeps its root object, with everything under it, across scene
 * loads.
 */
#include "framework/UpdateForwarder.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

ISLE_REGISTER_TYPE(UpdateForwarder, "UpdateForwarder") {
    type.Base<engine::Behaviour>();
}

void UpdateForwarder::Awake() { engine::DontDestroyOnLoad(&transform().root().sceneObject()); }
