#pragma once
// Text layout for the immediate-mode GUI: lines broken at newlines and, when wrapping, at
// spaces (words wider than the line break anywhere), rich-text colour tags, alignment and
// the cursor maths of text fields. Units are GUI pixels, y down.

#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class GuiFont;

/// A piece of one line drawn in one colour.
struct GuiTextRun {
    /// UTF-8, tags removed.
    std::string text;
    /// Top-left of the run's line box. [Units: px]
    Vector2 position;
    float width = 0.0f;
    int line = 0;
    /// True when a colour tag sets `color`; otherwise the style's colour applies.
    bool hasColor = false;
    Color color;
};

struct GuiTextLayout {
    std::vector<GuiTextRun> runs;
    std::vector<float> lineWidths;
    float lineHeight = 0.0f;
    /// Widest line by line count times the line height; an empty text is one empty line.
    Vector2 size;
};

class GuiText {
public:
    /// Lays `text` out from (0, 0), lines left-aligned. `wrapWidth` <= 0 breaks only at
    /// newlines. With `richText`, <color=#RRGGBB[AA]> / <color=name> colour the text and
    /// <b>, <i>, <size=n> are taken out; unknown tags stay as text.
    static GuiTextLayout Layout(const GuiFont& font, int size, std::string_view text, float wrapWidth, bool richText);
    /// Moves every line into `rect` as `anchor` says (lines may overflow the rectangle).
    static void Align(GuiTextLayout& layout, const Rect& rect, TextAnchor anchor);
    /// Width and height `text` needs, as Layout gives them.
    static Vector2 Measure(const GuiFont& font, int size, std::string_view text, float wrapWidth, bool richText);

    /// X of the cursor before byte `index` of a single line of plain `text`. [Units: px]
    static float CursorX(const GuiFont& font, int size, std::string_view text, std::size_t index);
    /// Byte index of the cursor position nearest to `x` on a single line of plain `text`.
    static std::size_t IndexAtX(const GuiFont& font, int size, std::string_view text, float x);

    /// Decodes UTF-8; broken sequences become U+FFFD.
    static std::u32string Decode(std::string_view text);
    static void AppendUtf8(std::string& out, char32_t codePoint);
    /// Byte length of the UTF-8 sequence that starts with `lead` (1 for broken bytes).
    static std::size_t SequenceLength(unsigned char lead);
};

}  // namespace engine
