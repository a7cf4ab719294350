/*
 * Reads TrueType files through stb_truetype and draws glyphs on demand into one 1024 by 1024 atlas
 * per font. Load looks for a name in a process-wide cache, then in the override folder, then in
 * the system folder, and hands the bytes to FromBytes. GetGlyph finds or draws a glyph, and Pack
 * gives it a place on horizontal shelves. When the atlas is full, ResetAtlas empties it and raises
 * two counters, so geometry holding old texture coordinates must be rebuilt.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

// stb_truetype stays private to this file (static functions), so no other user of it can clash.
#define STB_TRUETYPE_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

ISLE_REGISTER_TYPE(Font, "engine.Font") {}

namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;

// The map is allocated once and never deleted, so cached fonts are not destroyed during static
// teardown at exit. std::less<> lets find take a string_view without building a string.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<Font>, std::less<>>();
    return *cache;
}

std::uint64_t& AnyGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Strips one style suffix, so "DejaVuSans-BoldOblique" gives "DejaVuSans". A name that is nothing
// but a suffix, such as "-Bold", is kept whole, so the family does not become empty that way.
std::string FamilyOf(std::string_view name) {
    for (const char* suffix : {"-BoldOblique", "-BoldItalic", "-Bold", "-Oblique", "-Italic"}) {
        const std::string_view s(suffix);
        if (name.size() > s.size() && name.substr(name.size() - s.size()) == s) return std::string(name.substr(0, name.size() - s.size()));
    }
    return std::string(name);
}
}  // namespace

struct Font::Impl {
    // stb's font info points into these bytes instead of copying them, so they must stay unchanged
    // for as long as info is used.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    // The next free x on the current shelf, that shelf's bottom row, and the height of its tallest
    // glyph so far.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;

    [[nodiscard]] float Scale(int pixelSize) const { return stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize)); }
};

// The bytes move into _impl before stb sees them, so the pointer it keeps is to their final home.
// Empty input skips stb and leaves the font invalid. The atlas must exist before ResetAtlas runs,
// and that call also raises the shared counter for each new font.
Font::Font(std::vector<std::uint8_t> bytes, std::string_view fontName) : _impl(std::make_unique<Impl>()), _family(FamilyOf(fontName)) {
    name(fontName);
    _impl->bytes = std::move(bytes);
    const unsigned char* data = _impl->bytes.data();
    const int offset = _impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    _valid = offset >= 0 && stbtt_InitFont(&_impl->info, data, offset) != 0;
    if (_valid) stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
    _atlas = Texture2D::Create(kAtlasSize, kAtlasSize, std::string(fontName) + " Atlas");
    _atlas->filterMode(FilterMode::Bilinear);
    _atlas->wrapMode(TextureWrapMode::Clamp);
    ResetAtlas();
}

Font::~Font() = default;

std::string Font::overrideFolder() { return Application::dataPath() + "/fonts"; }

std::shared_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string_view fontName) {
    auto font = std::make_shared<Font>(std::move(bytes), fontName);
    if (!font->valid()) {
        Log::Error("Font: '" + std::string(fontName) + "' is not a TrueType font");
        return nullptr;
    }
    return font;
}

// An empty file counts as missing. A failure is not cached, so the next call reads the disk and
// logs again. A non-empty override file that fails to parse gives null without trying the system
// folder.
std::shared_ptr<Font> Font::Load(std::string_view fontName) {
    auto& cache = Cache();
    if (auto it = cache.find(fontName); it != cache.end()) return it->second;
    const std::string file = std::string(fontName) + ".ttf";
    std::vector<std::uint8_t> bytes = ReadFile(std::filesystem::path(overrideFolder()) / file);
    if (bytes.empty()) bytes = ReadFile(std::filesystem::path(kSystemFolder) / file);
    if (bytes.empty()) {
        Log::Error("Font: no font file '" + file + "' in " + overrideFolder() + " or " + kSystemFolder);
        return nullptr;
    }
    auto font = FromBytes(std::move(bytes), fontName);
    if (font) cache.emplace(std::string(fontName), font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // A failed load leaves the pointer null, so a later call tries again.
    static auto* font = new std::shared_ptr<Font>();
    if (!*font) *font = Load("DejaVuSans");
    return *font;
}

std::shared_ptr<Font> Font::Variant(bool bold, bool italic) {
    if (!bold && !italic) return SharedFrom(this);
    const char* suffix = bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique";
    const std::string variant = _family + suffix;
    if (variant == name()) return SharedFrom(this);
    auto& cache = Cache();
    if (auto it = cache.find(variant); it != cache.end()) return it->second;
    const std::string file = variant + ".ttf";
    // Looking for the file first keeps a family without this style from logging an error through
    // Load each time it is asked for.
    const bool exists = std::filesystem::exists(std::filesystem::path(overrideFolder()) / file) ||
                        std::filesystem::exists(std::filesystem::path(kSystemFolder) / file);
    auto font = exists ? Load(variant) : nullptr;
    return font ? font : SharedFrom(this);
}

// Clearing the map ends every Glyph reference handed out earlier, so callers must not keep one
// across a later GetGlyph. Empty texels are white with zero alpha, so bilinear filtering at a
// glyph's edge blends coverage without darkening the colour.
void Font::ResetAtlas() {
    _impl->glyphs.clear();
    _impl->shelfX = kPadding;
    _impl->shelfY = kPadding;
    _impl->shelfHeight = 0;
    _atlas->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0)));
    // A solid texel at (0, 0) lets underlines and boxes draw from the same atlas.
    _atlas->SetPixel(0, 0, Color::white());
    _atlas->Apply();
    ++_generation;
    ++AnyGeneration();
}

std::uint64_t Font::anyAtlasGeneration() { return AnyGeneration(); }

// Fills shelves left to right. In an empty atlas a 20 by 30 glyph lands at (1, 1) and moves shelfX
// to 22; the next shelf then starts at y = 1 + 30 + 1 = 32. Starting at 1 also keeps the solid
// texel at (0, 0) free. On false, x and y are untouched.
bool Font::Pack(int w, int h, int& x, int& y) {
    Impl& im = *_impl;
    if (im.shelfX + w + kPadding > kAtlasSize) {
        im.shelfX = kPadding;
        im.shelfY += im.shelfHeight + kPadding;
        im.shelfHeight = 0;
    }
    if (im.shelfY + h + kPadding > kAtlasSize || w + 2 * kPadding > kAtlasSize) return false;
    x = im.shelfX;
    y = im.shelfY;
    im.shelfX += w + kPadding;
    im.shelfHeight = std::max(im.shelfHeight, h);
    return true;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    static const Glyph kNone;
    if (!_valid) return kNone;
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The clamp to 512 keeps the size within the low 16 bits, so keys cannot collide: 'A' (65) at
    // size 16 gives 65 * 65536 + 16 = 4259856.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    Impl& im = *_impl;
    if (auto it = im.glyphs.find(key); it != im.glyphs.end()) return it->second;

    const float scale = im.Scale(pixelSize);
    const int index = stbtt_FindGlyphIndex(&im.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&im.info, index, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is in pixels with y growing downwards from the baseline. With y0 = -12 and y1 = 3
    // the bitmap is 15 rows high, and its quad runs from -3 to 12 in y-up terms.
    stbtt_GetGlyphBitmapBox(&im.info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph glyph;
    glyph.advance = static_cast<float>(advance) * scale;
    const int w = x1 - x0, h = y1 - y0;
    int ax = 0, ay = 0;
    // Glyphs with an empty box, such as a space, take no atlas room and keep just their advance.
    if (w > 0 && h > 0) {
        if (!Pack(w, h, ax, ay)) {
            ResetAtlas();  // full: start again; texts see the new generation and rebuild
            // Failing in an empty atlas means the glyph is too large for it. It is cached without
            // a bitmap, so later lookups neither draw nor reset again.
            if (!Pack(w, h, ax, ay)) return im.glyphs.emplace(key, glyph).first->second;
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&im.info, bitmap.data(), w, h, w, scale, scale, index);
        // The bitmap's rows run top-down; the atlas's rows run bottom-up from (ax, ay).
        std::vector<Color32> block(bitmap.size());
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                block[static_cast<std::size_t>(row) * w + col] = Color32(255, 255, 255, bitmap[static_cast<std::size_t>(h - 1 - row) * w + col]);
            }
        }
        _atlas->SetPixelBlock(ax, ay, w, h, block);
        _atlas->Apply();
        glyph.hasBitmap = true;
        // stb's y runs down: the box's top is -y0 above the baseline.
        glyph.quad = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h)};
        const float inv = 1.0f / kAtlasSize;
        glyph.uv = {ax * inv, ay * inv, w * inv, h * inv};
    }
    return im.glyphs.emplace(key, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) const {
    if (!_valid) return 0.0f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&_impl->info, static_cast<int>(left), static_cast<int>(right))) *
           _impl->Scale(pixelSize);
}

// stb's scale makes ascent plus depth equal the pixel size. With ascent 1900 and descent -500 in
// font units, size 24 scales by 0.01, giving 19 above and 5 below the baseline.
float Font::Ascent(int pixelSize) const { return _valid ? static_cast<float>(_impl->ascent) * _impl->Scale(pixelSize) : 0.0f; }
float Font::Descent(int pixelSize) const { return _valid ? static_cast<float>(-_impl->descent) * _impl->Scale(pixelSize) : 0.0f; }

// The stored descent is normally negative, so subtracting it adds the depth. An invalid font falls
// back to the pixel size, so lines still advance.
float Font::LineHeight(int pixelSize) const {
    if (!_valid) return static_cast<float>(pixelSize);
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * _impl->Scale(pixelSize);
}

// Index 0 is the font's missing-glyph shape, which GetGlyph would still draw.
bool Font::HasGlyph(char32_t codepoint) const { return _valid && stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint)) != 0; }

}  // namespace engine
