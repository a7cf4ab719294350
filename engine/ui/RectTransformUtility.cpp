/*
 * Casts a ray through a screen point, finds where it meets the rectangle's plane and brings that
 * point into local space. The three screen-point queries build on each other, and an empty result
 * is passed up, so a miss counts as outside.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                                                const Camera* camera) {
    // Without a camera the ray starts at z -1000 and runs along +z, so the hit keeps the screen's
    // x and y when the rectangle is not tilted.
    const Ray ray = camera != nullptr ? camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f))
                                      : Ray(Vector3(screenPoint.x, screenPoint.y, -1000.0f), Vector3::forward());
    const Plane plane(rect.rotation() * Vector3::back(), rect.position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return std::nullopt;
    return ray.GetPoint(enter);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                                                const Camera* camera) {
    const std::optional<Vector3> world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    const Vector3 local = rect.InverseTransformPoint(*world);
    return Vector2(local.x, local.y);
}

// Testing in local space takes the rectangle's rotation and scale into account.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera) {
    const std::optional<Vector2> local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.rect().Contains(*local);
}

// Depth is dropped, so the result cannot tell whether the point lies in front of the camera.
Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera == nullptr) return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine
