/*
 * Carries an object round a circle: Start stores the centre, then each Update advances the angle
 * by frame time and derives the position from it, so rounding in the position never accumulates.
 */
#include "game/world/RotateAroundCenterOrigin.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ISLE_REGISTER_TYPE(RotateAroundCenterOrigin, "RotateAroundCenterOrigin") {
    type.Base<engine::Behaviour>();
}

void RotateAroundCenterOrigin::Start() { _centre = transform().position(); }

void RotateAroundCenterOrigin::Update() {
    _angle += RotateSpeed * engine::Time::deltaTime();
    transform().position(_centre + engine::Vector3(std::sin(_angle) * Radius, std::cos(_angle) * Radius, 0.0f));
}
