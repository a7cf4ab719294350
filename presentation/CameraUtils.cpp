/*
 * Casts a ray through a viewport point and walks along it by the hit distance.
 */
#include "presentation/CameraUtils.h"

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"

namespace TavikEngine {

bool CameraUtils::ViewToWorldPositionOnPlane(const engine::Camera* camera, const engine::Vector2& viewPos,
                                             const engine::Plane& worldPlane, engine::Vector3& worldPos) {
    // Written before the tests, so each false return leaves zero.
    worldPos = engine::Vector3::zero();
    if (camera == nullptr) return false;
    const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(viewPos.x, viewPos.y, 0.0f));
    float enter = 0.0f;
    if (!worldPlane.Raycast(ray, enter) || enter <= 0.0f) return false;
    // From height 10 straight down to a plane at height 0, enter is 10 and the point lands at
    // height 0.
    worldPos = ray.origin() + ray.direction() * enter;
    return true;
}

}  // namespace TavikEngine
