/*
 * Turns the object to face its target on each Update; without a target its rotation stays.
 */
#include "game/characters/CameraLookAt.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

ISLE_REGISTER_TYPE(CameraLookAt, "CameraLookAt") { type.Base<engine::Behaviour>().Field("target", &CameraLookAt::target); }

void CameraLookAt::Update() {
    if (target) transform().LookAt(*target);
}
