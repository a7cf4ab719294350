/*
 * Rolls both wheel transforms by an angle that grows with the distance covered since the previous
 * Update. Start records the first position and each Update replaces it.
 */
#include "game/world/WheelController.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

ISLE_REGISTER_TYPE(WheelController, "WheelController") {
    type.Base<engine::Behaviour>()
        .Field("_wheelsFront", &WheelController::_wheelsFront)
        .Field("_wheelsBack", &WheelController::_wheelsBack)
        .Field("_power", &WheelController::_power)
        .Field("_prevPos", &WheelController::_prevPos);
}

// Overwrites what scene data put in _prevPos, so the first Update does not count the way from
// there as travel.
void WheelController::Start() { _prevPos = transform().position(); }

void WheelController::Update() {
    const engine::Vector3 position = transform().position();
    const float distance = engine::Vector3::Distance(_prevPos, position);
    _prevPos = position;
    if (distance == 0.0f) return;
    const engine::Quaternion turn =
        engine::Quaternion::AngleAxis(distance * _power * engine::Time::deltaTime(), engine::Vector3(0.0f, 0.0f, 1.0f));
    for (engine::Transform* wheel : {_wheelsFront.get(), _wheelsBack.get()}) {
        // Multiplying on the right turns the wheel about its own z axis, whatever its current
        // rotation.
        if (wheel != nullptr) wheel->localRotation(wheel->localRotation() * turn);
    }
}
