#pragma once
// Textures: the shared base (size, filtering, wrapping), Texture2D with CPU pixels that are
// uploaded to the GPU lazily, and RenderTexture, a GPU surface cameras and blits draw into.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Asset.h"

namespace engine {

struct ImageData;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture : public Asset {
public:
    ~Texture() override;

    /// Size in pixels.
    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    [[nodiscard]] FilterMode filterMode() const { return _filter; }
    void filterMode(FilterMode mode) { _filter = mode; ++_version; }
    [[nodiscard]] TextureWrapMode wrapMode() const { return _wrap; }
    void wrapMode(TextureWrapMode mode) { _wrap = mode; ++_version; }
    /// Bumped whenever the GPU copy must be refreshed.
    [[nodiscard]] std::uint64_t version() const { return _version; }

protected:
    Texture() = default;
    int _width = 0;
    int _height = 0;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Repeat;
    std::uint64_t _version = 1;
};

/// Pixel layouts of 2D textures; CPU pixels are always 8-bit RGBA.
enum class TextureFormat { RGBA32 = 4 };

class Texture2D final : public Texture {
public:
    /// A texture of `width` x `height` transparent pixels. Sizes below 1 become 1.
    Texture2D(int width, int height);
    [[nodiscard]] static std::shared_ptr<Texture2D> Create(int width, int height, std::string_view name = "Texture2D");
    /// A texture from decoded pixels (rows from the top, as image files store them).
    [[nodiscard]] static std::shared_ptr<Texture2D> FromImage(const ImageData& image, std::string_view name = "Texture2D");
    /// Decodes PNG, JPEG, BMP, TGA or GIF bytes; null with a logged error naming `name` when
    /// the bytes are not an image.
    [[nodiscard]] static std::shared_ptr<Texture2D> FromBytes(std::span<const std::uint8_t> bytes, std::string_view name);

    [[nodiscard]] TextureFormat format() const { return TextureFormat::RGBA32; }

    /// Shared 4 x 4 textures of one colour.
    [[nodiscard]] static const std::shared_ptr<Texture2D>& whiteTexture();
    [[nodiscard]] static const std::shared_ptr<Texture2D>& blackTexture();

    /// Replaces the contents with decoded `bytes`, resizing; false (contents kept) when the
    /// bytes are not an image.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    /// Pixel at (x, y), (0, 0) the bottom-left corner; coordinates are clamped.
    [[nodiscard]] Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Every pixel, rows from the bottom.
    [[nodiscard]] const std::vector<Color32>& GetPixels32() const { return _pixels; }
    /// Replaces every pixel; the count must be width * height.
    bool SetPixels32(std::vector<Color32> pixels);
    /// Writes `pixels` (rows from the bottom) into the block at (x, y) of size w x h.
    void SetPixelBlock(int x, int y, int w, int h, std::span<const Color32> pixels);
    /// Resizes to `width` x `height` transparent pixels.
    void Reinitialize(int width, int height);
    /// Marks the CPU pixels for upload before the next draw.
    void Apply() { ++_version; }
    /// Copies the `source` rectangle of the active render target (the screen when none)
    /// into this texture at (destX, destY).
    void ReadPixels(const Rect& source, int destX, int destY);

private:
    std::vector<Color32> _pixels;
};

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2 };

class RenderTexture final : public Texture {
public:
    /// A render target of `width` x `height` pixels with a depth buffer of `depth` bits (0, 16, 24).
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;
    [[nodiscard]] static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24);

    [[nodiscard]] int depth() const { return _depth; }
    [[nodiscard]] RenderTextureFormat format() const { return _format; }
    /// Creates the GPU surface now (it is otherwise made on first use).
    bool Create();
    void Release();
    [[nodiscard]] bool IsCreated() const { return _created; }

    /// The target that GL clears and ReadPixels read; null for the screen.
    [[nodiscard]] static RenderTexture* active();
    static void active(RenderTexture* target);

    /// A pooled render target of that size, for image effects; give it back with ReleaseTemporary.
    [[nodiscard]] static RenderTexture* GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(RenderTexture* texture);

    /// The colour of the last clear (what a headless run shows of the target).
    [[nodiscard]] Color lastClearColor() const { return _lastClear; }
    void lastClearColor(const Color& color) { _lastClear = color; }

private:
    int _depth;
    RenderTextureFormat _format;
    bool _created = false;
    Color _lastClear = Color::clear();
};

}  // namespace engine
