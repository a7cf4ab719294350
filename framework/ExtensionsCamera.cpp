// Extensions: screen rectangles of UI rectangles and visibility tests against a camera.

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Extensions.h"

using engine::Bounds;
using engine::Camera;
using engine::Vector3;

// Boxes the world corners axis by axis, so a rotated rectangle yields its enclosing upright box,
// and drops the depth at the end.
engine::Rect Extensions::GetScreenSpaceRect(const engine::RectTransform& rt, bool /*isZeroBottom*/) {
    const auto corners = rt.GetWorldCorners();
    Vector3 min = corners[0], max = corners[0];
    for (const Vector3& corner : corners) {
        min = Vector3::Min(min, corner);
        max = Vector3::Max(max, corner);
    }
    const engine::Canvas* canvas = rt.GetComponentInParent<engine::Canvas>();
    // Only a camera-space canvas with a camera set needs projection; on other canvases, or with no
    // canvas, the world corners serve as screen coordinates unchanged.
    if (canvas != nullptr && canvas->renderMode() == engine::RenderMode::ScreenSpaceCamera &&
        canvas->worldCamera() != nullptr) {
        min = canvas->worldCamera()->WorldToScreenPoint(min);
        max = canvas->worldCamera()->WorldToScreenPoint(max);
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// A positive normBorder shrinks the accepted area: 0.1 admits viewport x and y strictly between
// 0.1 and 0.9. The z test rejects points behind the camera.
bool Extensions::IsPointInFrustrum(const Camera& camera, const Vector3& point, float normBorder) {
    Vector3 v = camera.WorldToViewportPoint(point);
    return v.x > normBorder && v.x < 1.0f - normBorder && v.y > normBorder && v.y < 1.0f - normBorder && v.z > 0.0f;
}

// Here the margin widens the area instead: a normPadding of 0.1 admits x and y between -0.1 and
// 1.1.
bool Extensions::IsInView(const Camera& camera, const Vector3& worldPoint, float normPadding) {
    Vector3 v = camera.WorldToViewportPoint(worldPoint);
    return v.z > 0.0f && v.x > -normPadding && v.x < 1.0f + normPadding && v.y > -normPadding && v.y < 1.0f + normPadding;
}

bool Extensions::IsOnScreen(const Vector3& worldPos, const Camera* camera) {
    if (camera == nullptr) return false;
    Vector3 s = camera->WorldToScreenPoint(worldPos);
    return s.x >= 0.0f && s.x <= static_cast<float>(engine::Screen::width()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(engine::Screen::height());
}

// True means that no single plane has the whole box outside it, so a box near a frustum corner can
// pass without being visible.
bool Extensions::AreBoundsInView(const Camera& camera, const Bounds& bounds) {
    const Vector3 c = bounds.center(), e = bounds.extents();
    for (const engine::Plane& plane : camera.CalculateFrustumPlanes()) {
        // The corner furthest along the inward normal; when even it is outside, all are.
        const Vector3 n = plane.normal();
        float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (Vector3::Dot(n, c) + plane.distance() + reach < 0.0f) return false;
    }
    return true;
}

Bounds Extensions::WorldToScreenBounds(const Camera& camera, const Bounds& bounds) {
    // Growth starts from the projected centre with zero size, so the result holds projected points
    // only and not an unrelated origin.
    Bounds result(camera.WorldToScreenPoint(bounds.center()), Vector3::zero());
    ForEachCorner(bounds, [&](const Vector3& corner) { result.Encapsulate(camera.WorldToScreenPoint(corner)); });
    return result;
}
