#pragma once
// The rich-text markup of text labels, read into styled runs:
//   <color=#rrggbb> <color=#rrggbbaa> <color=red> ... </color>
//   <b>bold</b>  <i>italic</i>  <size=30> or <size=150%> ... </size>
//   <sprite name="coin">  <sprite=2>  <sprite index=0 tint=1>  (an inline picture)
//   <link="id">text</link>  (a region the label can hit-test)
// A tag it does not know, or a malformed one, stays in the text as typed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::u32string text;          ///< For text runs.
    std::optional<Color> color;   ///< None: the label's colour.
    bool bold = false;
    bool italic = false;
    float sizeScale = 1.0f;       ///< Multiplies the label's size (from <size=n%>).
    std::optional<float> size;    ///< An absolute size (from <size=n>), wins over the scale.
    int link = -1;                ///< Index into the parsed links; -1 outside links.
    int spriteIndex = -1;         ///< For sprite runs: by index, or
    std::string spriteName;       ///< by name.
    bool spriteTint = false;      ///< The sprite takes the run's colour.
};

struct RichTextParse {
    std::vector<RichRun> runs;
    std::vector<std::string> linkIds;  ///< One per <link>, in order.
    std::u32string plainText;          ///< The text without tags (a sprite counts as one U+FFFC).
};

class RichText {
public:
    /// Reads `text`; with `rich` false the whole text is one plain run.
    [[nodiscard]] static RichTextParse Parse(std::string_view text, bool rich = true);
    /// A colour from "#rgb", "#rrggbb", "#rrggbbaa" or a name (red, green, blue, white,
    /// black, yellow, orange, purple, grey, gray, cyan, magenta); nothing when not one.
    [[nodiscard]] static std::optional<Color> ParseColor(std::string_view text);
    /// UTF-8 to code points; invalid bytes become U+FFFD.
    [[nodiscard]] static std::u32string Decode(std::string_view utf8);
    [[nodiscard]] static std::string Encode(std::u32string_view text);
};

}  // namespace engine
