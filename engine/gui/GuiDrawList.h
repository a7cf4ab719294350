#pragma once
// The GUI's frame as plain data for a renderer: coloured quads in screen pixels (origin
// top-left), each solid, textured or cut from the font atlas, with a clip rectangle. Draw
// them in order with alpha blending; the atlas is one coverage byte per pixel, to upload
// again whenever its version changes.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture;

struct GuiQuad {
    enum class Source {
        Solid,    ///< The colour alone.
        Texture,  ///< `texture` times the colour; uv 0..1 with v = 0 at the image's bottom row.
        Atlas,    ///< The font atlas's coverage times the colour; uv 0..1 with v = 0 at the atlas's first row.
    };
    Source source = Source::Solid;
    /// Screen rectangle. [Units: px]
    Rect rect;
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    /// Not owned; for Source::Texture.
    const Texture* texture = nullptr;
    /// Pixels outside this screen rectangle are not drawn.
    Rect clip;
};

struct GuiAtlasImage {
    int width = 0, height = 0;
    /// Coverage, row by row from the first (top) row.
    std::vector<std::uint8_t> pixels;
    /// Changes whenever `pixels` change.
    std::uint64_t version = 0;
};

struct GuiDrawList {
    std::vector<GuiQuad> quads;
    int screenWidth = 0, screenHeight = 0;
};

}  // namespace engine
