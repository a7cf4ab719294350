#pragma once
// Engine-internal: the canvases' part of the render pass. It keeps the enabled canvases,
// lays out and rebuilds only canvases whose contents changed, keeps their geometry in
// batches (graphics that share a material, texture and clip draw in one call), draws them
// for cameras and over the screen, and lists graphics in draw order for raycasts.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
struct CanvasCache;

class CanvasSystem {
public:
    static void Add(Canvas& canvas);
    static void Remove(Canvas& canvas);
    [[nodiscard]] static const std::vector<Canvas*>& canvases();
    /// What the system keeps for `canvas` (its geometry and the objects below it).
    [[nodiscard]] static CanvasCache& CacheOf(Canvas& canvas);
    /// Lets go of every canvas's cache (the engine's reset between runs).
    static void DropCaches();

    /// Scales, places, lays out and rebuilds every root canvas that needs it.
    static void Prepare();
    /// Times canvases were rebuilt since start-up (benches and tests watch it).
    [[nodiscard]] static int rebuildCount();

    /// One graphic as raycasts see it.
    struct RaycastEntry {
        Graphic* graphic = nullptr;
        Canvas* rootCanvas = nullptr;
        int sortingOrder = 0;
        int drawIndex = 0;                        ///< Draw order across the canvases (larger draws later).
        bool blocksRaycasts = true;               ///< False below a canvas group that lets rays through.
        std::vector<RectTransform*> clippers;     ///< Masks the point must also fall inside.
    };
    /// Every active, enabled graphic of enabled root canvases that rays can hit (a raycast
    /// target not below a group that lets rays through), in draw order per canvas. The list
    /// is the system's own and holds until the next call.
    [[nodiscard]] static const std::vector<RaycastEntry>& RaycastTargets();
};

}  // namespace engine
