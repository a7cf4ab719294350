/*
 * Packs glyph bitmaps into one image and remembers where each went. Get looks a glyph up by font
 * file, size and character; on a miss it rasterises it, reserves a place on the current shelf and
 * copies the pixels in. Changed pixels raise the image's version, which tells a renderer to upload
 * again.
 */
#include "engine/gui/GuiFontAtlas.h"

#include <algorithm>

#include "engine/gui/GuiFont.h"

namespace engine {

namespace {
constexpr int kGap = 1;  // keeps neighbours from bleeding into each other when filtered
}

GuiFontAtlas::GuiFontAtlas(int size) {
    _image.width = _image.height = std::max(64, size);
    Clear();
}

// Ends the life of entries returned by Get, and their uvs no longer match the image.
void GuiFontAtlas::Clear() {
    _image.pixels.assign(static_cast<std::size_t>(_image.width) * static_cast<std::size_t>(_image.height), 0);
    ++_image.version;
    _entries.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    _overflowed = false;
}

bool GuiFontAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + kGap > _image.width || height + kGap > _image.height) return false;
    // Starts a new shelf below the tallest glyph of this one. In a 64 px atlas, glyphs 10 px wide
    // take 11 each, so five fit and the sixth wraps.
    if (_shelfX + width + kGap > _image.width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kGap > _image.height) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kGap;
    _shelfHeight = std::max(_shelfHeight, height + kGap);
    return true;
}

const GuiFontAtlas::Entry& GuiFontAtlas::Get(const GuiFont& font, int size, char32_t codePoint) {
    const auto key = std::make_tuple(font.face(), size, codePoint);
    auto it = _entries.find(key);
    if (it != _entries.end()) return it->second;
    const GuiFont::Glyph glyph = font.Rasterize(codePoint, size);
    Entry entry;
    entry.width = glyph.width;
    entry.height = glyph.height;
    entry.offsetX = glyph.offsetX;
    entry.offsetY = glyph.offsetY;
    int x = 0, y = 0;
    if (!glyph.pixels.empty()) {
        if (Reserve(glyph.width, glyph.height, x, y)) {
            for (int row = 0; row < glyph.height; ++row)
                std::copy_n(glyph.pixels.begin() + row * glyph.width, glyph.width,
                            _image.pixels.begin() + (y + row) * _image.width + x);
            ++_image.version;
            const float w = static_cast<float>(_image.width), h = static_cast<float>(_image.height);
            entry.uv = {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(glyph.width) / w,
                        static_cast<float>(glyph.height) / h};
            entry.placed = true;
        } else {
            // The unplaced entry is stored as well, so this glyph isn't tried again until Clear.
            _overflowed = true;
        }
    }
    return _entries.emplace(key, entry).first->second;
}

}  // namespace engine
