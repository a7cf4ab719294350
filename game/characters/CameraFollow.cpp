/*
 * Each frame closes a share of the gap to the target's position plus offset, then turns to face
 * the target from the new place.
 */
#include "game/characters/CameraFollow.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

ISLE_REGISTER_TYPE(CameraFollow, "CameraFollow") {
    type.Base<engine::Behaviour>()
        .Field("target", &CameraFollow::target)
        .Field("offset", &CameraFollow::offset)
        .Field("smoothSpeed", &CameraFollow::smoothSpeed);
}

void CameraFollow::Update() {
    if (!target) return;
    engine::Transform& t = transform();
    // At speed 1 a 0.02 s frame covers 2% of the gap; the clamp keeps a long frame from
    // overshooting.
    const float k = engine::Mathf::Clamp01(smoothSpeed * engine::Time::deltaTime());
    t.position(t.position() + (target->position() + offset - t.position()) * k);
    t.LookAt(*target);
}
