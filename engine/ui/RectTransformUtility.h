#pragma once
// Conversions between screen points and UI rectangles. A null camera means a canvas drawn
// over the screen, where world units are screen pixels.

#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The world point on `rect`'s plane under `screenPoint`; nothing when the view ray runs
    /// parallel to the plane or the plane is behind the camera.
    [[nodiscard]] static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                                                   const Camera* camera);
    /// The same point in `rect`'s local space (x, y).
    [[nodiscard]] static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                                                   const Camera* camera);
    /// True when `screenPoint` falls inside `rect`.
    [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* camera);
    /// A world point to screen pixels through `camera` (x and y as they are without one).
    [[nodiscard]] static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
