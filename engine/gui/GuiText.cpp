/*
 * Turns a UTF-8 string into positioned runs of one colour, and maps between byte offsets and x for
 * a cursor. Layout works in passes: Parse decodes the text and gives each glyph a colour index,
 * Breaker spreads the glyphs over lines, and EmitLine turns each line into runs and records its
 * width. The glyphs index into the Parsed colours, so that object has to live until the last
 * EmitLine. Align then shifts a finished layout. The cursor functions count tags as plain
 * characters and never wrap.
 */
#include "engine/gui/GuiText.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/gui/GuiFont.h"

namespace engine {

namespace {
// One character of the text with the colour that rich text gave it (-1: the style's).
struct Glyph {
    char32_t c;
    int color;
};

// `colors` gains one entry per colour tag that could be read and never shrinks, so a glyph's index
// stays valid after its tag is closed.
struct Parsed {
    std::vector<Glyph> glyphs;
    std::vector<Color> colors;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the digits without the '#': FF8000 gives 255/255, 128/255 and 0/255, with alpha left at 1.
// The size check also guarantees that hex[i + 1] exists.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<Color> ParseColor(std::string_view value) {
    // A lone quote is both front and back; the size test keeps it out of substr, where size() - 2
    // would wrap round.
    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2) value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1));
    static const std::pair<std::string_view, Color> kNamed[] = {
        {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()}, {"green", {0, 0.5f, 0, 1}},
        {"lime", Color::green()}, {"blue", Color::blue()}, {"yellow", {1, 1, 0, 1}}, {"cyan", Color::cyan()},
        {"magenta", Color::magenta()}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
    };
    for (const auto& [name, color] : kNamed)
        if (name == value) return color;
    return std::nullopt;
}

// Applies the tag at the start of `rest` when it is one we know; returns its length or 0.
std::size_t ApplyTag(std::u32string_view rest, std::vector<int>& colorStack, Parsed& parsed) {
    const std::size_t close = rest.find(U'>');
    if (close == std::u32string_view::npos) return 0;
    std::string tag;
    for (char32_t c : rest.substr(1, close - 1)) {
        // The known tags are plain ASCII, so anything else is text, and the cast below loses
        // nothing.
        if (c > 0x7F) return 0;
        tag += static_cast<char>(c);
    }
    const std::size_t length = close + 1;
    // These tags have no effect on the layout: returning their length makes Parse skip them, and
    // nothing is stored.
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") return length;
    if (tag.rfind("size=", 0) == 0) return length;
    if (tag == "/color") {
        if (!colorStack.empty()) colorStack.pop_back();
        return length;
    }
    if (tag.rfind("color=", 0) == 0) {
        const auto color = ParseColor(std::string_view(tag).substr(6));
        // Returning 0 before anything is pushed leaves a tag with an unreadable colour in the text
        // as typed.
        if (!color) return 0;
        parsed.colors.push_back(*color);
        colorStack.push_back(static_cast<int>(parsed.colors.size()) - 1);
        return length;
    }
    return 0;
}

Parsed Parse(std::string_view text, bool richText) {
    Parsed parsed;
    const std::u32string chars = GuiText::Decode(text);
    std::vector<int> colorStack;
    for (std::size_t i = 0; i < chars.size();) {
        if (richText && chars[i] == U'<') {
            const std::size_t length = ApplyTag(std::u32string_view(chars).substr(i), colorStack, parsed);
            if (length > 0) {
                i += length;
                continue;
            }
        }
        // The innermost open tag wins: <color=red>a<color=blue>b</color>c gives a, b and c the
        // indices 0, 1 and 0.
        parsed.glyphs.push_back({chars[i], colorStack.empty() ? -1 : colorStack.back()});
        ++i;
    }
    return parsed;
}

// Fills `lines` glyph by glyph. `width` is the sum of the advances on the last line, so it has to
// be reset whenever a line is added.
struct Breaker {
    const GuiFont& font;
    int size;
    float wrapWidth;
    std::vector<std::vector<Glyph>> lines{1};
    float width = 0.0f;

    float Width(char32_t c) const { return c == U'\n' || c == U'\r' ? 0.0f : font.Advance(c, size); }

    void NewLine() {
        lines.emplace_back();
        width = 0.0f;
    }

    // Breaks after the line's last space; the word after it moves to a new line.
    bool BreakAtSpace() {
        auto& line = lines.back();
        auto space = std::find_if(line.rbegin(), line.rend(), [](const Glyph& g) { return g.c == U' '; });
        if (space == line.rend()) return false;
        const auto cut = space.base();  // one past the space
        std::vector<Glyph> carried(cut, line.end());
        // cut - 1 is the space itself, which is dropped from both lines.
        line.erase(cut - 1, line.end());
        // This may reallocate `lines` and leave `line` dangling, which is why the word was copied
        // out first.
        NewLine();
        for (const Glyph& g : carried) Add(g);
        return true;
    }

    void Add(const Glyph& g) {
        if (g.c == U'\n') {
            NewLine();
            return;
        }
        if (g.c == U'\r') return;
        const float advance = Width(g.c);
        // The 0.01 absorbs rounding in the summed advances. A space may overhang the edge instead
        // of wrapping, and an empty line takes any glyph, so one wider than wrapWidth still gets
        // placed.
        if (wrapWidth > 0 && !lines.back().empty() && width + advance > wrapWidth + 0.01f && g.c != U' ') {
            // With glyphs 10 px wide and wrapWidth 30, "a bcde" breaks at the space when c would
            // reach 40, then has no space left when e would, giving "a", "bcd" and "e".
            if (!BreakAtSpace()) NewLine();
            // The carried word can still leave too little room for a wide glyph, so the test is
            // repeated.
            if (wrapWidth > 0 && !lines.back().empty() && width + advance > wrapWidth + 0.01f) NewLine();
        }
        lines.back().push_back(g);
        width += advance;
    }
};

void EmitLine(const std::vector<Glyph>& line, int index, const Parsed& parsed, const GuiFont& font, int size,
              GuiTextLayout& layout) {
    float x = 0.0f;
    GuiTextRun run;
    auto flush = [&] {
        if (!run.text.empty()) layout.runs.push_back(run);
        run = GuiTextRun{};
    };
    int color = line.empty() ? -1 : line.front().color;
    for (const Glyph& g : line) {
        // Indices are compared, not colours, so two separate tags naming the same colour still
        // give two runs.
        if (g.color != color) {
            flush();
            color = g.color;
        }
        if (run.text.empty()) {
            run.position = {x, static_cast<float>(index) * layout.lineHeight};
            run.line = index;
            run.hasColor = color >= 0;
            if (color >= 0) run.color = parsed.colors[static_cast<std::size_t>(color)];
        }
        GuiText::AppendUtf8(run.text, g.c);
        const float advance = font.Advance(g.c, size);
        run.width += advance;
        x += advance;
    }
    flush();
    // Recorded for an empty line as well, so lineWidths can be indexed by line number.
    layout.lineWidths.push_back(x);
}
}  // namespace

GuiTextLayout GuiText::Layout(const GuiFont& font, int size, std::string_view text, float wrapWidth, bool richText) {
    const Parsed parsed = Parse(text, richText);
    Breaker breaker{font, size, wrapWidth};
    for (const Glyph& g : parsed.glyphs) breaker.Add(g);
    GuiTextLayout layout;
    layout.lineHeight = font.LineHeight(size);
    for (std::size_t i = 0; i < breaker.lines.size(); ++i)
        EmitLine(breaker.lines[i], static_cast<int>(i), parsed, font, size, layout);
    // Breaker starts with one line, so there is always an element to dereference, even for empty
    // text.
    const float widest = *std::max_element(layout.lineWidths.begin(), layout.lineWidths.end());
    layout.size = {std::ceil(widest), std::ceil(layout.lineHeight * static_cast<float>(layout.lineWidths.size()))};
    return layout;
}

// Expects positions fresh from Layout: the offsets are added, so a second call would shift the
// text again. Centring a 40 px line in a 100 px rectangle adds (100 - 40) * 0.5 = 30; a line wider
// than the rectangle gets a negative offset.
void GuiText::Align(GuiTextLayout& layout, const Rect& rect, TextAnchor anchor) {
    const float fx = HorizontalFraction(anchor), fy = VerticalFraction(anchor);
    const float top = rect.y + (rect.height - layout.size.y) * fy;
    for (auto& run : layout.runs) {
        const float lineWidth = layout.lineWidths[static_cast<std::size_t>(run.line)];
        run.position.x += rect.x + (rect.width - lineWidth) * fx;
        run.position.y += top;
    }
}

Vector2 GuiText::Measure(const GuiFont& font, int size, std::string_view text, float wrapWidth, bool richText) {
    return Layout(font, size, text, wrapWidth, richText).size;
}

// `index` counts bytes and should lie on a character boundary, since a cut sequence decodes to
// U+FFFD. An index past the end gives the width of the whole text.
float GuiText::CursorX(const GuiFont& font, int size, std::string_view text, std::size_t index) {
    float x = 0.0f;
    for (char32_t c : Decode(text.substr(0, std::min(index, text.size())))) x += font.Advance(c, size);
    return x;
}

std::size_t GuiText::IndexAtX(const GuiFont& font, int size, std::string_view text, float x) {
    float pen = 0.0f;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const float advance = CursorX(font, size, text.substr(i, length), length);
        // The middle of each character decides: with 10 px characters, x = 4 gives the first
        // position and x = 6 the one after the first character.
        if (x < pen + advance * 0.5f) return i;
        pen += advance;
        i += length;
    }
    return text.size();
}

std::size_t GuiText::SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

std::u32string GuiText::Decode(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        bool ok = lead < 0x80 || (length > 1 && i + length <= text.size());
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3 A9
        // gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next >> 6) == 0x2;
            point = (point << 6) | (next & 0x3F);
        }
        out.push_back(ok ? point : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a valid character right behind it
        // is still decoded.
        i += ok ? length : 1;
    }
    return out;
}

// The reverse of Decode, six bits per trailing byte: 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that
// is C3 A9.
void GuiText::AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace engine
