/*
 * Turns its object a little each frame, scaled by frame time, and idles while the speed or axis is
 * zero.
 */
#include "game/world/Rotator.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

ISLE_REGISTER_TYPE(Rotator, "Rotator") {
    type.Base<engine::Behaviour>()
        .Field("_rotateAround", &Rotator::_rotateAround)
        .Field("_rotateSpeed", &Rotator::_rotateSpeed)
        .Field("_local", &Rotator::_local);
}

void Rotator::Setup(engine::Vector3 rotateAround, float rotateSpeed, bool local) {
    _rotateAround = rotateAround;
    _rotateSpeed = rotateSpeed;
    _local = local;
}

void Rotator::Update() {
    // A zero axis has no direction to turn about.
    if (_rotateSpeed == 0.0f || _rotateAround.sqrMagnitude() == 0.0f) return;
    // Half a turn per second gives 180 degrees a second, or 3 degrees over a 1/60 second frame.
    const engine::Quaternion step = engine::Quaternion::AngleAxis(_rotateSpeed * 360.0f * engine::Time::deltaTime(), _rotateAround);
    engine::Transform& t = transform();
    if (_local) {
        // Both branches multiply the step on the right, which reads the axis in the object's own
        // frame.
        t.localRotation(t.localRotation() * step);
    } else {
        t.rotation(t.rotation() * step);
    }
}
