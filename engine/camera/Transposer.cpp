/*
 * Moves a camera towards a fixed offset from its Follow target. The binding mode picks the frame
 * in which the offset is laid out, and the remaining gap is damped along that frame's axes rather
 * than the camera's. Rotation is left to the aim.
 */
#include "engine/camera/Transposer.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(Transposer, "engine.Transposer") {
    type.Base<Behaviour>()
        .Field("bindingMode", &Transposer::bindingMode)
        .Field("followOffset", &Transposer::followOffset)
        .Field("xDamping", &Transposer::xDamping)
        .Field("yDamping", &Transposer::yDamping)
        .Field("zDamping", &Transposer::zDamping);
}

void Transposer::MutateCameraState(VirtualCamera& camera, CameraState& state, float deltaTime) {
    Transform* follow = camera.Follow.get();
    if (follow == nullptr) return;
    // Identity serves the modes that set no frame below, leaving offset and damping in world axes.
    Quaternion frame = Quaternion::identity();
    switch (bindingMode) {
        // Pitch and roll are dropped, so a tilting target doesn't swing the camera up or down. At
        // yaw 90, an offset of (0, 0, -10) becomes (-10, 0, 0).
        case BindingMode::LockToTargetWithWorldUp: frame = Quaternion::Euler(0.0f, follow->eulerAngles().y, 0.0f); break;
        case BindingMode::LockToTargetNoRoll: frame = Quaternion::LookRotation(follow->forward(), Vector3::up()); break;
        case BindingMode::LockToTarget: frame = follow->rotation(); break;
        case BindingMode::LockToTargetOnAssign:
        case BindingMode::WorldSpace: break;
    }
    const Vector3 desired = follow->position() + frame * followOffset;
    // The gap is turned into the frame for damping, and the step is turned back below.
    const Vector3 local = Quaternion::Inverse(frame) * (desired - state.position);
    const Vector3 step(local.x * DampFraction(xDamping, deltaTime), local.y * DampFraction(yDamping, deltaTime),
                       local.z * DampFraction(zDamping, deltaTime));
    state.position += frame * step;
}

}  // namespace engine
