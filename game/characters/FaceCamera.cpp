/*
 * Copies the main camera's orientation onto the object each frame.
 */
#include "game/characters/FaceCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

ISLE_REGISTER_TYPE(FaceCamera, "FaceCamera") { type.Base<engine::Behaviour>(); }

void FaceCamera::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return;
    // Uses the camera's own direction, not the line towards it, so objects at the screen edge are
    // not angled inwards.
    transform().rotation(engine::Quaternion::LookRotation(camera->transform().forward(), camera->transform().up()));
}
