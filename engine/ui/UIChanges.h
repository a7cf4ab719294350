#pragma once
// Engine-internal: UI objects report changes here so only canvases whose contents changed
// are laid out and rebuilt before they draw.

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class SceneObject;
class Transform;
struct CanvasChainMemo;

class UIChanges {
public:
    /// A rectangle resized or moved inside its canvas: the canvas above it rebuilds its geometry.
    static void RectChanged(Transform& transform);
    /// A transform's own position, rotation or scale changed. The same as RectChanged, except
    /// for the root canvas's own transform: its canvas keeps its geometry in its own space.
    static void PoseChanged(Transform& transform);
    /// A graphic's look changed: the same, for the canvas above `transform`.
    static void GraphicChanged(Transform& transform);
    /// The root canvas above `transform` (itself included); null when there is none.
    [[nodiscard]] static Canvas* RootCanvasOf(const Transform& transform);
    /// The nearest canvas at or above `transform`; null when there is none.
    [[nodiscard]] static Canvas* CanvasOf(const Transform& transform);

    /// The enabled canvases at and above one object.
    struct CanvasChain {
        Canvas* nearest = nullptr;       ///< Nearest, the object's own included.
        Canvas* nearestAbove = nullptr;  ///< Nearest above the object.
        Canvas* topmost = nullptr;       ///< Topmost, the object's own included.
    };
    /// The canvases at and above the canvas's object, looked up through the canvas's memo.
    [[nodiscard]] static CanvasChain ChainOf(const Canvas& canvas);
    /// The canvases at and above the rectangle's object, looked up through the rectangle's memo.
    [[nodiscard]] static CanvasChain ChainOf(const RectTransform& rect);

private:
    friend class Canvas;
    static CanvasChain ChainOf(const SceneObject& object, CanvasChainMemo& memo);
    static CanvasChain Found(const CanvasChainMemo& memo);
    /// Changes whenever a canvas is made, destroyed, enabled or disabled.
    static std::uint64_t s_canvasGeneration;
};

/// Which objects lie above one object and which canvas each holds, as last looked up. The
/// canvas components are looked up again only when an object on the way up is another one
/// or its components changed; whether each canvas is enabled is read every time.
struct CanvasChainMemo {
    struct Link {
        const SceneObject* object = nullptr;
        int instanceId = 0;                ///< Tells a new object at a freed address apart.
        std::uint32_t componentsVersion = 0;
        Canvas* canvas = nullptr;          ///< The object's first canvas; null when it has none.
    };
    std::vector<Link> links;  ///< The object first, then each ancestor up to the scene root.
    std::vector<std::uint32_t> canvasLinks;  ///< The links that hold a canvas, nearest first.

    // A canvas's own memo also notes what held when its links were last checked, so the
    // several passes of a frame over every canvas need not walk up the hierarchy each time.
    // Re-parenting the object or any ancestor changes the transform's world pose version
    // (an up-to-date transform has up-to-date ancestors, so the invalidation reaches it),
    // and every canvas made, destroyed, enabled or disabled changes the canvas generation.
    const Transform* checkedTransform = nullptr;
    std::uint32_t checkedPose = 0;
    std::uint32_t checkedComponents = 0;  ///< The object's own components version.
    std::uint64_t checkedCanvases = 0;
};

}  // namespace engine
