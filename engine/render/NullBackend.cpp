/*
 * Models each target as a single flat colour. Clear and Blit store it in the render texture, or in
 * _screenClear when the target is null, and ReadPixels fills its output with it.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/Texture.h"

namespace engine {

void NullBackend::BeginFrame(int width, int height) { _viewport = {0, 0, width, height}; }

void NullBackend::Clear(bool color, bool /*depth*/, const Color& value) {
    if (!color) return;
    if (_target != nullptr) {
        _target->lastClearColor(value);
    } else {
        _screenClear = value;
    }
}

void NullBackend::Blit(Texture* source, RenderTexture* destination, Material& /*material*/) {
    // Without pixels a blit carries the source's flat colour over.
    auto* from = dynamic_cast<RenderTexture*>(source);
    // An ordinary texture has no recorded clear colour and counts as white, as does a null source.
    const Color colour = from != nullptr ? from->lastClearColor() : Color::white();
    if (destination != nullptr) {
        destination->lastClearColor(colour);
    } else {
        _screenClear = colour;
    }
}

bool NullBackend::ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) {
    const Color32 c(source != nullptr ? source->lastClearColor() : _screenClear);
    // Negative sizes become 0 and give an empty result; a 5 by 2 rectangle gives 40 bytes.
    rgba.resize(static_cast<std::size_t>(std::max(0, rect.width) * std::max(0, rect.height)) * 4);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    return true;
}

}  // namespace engine
