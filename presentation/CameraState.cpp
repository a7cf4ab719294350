/*
 * Carries pose and lens between a camera and a plain value, and mixes two such values under one
 * weight. A mix touches no camera until CopyTo is called.
 */
#include "presentation/CameraState.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace TavikEngine {

CameraState::CameraState(const engine::Camera& sourceCamera) { CopyFrom(sourceCamera); }

void CameraState::CopyFrom(const engine::Camera& sourceCamera) {
    const engine::Transform& t = sourceCamera.transform();
    _position = t.position();
    _rotation = t.rotation();
    _nearClip = sourceCamera.nearClipPlane();
    _farClip = sourceCamera.farClipPlane();
    _fieldOfView = sourceCamera.fieldOfView();
}

void CameraState::CopyTo(engine::Camera& targetCamera) const {
    engine::Transform& t = targetCamera.transform();
    t.position(_position);
    t.rotation(_rotation);
    targetCamera.nearClipPlane(_nearClip);
    targetCamera.farClipPlane(_farClip);
    targetCamera.fieldOfView(_fieldOfView);
}

// Each field is computed from its own counterparts before it is written, so either argument may be
// this very state.
void CameraState::Lerp(const CameraState& startState, const CameraState& endState, float t) {
    const float c = engine::Mathf::Clamp01(t);
    _position = startState._position + (endState._position - startState._position) * c;
    // Slerp turns at an even rate and keeps the rotation at unit length, which a plain mix of the
    // components would not.
    _rotation = engine::Quaternion::Slerp(startState._rotation, endState._rotation, c);
    _nearClip = startState._nearClip + (endState._nearClip - startState._nearClip) * c;
    _farClip = startState._farClip + (endState._farClip - startState._farClip) * c;
    // From 60 to 40 degrees at c = 0.25 this gives 60 - 20 * 0.25 = 55.
    _fieldOfView = startState._fieldOfView + (endState._fieldOfView - startState._fieldOfView) * c;
}

}  // namespace TavikEngine
