#pragma once
// A TrueType font: glyph metrics at any pixel size, and a shared atlas texture that glyphs
// are drawn into the first time a size of them is asked for. Fonts are read at run time
// from assets/fonts/ when a file of that name is there, else from the system's DejaVu fonts.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Asset.h"

namespace engine {

class Texture2D;

class Font final : public Asset {
public:
    /// One glyph at one pixel size. Quad offsets are pixels from the pen on the baseline, y up.
    struct Glyph {
        float advance = 0.0f;
        Rect quad;   ///< Where the bitmap goes relative to the pen.
        Rect uv;     ///< Where it is in the atlas (0..1).
        bool hasBitmap = false;
    };

    /// "DejaVuSans"; never null unless no font file can be read at all (then an error is logged).
    [[nodiscard]] static std::shared_ptr<Font> Default();
    /// The font file `name` + ".ttf" (e.g. "DejaVuSans-Bold"); cached. Null with an error when
    /// neither folder has it or it is not a font.
    [[nodiscard]] static std::shared_ptr<Font> Load(std::string_view name);
    /// A font from the bytes of a TrueType file; null with an error naming `name` when invalid.
    [[nodiscard]] static std::shared_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string_view name);
    /// Folder checked before the system fonts. [Usual: Application::dataPath() + "/fonts"]
    [[nodiscard]] static std::string overrideFolder();
    /// The system's DejaVu folder.
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

    ~Font() override;

    /// The variant of this font's family for bold and italic ("-Bold", "-Oblique",
    /// "-BoldOblique"); this font when there is no such file.
    [[nodiscard]] std::shared_ptr<Font> Variant(bool bold, bool italic);

    /// The glyph of `codepoint` at `pixelSize`, drawn into the atlas on first use; a missing
    /// glyph gives the font's replacement glyph.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    /// Extra advance between two glyphs at `pixelSize` (usually negative or 0).
    [[nodiscard]] float Kerning(char32_t left, char32_t right, int pixelSize) const;
    /// Height above the baseline of the tallest glyphs, at `pixelSize`.
    [[nodiscard]] float Ascent(int pixelSize) const;
    /// Depth below the baseline (positive), at `pixelSize`.
    [[nodiscard]] float Descent(int pixelSize) const;
    /// Baseline to baseline distance, at `pixelSize`.
    [[nodiscard]] float LineHeight(int pixelSize) const;
    [[nodiscard]] bool HasGlyph(char32_t codepoint) const;

    /// The atlas all glyphs of this font are drawn in.
    [[nodiscard]] const std::shared_ptr<Texture2D>& atlas() const { return _atlas; }
    /// Bumped when the atlas filled up and was started again: every text must rebuild.
    [[nodiscard]] std::uint64_t atlasGeneration() const { return _generation; }
    /// Bumped whenever any font's atlas starts again.
    [[nodiscard]] static std::uint64_t anyAtlasGeneration();

    Font(std::vector<std::uint8_t> bytes, std::string_view name);
    [[nodiscard]] bool valid() const { return _valid; }

private:
    struct Impl;
    void ResetAtlas();
    bool Pack(int w, int h, int& x, int& y);

    std::unique_ptr<Impl> _impl;
    std::shared_ptr<Texture2D> _atlas;
    std::uint64_t _generation = 1;
    bool _valid = false;
    std::string _family;  // file name without a style suffix
};

}  // namespace engine
