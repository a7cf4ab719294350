/*
 * Holds the arithmetic for camera poses and lenses: view size at a distance, blending two states,
 * and the damping share per frame. The functions keep no state.
 */
#include "engine/camera/CameraState.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void LensSettings::HalfExtentsAt(float distance, float& halfHeight, float& halfWidth) const {
    // An orthographic view ignores distance. In perspective, 60 degrees at distance 10 gives 10 *
    // tan(30) = 5.77, and 10.26 wide at 16:9.
    halfHeight = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    halfWidth = halfHeight * aspect;
}

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings lens;
    lens.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
    lens.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
    lens.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
    lens.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
    lens.aspect = Mathf::Lerp(a.aspect, b.aspect, t);
    lens.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
    return lens;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState state;
    state.position = Vector3::Lerp(a.position, b.position, t);
    state.rotation = Quaternion::Slerp(a.rotation, b.rotation, t);
    state.lens = LensSettings::Lerp(a.lens, b.lens, t);
    return state;
}

float DampFraction(float dampTime, float deltaTime) {
    if (deltaTime < 0.0f || dampTime <= 0.0f) return 1.0f;
    constexpr float kLogResidual = -4.605170186f;  // ln(0.01)
    // Exponential decay makes the result independent of frame rate: with dampTime 1, a 0.5 s step
    // covers 0.9, and two such steps leave 0.1 * 0.1 = 0.01, the same as one 1 s step.
    return 1.0f - std::exp(kLogResidual * deltaTime / dampTime);
}

}  // namespace engine
