#pragma once
// Engine-internal: UI objects report changes here so only canvases whose contents changed
// are laid out and rebuilt before they draw.

namespace engine {

class Canvas;
class Transform;

class UIChanges {
public:
    /// A rectangle moved, resized or turned: the canvas above it rebuilds its geometry.
    static void RectChanged(Transform& transform);
    /// A graphic's look changed: the same, for the canvas above `transform`.
    static void GraphicChanged(Transform& transform);
    /// The root canvas above `transform` (itself included); null when there is none.
    [[nodiscard]] static Canvas* RootCanvasOf(const Transform& transform);
    /// The nearest canvas at or above `transform`; null when there is none.
    [[nodiscard]] static Canvas* CanvasOf(const Transform& transform);
};

}  // namespace engine
