/*
 * Computes a virtual camera's state each frame by passing one CameraState through its body, aim
 * and noise components. The state starts from the camera's own transform, and the result of body
 * and aim is written back there, so the transform carries the damping from frame to frame.
 * Enabling lists the camera in CameraSystem, which then drives the updates; disabling or
 * destroying it takes it off the list.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/camera/VirtualCameraComponent.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(VirtualCamera, "engine.VirtualCamera") {
    // The lens settings are exposed as flat properties of the camera, each reading and writing one
    // member of lens.
    type.Base<Behaviour>()
        .Field("Priority", &VirtualCamera::Priority)
        .Field("Follow", &VirtualCamera::Follow)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Property<float>("fieldOfView", [](const VirtualCamera& c) { return c.lens.fieldOfView; },
                         [](VirtualCamera& c, const float& v) { c.lens.fieldOfView = v; })
        .Property<float>("orthographicSize", [](const VirtualCamera& c) { return c.lens.orthographicSize; },
                         [](VirtualCamera& c, const float& v) { c.lens.orthographicSize = v; })
        .Property<float>("nearClipPlane", [](const VirtualCamera& c) { return c.lens.nearClipPlane; },
                         [](VirtualCamera& c, const float& v) { c.lens.nearClipPlane = v; })
        .Property<float>("farClipPlane", [](const VirtualCamera& c) { return c.lens.farClipPlane; },
                         [](VirtualCamera& c, const float& v) { c.lens.farClipPlane = v; })
        .Property<bool>("orthographic", [](const VirtualCamera& c) { return c.lens.orthographic; },
                        [](VirtualCamera& c, const bool& v) { c.lens.orthographic = v; });
}

VirtualCamera::VirtualCamera() = default;
VirtualCamera::~VirtualCamera() { CameraSystem::Remove(*this); }

void VirtualCamera::OnEnable() {
    // A camera that was off may be far from its target, so its first update snaps instead of
    // gliding there.
    _previousStateValid = false;
    _stamp = CameraSystem::Add(*this);
}

void VirtualCamera::OnDisable() { CameraSystem::Remove(*this); }

VirtualCameraComponent* VirtualCamera::GetStage(int stage) const {
    // If several enabled components share a stage, the first one found is used and the others have
    // no effect.
    for (VirtualCameraComponent* c : GetComponents<VirtualCameraComponent>()) {
        if (c->enabled() && static_cast<int>(c->stage()) == stage) return c;
    }
    return nullptr;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    // Any negative value means snap, so a negative deltaTime from the caller also passes through
    // with that meaning.
    const float dt = _previousStateValid ? deltaTime : -1.0f;
    Transform& t = transform();
    CameraState state;
    state.position = t.position();
    state.rotation = t.rotation();
    state.lens = lens;
    VirtualCameraComponent* body = GetStage(static_cast<int>(VirtualCameraComponent::Stage::Body));
    VirtualCameraComponent* aim = GetStage(static_cast<int>(VirtualCameraComponent::Stage::Aim));
    VirtualCameraComponent* noise = GetStage(static_cast<int>(VirtualCameraComponent::Stage::Noise));
    // The body must come before the aim, which works out its direction from the position the body
    // has just set.
    if (body != nullptr) body->MutateCameraState(*this, state, dt);
    if (aim != nullptr) aim->MutateCameraState(*this, state, dt);
    // Written before the noise runs: next frame starts from this transform, so a shake stored here
    // would feed into the damping and add up.
    t.SetPositionAndRotation(state.position, state.rotation);
    if (noise != nullptr) noise->MutateCameraState(*this, state, dt);
    // State() gives the version with noise, which can differ from the transform.
    _state = state;
    _previousStateValid = true;
}

}  // namespace engine
