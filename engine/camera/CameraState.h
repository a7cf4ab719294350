#pragma once
// What a virtual camera asks of the real one: a pose and a lens.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;       ///< vertical, degrees
    float orthographicSize = 5.0f;   ///< half the view height, units
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;
    bool orthographic = false;
    /// Width over height of the picture; the brain copies its camera's. [Usual: 16/9]
    float aspect = 16.0f / 9.0f;

    /// Half the view's height and width at `distance` in front of the camera.
    void HalfExtentsAt(float distance, float& halfHeight, float& halfWidth) const;
    /// Each number of `a` blended towards `b` by `t` (orthographic follows the nearer end).
    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);
};

struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    LensSettings lens;

    /// `a` blended towards `b` by `t`: positions in a line, rotations by slerp.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

/// The share of the way to cover this frame so that 1% is left after `dampTime` seconds;
/// 1 (no damping) for a time of 0 and for a negative frame time (a cut).
[[nodiscard]] float DampFraction(float dampTime, float deltaTime);

}  // namespace engine
