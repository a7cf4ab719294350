#pragma once
// Glyph bitmaps of the GUI's fonts packed into one coverage image, in shelves. When the image
// is full it starts again empty (with a new version), so a frame never uses stale places.

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/gui/GuiDrawList.h"

namespace engine {

class GuiFont;

class GuiFontAtlas {
public:
    /// One glyph: where it is in the atlas and how it sits on the pen.
    struct Entry {
        Rect uv;
        int width = 0, height = 0, offsetX = 0, offsetY = 0;
        bool placed = false;
    };

    /// An atlas of `size` x `size` pixels. [Usual: 1024]
    explicit GuiFontAtlas(int size = 1024);

    /// The glyph for `codePoint` of `font` at `size`, rasterised on first use. `placed` is
    /// false for blanks and when it did not fit (see overflowed()).
    const Entry& Get(const GuiFont& font, int size, char32_t codePoint);
    /// True once a glyph did not fit since the last Clear.
    [[nodiscard]] bool overflowed() const { return _overflowed; }
    /// Empties the atlas.
    void Clear();
    [[nodiscard]] const GuiAtlasImage& image() const { return _image; }

private:
    bool Reserve(int width, int height, int& x, int& y);

    GuiAtlasImage _image;
    std::map<std::tuple<const void*, int, char32_t>, Entry> _entries;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    bool _overflowed = false;
};

}  // namespace engine
