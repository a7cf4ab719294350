/*
 * Turns a camera state towards its LookAt target without moving it. Composer works out the
 * rotation that shows the target at the chosen screen position, then goes part of the way there by
 * damping; HardLookAt takes the direct rotation at once. Both read state.position, so the body
 * must have placed the camera first.
 */
#include "engine/camera/Composer.h"

#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace engine {

ISLE_REGISTER_TYPE(Composer, "engine.Composer") {
    type.Base<Behaviour>()
        .Field("trackedObjectOffset", &Composer::trackedObjectOffset)
        .Field("screenX", &Composer::screenX)
        .Field("screenY", &Composer::screenY)
        .Field("horizontalDamping", &Composer::horizontalDamping)
        .Field("verticalDamping", &Composer::verticalDamping);
}
ISLE_REGISTER_TYPE(HardLookAt, "engine.HardLookAt") {
    type.Base<Behaviour>();
}

void Composer::MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) {
    Transform* lookAt = camera.LookAt.get();
    if (lookAt == nullptr) return;
    const Vector3 target = lookAt->position() + lookAt->rotation() * trackedObjectOffset;
    const Vector3 direction = target - state.position;
    // Within 0.0001 units of the target there is no usable direction, so the rotation stays as it
    // was.
    if (direction.sqrMagnitude() < 1e-8f) return;
    // Turn away from the target by the angles that put it at the screen position.
    const float tanHalf = std::tan(state.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // With screenX 0.75, a 90 degree field of view and aspect 2, this is atan(0.5 * 1 * 2) = 45
    // degrees; the camera then turns by -45.
    const float yaw = std::atan((2.0f * screenX - 1.0f) * tanHalf * state.lens.aspect) * Mathf::Rad2Deg;
    const float pitch = std::atan((1.0f - 2.0f * screenY) * tanHalf) * Mathf::Rad2Deg;
    const Quaternion desired = Quaternion::LookRotation(direction, Vector3::up()) * Quaternion::Euler(pitch, -yaw, 0.0f);
    if (deltaTime < 0.0f) {
        state.rotation = desired;
        return;
    }
    const Vector3 delta = (Quaternion::Inverse(state.rotation) * desired).eulerAngles();
    // DeltaAngle makes 350 degrees into -10, so the damped turn takes the short way round.
    const float dx = Mathf::DeltaAngle(0.0f, delta.x) * DampFraction(verticalDamping, deltaTime);
    const float dy = Mathf::DeltaAngle(0.0f, delta.y) * DampFraction(horizontalDamping, deltaTime);
    // Only the forward direction is kept and the rotation is rebuilt with world up, so combined
    // yaw and pitch steps can't build up roll.
    const Vector3 forward = state.rotation * Quaternion::Euler(dx, dy, 0.0f) * Vector3::forward();
    state.rotation = Quaternion::LookRotation(forward, Vector3::up());
}

void HardLookAt::MutateCameraState(VirtualCamera& camera, CameraState& state, float) {
    Transform* lookAt = camera.LookAt.get();
    if (lookAt == nullptr) return;
    const Vector3 direction = lookAt->position() - state.position;
    if (direction.sqrMagnitude() >= 1e-8f) state.rotation = Quaternion::LookRotation(direction, Vector3::up());
}

}  // namespace engine
