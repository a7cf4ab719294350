#pragma once
// Fonts by name, for Resources::Load<Font> and {"asset": name} in files: "DejaVuSans-Bold"
// or "Fonts/DejaVuSans-Bold" gives that TrueType file (see Font::Load); "" or "Fonts/"
// gives the default DejaVu font. A label picks the size with its own font size.

#include <string_view>

namespace engine {

class Font;

class FontLoader {
public:
    static constexpr std::string_view kFolder = "Fonts/";

    /// The font named by `path`; null with an error when no such font file can be read.
    [[nodiscard]] static Font* Load(std::string_view path);
};

}  // namespace engine
