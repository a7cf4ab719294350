#pragma once
// A TrueType font for the immediate-mode GUI: metrics for measuring and glyph bitmaps for the
// draw list's atlas. Fonts load from assets/fonts/ first, then the system's DejaVu folder.
// Without any font file a fallback with fixed metrics keeps measuring and layout working.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GuiFont {
public:
    static constexpr const char* LOG_TAG = "[GuiFont] ";
    /// Size used when a style asks for 0. [Units: px]
    static constexpr int kDefaultSize = 14;

    /// A glyph's coverage bitmap (one byte per pixel) and where it sits relative to the pen.
    struct Glyph {
        int width = 0, height = 0;
        /// Offset of the bitmap's top-left from the pen on the baseline. [Units: px]
        int offsetX = 0, offsetY = 0;
        std::vector<std::uint8_t> pixels;
    };

    /// DejaVu Sans at kDefaultSize; shared.
    static std::shared_ptr<GuiFont> Default();
    /// The system font called `name` at `size`: names with "Mono" get DejaVu Sans Mono, others
    /// DejaVu Sans, since those are the fonts every install carries.
    static std::shared_ptr<GuiFont> CreateDynamicFontFromOSFont(std::string_view name, int size);
    /// The font in the file `path`; null and an error when it cannot be read.
    static std::shared_ptr<GuiFont> Load(const std::string& path, int size);

    [[nodiscard]] const std::string& name() const { return _name; }
    /// Size the font was made at; styles with font size 0 use it. [Units: px]
    [[nodiscard]] int fontSize() const { return _size; }
    /// True when no font file was found and fixed metrics stand in.
    [[nodiscard]] bool isFallback() const;

    /// Horizontal advance of `codePoint` at `size`. [Units: px]
    [[nodiscard]] float Advance(char32_t codePoint, int size) const;
    /// Distance between baselines at `size`. [Units: px]
    [[nodiscard]] float LineHeight(int size) const;
    /// Height above the baseline at `size`. [Units: px]
    [[nodiscard]] float Ascent(int size) const;
    /// Coverage bitmap of `codePoint` at `size` (empty for blanks and in the fallback).
    [[nodiscard]] Glyph Rasterize(char32_t codePoint, int size) const;
    /// Identifies the font file, so atlases share glyphs between fonts of one file.
    [[nodiscard]] const void* face() const { return _file.get(); }

    struct File;

private:
    GuiFont(std::string name, int size, std::shared_ptr<const File> file);

    std::string _name;
    int _size;
    std::shared_ptr<const File> _file;
};

}  // namespace engine
