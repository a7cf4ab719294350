#pragma once
// The render pass, run once a frame in the Render phase: base cameras by depth, each with
// its overlay stack and image effects, then the screen-space overlay canvases. Renderers
// that share a mesh and a material are drawn in one batched call.

#include <span>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;

/// The UI's part of the pass (the canvases), installed by the UI when a canvas appears.
class CanvasDrawer {
public:
    virtual ~CanvasDrawer() = default;
    /// Before any camera draws: lay out and rebuild what changed.
    virtual void PrepareCanvases() = 0;
    /// After `camera`'s scene: the world-space canvases it sees and its camera-space canvases.
    virtual void DrawForCamera(const Camera& camera, const DrawView& view) = 0;
    /// Last: the overlay canvases over the whole screen of `width` x `height` pixels.
    virtual void DrawOverlays(int width, int height) = 0;
};

class RenderPipeline {
public:
    /// Draws the frame through RenderDevice.
    static void RenderFrame();
    /// Adds the render pass to the frame's Render phase (render components do on first use;
    /// the window does so an empty scene still clears the screen).
    static void Install();
    /// Installs the UI's drawer; null removes it.
    static void SetCanvasDrawer(CanvasDrawer* drawer);
    /// The view and projection `camera` draws with.
    [[nodiscard]] static DrawView ViewOf(const Camera& camera);
};

}  // namespace engine
