/*
 * Registers the boot-parameter job and, after the base class's own creation hook, keeps its root
 * object across scene loads.
 */
#include "framework/WebGLBootParams.h"

#include "engine/core/SceneObject.h"

ISLE_REGISTER_TYPE(WebGLBootParams, "WebGLBootParams") {
    type.Base<InitialisationObject>().Field("_editorBootParams", &WebGLBootParams::_editorBootParams);
}

void WebGLBootParams::Awake() {
    InitialisationObject::Awake();
    engine::DontDestroyOnLoad(&transform().root().sceneObject());
}
