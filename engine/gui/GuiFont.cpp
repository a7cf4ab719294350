/*
 * Finds, reads and measures TrueType fonts through stb_truetype and turns single characters into
 * coverage bitmaps. The factory functions get a parsed file from a cache keyed by path and wrap it
 * in a light GuiFont with a name and a default size. The measuring methods take their own pixel
 * size and scale the file's font units by it, so one file serves many sizes. A file marked invalid
 * makes them return fixed proportions instead.
 */
#include "engine/gui/GuiFont.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

// A private copy of the rasteriser: static functions, so it never clashes with another
// module that compiles stb_truetype for itself.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// `info` keeps a pointer into `data`, so the bytes must stay unchanged and live as long as it
// does; a copied File would still point into the first one's bytes.
struct GuiFont::File {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool valid = false;
    float ascent = 0, descent = 0, lineGap = 0;  // font units
    float unitsPerEm = 1;
};

namespace {
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

std::shared_ptr<const GuiFont::File> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto file = std::make_shared<GuiFont::File>();
    file->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(file->data.data(), 0);
    // A negative offset means the bytes are no known font. Returning null here keeps half-read
    // files out of the cache.
    if (offset < 0 || !stbtt_InitFont(&file->info, file->data.data(), offset)) return nullptr;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&file->info, &ascent, &descent, &gap);
    file->ascent = static_cast<float>(ascent);
    file->descent = static_cast<float>(descent);
    file->lineGap = static_cast<float>(gap);
    // The call gives the scale that makes one em 1 pixel high, so its inverse is the em size in
    // font units: 1/2048 gives 2048.
    file->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&file->info, 1.0f);
    file->valid = true;
    return file;
}

// Files are read once per run; fonts of one file share it.
std::shared_ptr<const GuiFont::File> CachedFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const GuiFont::File>> files;
    // Held during the read too, so two threads asking for the same path don't both load it.
    std::lock_guard lock(mutex);
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    auto file = ReadFile(path);
    // Failures aren't stored, so a later call tries the disk again.
    if (file) files[path] = file;
    return file;
}

std::string FindFontFile(const std::string& fileName) {
    const std::filesystem::path packaged = std::filesystem::path(Application::dataPath()) / "fonts" / fileName;
    std::error_code error;
    // With the error code, a failed lookup counts as not found instead of throwing. The system
    // path is returned unchecked; a missing file shows up when it is read.
    if (std::filesystem::exists(packaged, error)) return packaged.string();
    return std::string(kSystemFontFolder) + fileName;
}

// One shared invalid File, so fallback fonts also share one face().
std::shared_ptr<const GuiFont::File> FallbackFile() {
    static const auto fallback = std::make_shared<const GuiFont::File>();
    return fallback;
}

// Pixels per font unit, with `size` as the height of the em: 16 px over 2048 units is 1/128, so an
// advance of 1024 units becomes 8 px.
float Scale(const GuiFont::File& file, int size) { return static_cast<float>(size) / file.unitsPerEm; }
}  // namespace

GuiFont::GuiFont(std::string name, int size, std::shared_ptr<const File> file)
    : _name(std::move(name)), _size(size > 0 ? size : kDefaultSize), _file(std::move(file)) {}

std::shared_ptr<GuiFont> GuiFont::Default() {
    static const std::shared_ptr<GuiFont> font = CreateDynamicFontFromOSFont("DejaVu Sans", kDefaultSize);
    return font;
}

// The search for "Mono" is case-sensitive. Unlike Load, this never returns null: without a file it
// logs and uses the fallback.
std::shared_ptr<GuiFont> GuiFont::CreateDynamicFontFromOSFont(std::string_view name, int size) {
    const bool mono = name.find("Mono") != std::string_view::npos;
    const std::string path = FindFontFile(mono ? "DejaVuSansMono.ttf" : "DejaVuSans.ttf");
    auto file = CachedFile(path);
    if (!file) {
        Log::Error(std::string(LOG_TAG) + "CreateDynamicFontFromOSFont: No font file for " + std::string(name) + " at " + path);
        file = FallbackFile();
    }
    // The constructor is private, so make_shared can't reach it.
    return std::shared_ptr<GuiFont>(new GuiFont(std::string(name), size, std::move(file)));
}

std::shared_ptr<GuiFont> GuiFont::Load(const std::string& path, int size) {
    auto file = CachedFile(path);
    if (!file) {
        Log::Error(std::string(LOG_TAG) + "Load: Cannot read font " + path);
        return nullptr;
    }
    return std::shared_ptr<GuiFont>(new GuiFont(std::filesystem::path(path).stem().string(), size, std::move(file)));
}

bool GuiFont::isFallback() const { return !_file->valid; }

// The advance alone, without kerning. The fallback gives half the size for each character, 7 px at
// size 14.
float GuiFont::Advance(char32_t codePoint, int size) const {
    if (!_file->valid) return 0.5f * static_cast<float>(size);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_file->info, static_cast<int>(codePoint), &advance, &bearing);
    return static_cast<float>(advance) * Scale(*_file, size);
}

float GuiFont::LineHeight(int size) const {
    if (!_file->valid) return 1.2f * static_cast<float>(size);
    // TrueType descent is normally negative, so subtracting it adds the depth below the baseline:
    // 1900 + 480 units at 1/128 is about 18.6 px.
    return (_file->ascent - _file->descent + _file->lineGap) * Scale(*_file, size);
}

float GuiFont::Ascent(int size) const {
    if (!_file->valid) return 0.9f * static_cast<float>(size);
    return _file->ascent * Scale(*_file, size);
}

GuiFont::Glyph GuiFont::Rasterize(char32_t codePoint, int size) const {
    Glyph glyph;
    if (!_file->valid) return glyph;
    const float scale = Scale(*_file, size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y pointing down, so y0 is negative for the part above
    // the baseline.
    stbtt_GetCodepointBitmapBox(&_file->info, static_cast<int>(codePoint), scale, scale, &x0, &y0, &x1, &y1);
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    glyph.offsetX = x0;
    glyph.offsetY = y0;
    // Blanks such as the space end here, as a fresh Glyph with no leftover offsets.
    if (glyph.width <= 0 || glyph.height <= 0) return Glyph{};
    glyph.pixels.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
    // The stride equals the width, so rows are packed without padding, as GuiFontAtlas::Get
    // expects when it copies them.
    stbtt_MakeCodepointBitmap(&_file->info, glyph.pixels.data(), glyph.width, glyph.height, glyph.width, scale, scale,
                              static_cast<int>(codePoint));
    return glyph;
}

}  // namespace engine
