/*
 * Keeps texture pixels in main memory and manages the render targets. Texture2D stores its rows
 * bottom first, with _pixels holding exactly width times height entries. Decoding, resizing and
 * replacing the whole array end with Apply, whereas SetPixel, SetPixelBlock and ReadPixels only
 * change the array and leave Apply to the caller. The active target and the pool of temporary
 * targets are shared state, cleared by the Statics reset.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Reflection.h"
#include "engine/net/ImageData.h"
#include "engine/render/RenderDevice.h"

namespace engine {

ISLE_REGISTER_TYPE(Texture, "engine.Texture") {}
ISLE_REGISTER_TYPE(Texture2D, "engine.Texture2D") { type.Base<Texture>(); }

// [SECTION] Texture --------------------------------------------------------------------

Texture::~Texture() { RenderDevice::ReleaseTexture(GetInstanceID()); }

// [SECTION] Texture2D ------------------------------------------------------------------

Texture2D::Texture2D(int w, int h) {
    name("Texture2D");
    Reinitialize(w, h);
}

std::shared_ptr<Texture2D> Texture2D::Create(int w, int h, std::string_view textureName) {
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->name(textureName);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const ImageData& image, std::string_view textureName) {
    auto texture = Create(image.width, image.height, textureName);
    // Four bytes are needed per pixel, so a 2x3 image needs 24. With fewer, the caller gets the
    // texture as Reinitialize left it, transparent black, and not null.
    if (image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return texture;
    const int w = texture->_width, h = texture->_height;
    for (int y = 0; y < h; ++y) {
        // The image has its top row first, so rows are read in reverse: at a height of 4, y = 0
        // takes source row 3.
        const std::uint8_t* row = image.rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;  // bottom row first
        for (int x = 0; x < w; ++x) {
            texture->_pixels[static_cast<std::size_t>(y) * w + x] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(std::span<const std::uint8_t> bytes, std::string_view textureName) {
    std::string error;
    std::optional<ImageData> image = DecodeImage(bytes, error);
    if (!image) {
        Log::Error("Texture2D: can't decode '" + std::string(textureName) + "': " + error);
        return nullptr;
    }
    return FromImage(*image, textureName);
}

namespace {
std::shared_ptr<Texture2D> Solid(const Color32& colour, const char* textureName) {
    auto texture = Texture2D::Create(4, 4, textureName);
    // The 16 must equal 4 x 4, because SetPixels32 refuses any other count.
    texture->SetPixels32(std::vector<Color32>(16, colour));
    return texture;
}
}  // namespace

// Shared, immutable by convention, alive for the whole process.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const auto* texture = new std::shared_ptr<Texture2D>(Solid({255, 255, 255, 255}, "White"));
    return *texture;
}

const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    static const auto* texture = new std::shared_ptr<Texture2D>(Solid({0, 0, 0, 255}, "Black"));
    return *texture;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // Decoding goes into a separate texture, so a failure leaves this one untouched. On success
    // only the contents move over: this object stays the same, and whoever holds it sees the new
    // image.
    std::shared_ptr<Texture2D> decoded = FromBytes(bytes, name());
    if (!decoded) return false;
    _width = decoded->_width;
    _height = decoded->_height;
    _pixels = std::move(decoded->_pixels);
    Apply();
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Coordinates outside read the nearest edge pixel: at width 4, x = 9 reads column 3. Both
    // sizes are at least 1, so the upper limit can't fall below 0.
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return Color(_pixels[static_cast<std::size_t>(y) * _width + x]);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Unlike reads, writes outside the texture are dropped and not moved to the edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = Color32(color);
}

bool Texture2D::SetPixels32(std::vector<Color32> pixels) {
    // The size has to match exactly, or the index y * width + x used elsewhere would no longer fit
    // the array.
    if (pixels.size() != _pixels.size()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels given for a " +
                   std::to_string(_width) + "x" + std::to_string(_height) + " texture '" + name() + "'");
        return false;
    }
    _pixels = std::move(pixels);
    Apply();
    return true;
}

void Texture2D::SetPixelBlock(int x, int y, int w, int h, std::span<const Color32> pixels) {
    // Negative sizes count as zero here, and the loops below then do nothing.
    if (pixels.size() < static_cast<std::size_t>(std::max(0, w) * std::max(0, h))) return;
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const int px = x + col, py = y + row;
            // Clipped pixels still count in the source index, so the rest of the block keeps its
            // place: with x = -1, block column 1 lands in texture column 0.
            if (px < 0 || py < 0 || px >= _width || py >= _height) continue;
            _pixels[static_cast<std::size_t>(py) * _width + px] = pixels[static_cast<std::size_t>(row) * w + col];
        }
    }
}

void Texture2D::Reinitialize(int w, int h) {
    // Raising sizes to at least 1 keeps the pixel array from being empty, which GetPixel depends
    // on.
    _width = std::max(1, w);
    _height = std::max(1, h);
    _pixels.assign(static_cast<std::size_t>(_width) * _height, Color32(0, 0, 0, 0));
    Apply();
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    // The casts drop fractions, so 10.9 becomes 10.
    const PixelRect rect{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                         static_cast<int>(source.height)};
    std::vector<std::uint8_t> rgba;
    // Reads from whichever target is active at the time of the call. A failed read leaves the
    // pixels as they were.
    if (!RenderDevice::ReadPixels(RenderTexture::active(), rect, rgba)) return;
    std::vector<Color32> block(rgba.size() / 4);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = Color32(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    SetPixelBlock(destX, destY, rect.width, rect.height, block);
}

// [SECTION] RenderTexture --------------------------------------------------------------

namespace {
struct TargetState {
    RenderTexture* active = nullptr;
    // Entry i of inUse belongs to entry i of pool, so both must grow and be cleared together.
    std::vector<std::shared_ptr<RenderTexture>> pool;
    std::vector<bool> inUse;
};

TargetState& Targets() {
    static auto* state = new TargetState();
    return *state;
}

// Clearing the pool drops its ownership of the temporary targets, so raw pointers from
// GetTemporary must not be kept across a reset.
const bool s_registered = Statics::Register([] {
    Targets().active = nullptr;
    Targets().pool.clear();
    Targets().inUse.clear();
});
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, RenderTextureFormat textureFormat)
    : _depth(depthBits), _format(textureFormat) {
    name("RenderTexture");
    _width = std::max(1, w);
    _height = std::max(1, h);
    _wrap = TextureWrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    // Otherwise active() would go on returning a pointer to a destroyed target.
    if (Targets().active == this) Targets().active = nullptr;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int w, int h, int depthBits) {
    return std::make_shared<RenderTexture>(w, h, depthBits);
}

bool RenderTexture::Create() {
    _created = true;
    // Rises on each call, even if the target was already created.
    ++_version;
    return true;
}

// Gives up the device's texture for this id but keeps the object with its size and format, so
// Create() can follow later.
void RenderTexture::Release() {
    _created = false;
    RenderDevice::ReleaseTexture(GetInstanceID());
}

RenderTexture* RenderTexture::active() { return Targets().active; }
void RenderTexture::active(RenderTexture* target) { Targets().active = target; }

// Hands out a free pooled target whose size and depth match exactly, or adds a new one. Nothing
// here clears a reused target, so don't count on its contents. The pool keeps ownership: return
// the pointer with ReleaseTemporary and never delete it.
RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits) {
    TargetState& s = Targets();
    for (std::size_t i = 0; i < s.pool.size(); ++i) {
        const RenderTexture& t = *s.pool[i];
        if (!s.inUse[i] && t.width() == w && t.height() == h && t.depth() == depthBits) {
            s.inUse[i] = true;
            return s.pool[i].get();
        }
    }
    s.pool.push_back(std::make_shared<RenderTexture>(w, h, depthBits));
    // The pool has already grown, so numbering starts at "TempBuffer 1".
    s.pool.back()->name("TempBuffer " + std::to_string(s.pool.size()));
    s.inUse.push_back(true);
    return s.pool.back().get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    TargetState& s = Targets();
    for (std::size_t i = 0; i < s.pool.size(); ++i) {
        // Only marks the entry as free for the next matching request; the target stays allocated.
        // Null or a target from outside the pool matches nothing and is ignored.
        if (s.pool[i].get() == texture) s.inUse[i] = false;
    }
}

}  // namespace engine
