#pragma once
// Screen-to-world helpers for cameras.

#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace TavikEngine {

class CameraUtils {
public:
    /// Where the camera's ray through the viewport point `viewPos` ((0, 0) bottom-left to
    /// (1, 1) top-right) meets `worldPlane` in front of the ray's origin. False with a zero
    /// `worldPos` without a camera, or for a ray parallel to or pointing away from the plane.
    static bool ViewToWorldPositionOnPlane(const engine::Camera* camera, const engine::Vector2& viewPos,
                                           const engine::Plane& worldPlane, engine::Vector3& worldPos);
};

}  // namespace TavikEngine
