#pragma once
// Puts the GUI on screen: GuiGLRenderer draws a GuiDrawList through the render device over
// what the frame drew (cameras and canvases), and GuiGLBackend is the GUI backend the window
// installs, a draw-list backend whose every frame is drawn at once, so OnGUI shows after the
// canvases. Headless runs keep the null or recording backends and never make one.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/DrawListGuiBackend.h"
#include "engine/gui/GuiDrawList.h"

namespace engine {

class Material;
class Mesh;
class Texture2D;

class GuiGLRenderer {
public:
    GuiGLRenderer();
    ~GuiGLRenderer();
    GuiGLRenderer(const GuiGLRenderer&) = delete;
    GuiGLRenderer& operator=(const GuiGLRenderer&) = delete;

    /// Draws `list` in order over the screen with alpha blending, its quads cut to their clip
    /// rectangles, glyphs from `atlas` (uploaded again when its version changes). Quads that
    /// share a texture in a row are drawn in one call.
    void Draw(const GuiDrawList& list, const GuiAtlasImage& atlas);
    /// Draw calls made by the last Draw.
    [[nodiscard]] int drawCalls() const { return _drawCalls; }

private:
    struct Batch;
    void UploadAtlas(const GuiAtlasImage& atlas);
    void Flush(Batch& batch, int screenWidth, int screenHeight);

    /// The atlas's coverage as white with alpha, plus one opaque white row past its last,
    /// which solid quads sample so they batch with the text.
    std::shared_ptr<Texture2D> _atlas;
    std::uint64_t _atlasVersion = 0;
    int _atlasRows = 0;
    /// Reused from frame to frame, one per draw call.
    std::vector<std::shared_ptr<Mesh>> _meshes;
    std::vector<std::shared_ptr<Material>> _materials;
    int _drawCalls = 0;
};

class GuiGLBackend final : public DrawListGuiBackend {
public:
    /// Builds the frame's draw list and draws it.
    void Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) override;

private:
    GuiGLRenderer _renderer;
};

}  // namespace engine
