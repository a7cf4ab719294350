#pragma once
// Engine-internal: the enabled renderers, cameras and lights, and the lazily installed
// render pass. Components join in OnEnable and leave in OnDisable.

#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderRegistry {
public:
    static void Add(Renderer& renderer);
    static void Remove(Renderer& renderer);
    static void Add(Camera& camera);
    static void Remove(Camera& camera);
    static void Add(Light& light);
    static void Remove(Light& light);

    [[nodiscard]] static const std::vector<Renderer*>& renderers();
    /// Enabled cameras in the order they were enabled.
    [[nodiscard]] static const std::vector<Camera*>& cameras();
    [[nodiscard]] static const std::vector<Light*>& lights();

    /// Adds the render pass to the frame once (called by every render component and canvas).
    static void EnsurePass();
};

}  // namespace engine
