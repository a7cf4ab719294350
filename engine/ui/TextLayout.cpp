/*
 * Turns marked-up text into positioned, textured quads. Parsed runs become a flat list of items
 * with advances, item indices are broken into lines, each line is measured, and the lines are
 * placed from the top down, so y falls as the text proceeds. Lines hold indices into the item
 * list, so once they exist items may be appended but not removed or reordered. Measurements are in
 * canvas units: glyphs are fetched at a whole pixel size and scaled back by their item's own
 * factor. The helpers rely on LayOutText having returned early when there is no font.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAsset.h"

namespace engine {

namespace {

struct Item {
    bool isSprite = false;
    char32_t cp = 0;
    std::shared_ptr<Font> font;
    int pixels = 1;
    float scale = 1.0f;  // canvas units per glyph pixel
    Color color;
    int link = -1;
    std::shared_ptr<Sprite> sprite;
    float spriteWidth = 0.0f, spriteHeight = 0.0f;
    float advance = 0.0f;
    [[nodiscard]] bool space() const { return !isSprite && (cp == U' ' || cp == U'\t'); }
    [[nodiscard]] bool newline() const { return !isSprite && cp == U'\n'; }
};

// The run's alpha multiplies the label's instead of replacing it, so fading the label fades
// coloured spans too: 0.5 in a label at 0.5 draws at 0.25.
Color RunColor(const RichRun& run, const Color& base) {
    if (!run.color) return base;
    Color c = *run.color;
    c.a *= base.a;
    return c;
}

std::vector<Item> Items(const TextLayoutInput& in, const RichTextParse& parse) {
    std::vector<Item> items;
    const bool baseBold = (in.fontStyle & FontStyleBold) != 0, baseItalic = (in.fontStyle & FontStyleItalic) != 0;
    for (const RichRun& run : parse.runs) {
        const float size = std::max(0.01f, run.size.value_or(in.fontSize) * run.sizeScale);
        // Glyphs come in whole pixel sizes, and the scale makes up for the rounding. Size 24 at a
        // pixel scale of 1.3 is 31.2, so 31 pixels, and 24 / 31 = 0.774 units per pixel brings the
        // glyph back to 24. Beyond 512 pixels the same factor enlarges the glyph.
        const int pixels = std::clamp(static_cast<int>(std::lround(size * in.pixelScale)), 1, 512);
        Item base;
        base.pixels = pixels;
        base.scale = size / static_cast<float>(pixels);
        base.color = RunColor(run, in.color);
        base.link = run.link;
        // Styles combine by OR: markup can add bold or italic to the label's style but can't
        // switch it off.
        base.font = in.font->Variant(baseBold || run.bold, baseItalic || run.italic);
        if (run.kind == RichRun::Kind::Sprite) {
            std::shared_ptr<Sprite> sprite;
            if (in.sprites) sprite = run.spriteName.empty() ? in.sprites->Find(run.spriteIndex) : in.sprites->Find(run.spriteName);
            // The height test also protects the division that derives the width below.
            if (!sprite || sprite->rect().height <= 0.0f) continue;  // an unknown sprite shows nothing
            Item item = base;
            item.isSprite = true;
            item.sprite = sprite;
            // A sprite stands as tall as the font's ascent and keeps its proportions: with an
            // ascent of 20, a 64 by 32 sprite takes 40 by 20.
            item.spriteHeight = base.font->Ascent(pixels) * base.scale;
            item.spriteWidth = item.spriteHeight * sprite->rect().width / sprite->rect().height;
            item.advance = item.spriteWidth;
            // Without tinting, the sprite ignores the run's colour and alpha and takes just the
            // label's alpha.
            if (!run.spriteTint) item.color = Color(1, 1, 1, in.color.a);
            items.push_back(item);
            continue;
        }
        for (char32_t c : run.text) {
            // Dropping carriage returns makes a CR LF pair count as one line break.
            if (c == U'\r') continue;
            Item item = base;
            item.cp = c;
            // A newline keeps an advance of zero. A tab is measured as four spaces.
            if (!item.newline()) item.advance = base.font->GetGlyph(c == U'\t' ? U' ' : c, pixels).advance * base.scale * (c == U'\t' ? 4.0f : 1.0f);
            items.push_back(item);
        }
    }
    // Kerning between neighbours of one font and size.
    for (std::size_t i = 1; i < items.size(); ++i) {
        Item& a = items[i - 1];
        const Item& b = items[i];
        if (a.isSprite || b.isSprite || a.font != b.font || a.pixels != b.pixels) continue;
        // Kerning goes into the left item's advance, so it shifts what follows and is included in
        // the widths used for wrapping and alignment.
        a.advance += a.font->Kerning(a.cp, b.cp, a.pixels) * a.scale;
    }
    return items;
}

using Line = std::vector<std::size_t>;

// The result has at least one line, even for empty text, and "a\n" gives two, the second empty.
// Newline items belong to no line. Without wrapping, the width is not used.
std::vector<Line> BreakLines(const std::vector<Item>& items, bool wrap, float width) {
    std::vector<Line> lines(1);
    float used = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.newline()) {
            lines.emplace_back();
            used = 0.0f;
            continue;
        }
        Line& line = lines.back();
        // Spaces never cause a break; they hang past the edge. The non-empty test lets an item
        // wider than the rectangle have a line of its own, and the 0.01 absorbs rounding when text
        // exactly fits.
        if (wrap && !item.space() && !line.empty() && used + item.advance > width + 0.01f) {
            // Break after the last space of the line; a word longer than the line breaks anywhere.
            auto space = std::find_if(line.rbegin(), line.rend(), [&](std::size_t k) { return items[k].space(); });
            Line next;
            if (space != line.rend()) {
                // With "ab cd" on the line, the space is at position 2 and the cut at 3: "cd"
                // moves down, "ab" stays and the space is dropped. The copy must precede the
                // erase, which invalidates the cut.
                const auto cut = space.base();  // first item after the space
                next.assign(cut, line.end());
                line.erase(cut - 1, line.end());
            }
            // This may reallocate the lines and leave `line` dangling, so the code below goes
            // through lines.back() again.
            lines.push_back(std::move(next));
            used = 0.0f;
            for (std::size_t k : lines.back()) used += items[k].advance;
        }
        lines.back().push_back(i);
        used += item.advance;
    }
    return lines;
}

float LineWidth(const std::vector<Item>& items, const Line& line) {
    std::size_t end = line.size();
    while (end > 0 && items[line[end - 1]].space()) --end;  // trailing spaces don't push alignment
    float width = 0.0f;
    for (std::size_t k = 0; k < end; ++k) width += items[line[k]].advance;
    return width;
}

struct Metrics {
    float ascent = 0.0f, descent = 0.0f, height = 0.0f;
};

Metrics LineMetrics(const std::vector<Item>& items, const Line& line, const TextLayoutInput& in) {
    Metrics m;
    // A blank line has no items to measure, so it takes its height from the label's own font and
    // size.
    if (line.empty()) {
        const int px = std::clamp(static_cast<int>(std::lround(in.fontSize * in.pixelScale)), 1, 512);
        const float k = in.fontSize / static_cast<float>(px);
        return {in.font->Ascent(px) * k, in.font->Descent(px) * k, in.font->LineHeight(px) * k};
    }
    for (std::size_t k : line) {
        const Item& it = items[k];
        // The three maxima are independent: in a line of mixed sizes, each may come from a
        // different item.
        m.ascent = std::max(m.ascent, it.font->Ascent(it.pixels) * it.scale);
        m.descent = std::max(m.descent, it.font->Descent(it.pixels) * it.scale);
        m.height = std::max(m.height, it.font->LineHeight(it.pixels) * it.scale);
    }
    return m;
}

void AddEllipsis(std::vector<Item>& items, Line& line, float width) {
    if (line.empty()) return;
    // The dots inherit the font, size, colour and link of the line's last item. This has to be a
    // copy, since the pushes below can reallocate the list.
    Item dots = items[line.back()];
    dots.isSprite = false;
    dots.sprite.reset();
    dots.cp = dots.font->HasGlyph(U'\u2026') ? U'\u2026' : U'.';
    dots.advance = dots.font->GetGlyph(dots.cp, dots.pixels).advance * dots.scale;
    const int copies = dots.cp == U'.' ? 3 : 1;
    while (!line.empty() && LineWidth(items, line) + dots.advance * copies > width) line.pop_back();
    // The dots are added even if making room for them emptied the line.
    for (int i = 0; i < copies; ++i) {
        items.push_back(dots);
        line.push_back(items.size() - 1);
    }
}

void AddLinkRect(TextLayoutResult& out, int link, const Rect& r) {
    if (link < 0 || static_cast<std::size_t>(link) >= out.links.size()) return;
    std::vector<Rect>& rects = out.links[static_cast<std::size_t>(link)].rects;
    if (!rects.empty()) {
        Rect& last = rects.back();
        // Neighbouring characters of a link merge into one box when their edges meet within half a
        // unit at the same height. A link that wraps gets a separate box on the next line, because
        // y differs.
        if (std::abs(last.xMax() - r.xMin()) < 0.5f && std::abs(last.y - r.y) < 0.5f) {
            last = Rect::MinMaxRect(last.xMin(), std::min(last.yMin(), r.yMin()), r.xMax(), std::max(last.yMax(), r.yMax()));
            return;
        }
    }
    rects.push_back(r);
}

void Place(const std::vector<Item>& items, const Line& line, float x, float baseline, const Metrics& m, TextLayoutResult& out) {
    for (std::size_t k : line) {
        const Item& it = items[k];
        if (it.link >= 0) {
            // The box spans the whole line's ascent and descent, not the character's own, so boxes
            // on one line share the y that merging compares.
            AddLinkRect(out, it.link, {x, baseline - m.descent, it.advance, m.ascent + m.descent});
            out.links[static_cast<std::size_t>(it.link)].text += RichText::Encode(std::u32string(1, it.isSprite ? U'\uFFFC' : it.cp));
        }
        if (it.isSprite) {
            // Sprites sit a tenth of their height below the baseline.
            out.quads.push_back({{x, baseline - it.spriteHeight * 0.1f, it.spriteWidth, it.spriteHeight}, it.sprite->uvRect(), it.color,
                                 it.sprite->texture(), it.link});
        } else if (!it.space()) {
            const Font::Glyph& g = it.font->GetGlyph(it.cp, it.pixels);
            if (g.hasBitmap) {
                const Rect q(x + g.quad.x * it.scale, baseline + g.quad.y * it.scale, g.quad.width * it.scale, g.quad.height * it.scale);
                out.quads.push_back({q, g.uv, it.color, it.font->atlas(), it.link});
            }
        }
        x += it.advance;
    }
}

}  // namespace

TextLayoutResult LayOutText(const TextLayoutInput& in) {
    TextLayoutResult out;
    if (!in.font) return out;
    const RichTextParse parse = RichText::Parse(in.text, in.rich);
    out.plainText = parse.plainText;
    for (const std::string& id : parse.linkIds) out.links.push_back({id, {}, {}});
    std::vector<Item> items = Items(in, parse);

    // Unwrapped, the text breaks just at newlines, which gives its natural width.
    for (const Line& line : BreakLines(items, false, 0.0f)) out.preferredWidth = std::max(out.preferredWidth, LineWidth(items, line));
    std::vector<Line> lines = BreakLines(items, in.wrap, in.rect.width);
    std::vector<Metrics> metrics;
    float total = 0.0f;
    for (const Line& line : lines) {
        metrics.push_back(LineMetrics(items, line, in));
        total += metrics.back().height;
    }
    // Spacing goes between lines, so three lines of 30 with a spacing of 5 total 100. The total
    // covers lines that truncation drops later.
    total += in.lineSpacing * static_cast<float>(lines.size() > 0 ? lines.size() - 1 : 0);
    out.preferredHeight = total;

    // The alignment values form a grid of three columns by three rows: Right is 5, so column 2 and
    // row 1.
    const int column = static_cast<int>(in.alignment) % 3, row = static_cast<int>(in.alignment) / 3;
    float top = in.rect.yMax();
    if (row == 1) top = in.rect.center().y + total * 0.5f;
    if (row == 2) top = in.rect.yMin() + total;

    // Lines that end below the rectangle go when truncating.
    std::size_t shown = lines.size();
    if (in.overflow != TextOverflow::Overflow) {
        float cursor = top;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // With the top at 100, the bottom at 50 and lines of 30, the first ends at 70 and
            // stays; the second would end at 40, below 49.5, so one line is shown.
            if (cursor - metrics[i].height < in.rect.yMin() - 0.5f) {
                shown = i;
                break;
            }
            cursor -= metrics[i].height + in.lineSpacing;
        }
        // This must come before placement, which measures the line again to align it. If even the
        // first line doesn't fit, there is nothing to attach dots to.
        if (in.overflow == TextOverflow::Ellipsis && shown < lines.size() && shown > 0) AddEllipsis(items, lines[shown - 1], in.rect.width);
    }

    float cursor = top;
    Vector2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    for (std::size_t i = 0; i < shown; ++i) {
        const float width = LineWidth(items, lines[i]);
        float x = in.rect.xMin();
        if (column == 1) x = in.rect.center().x - width * 0.5f;
        if (column == 2) x = in.rect.xMax() - width;
        const float baseline = cursor - metrics[i].ascent;
        Place(items, lines[i], x, baseline, metrics[i], out);
        lo = Vector2::Min(lo, {x, cursor - metrics[i].height});
        hi = Vector2::Max(hi, {x + width, cursor});
        cursor -= metrics[i].height + in.lineSpacing;
    }
    out.lineCount = static_cast<int>(shown);
    // With no line shown, lo and hi still hold their huge starting values, so an empty box at the
    // centre is returned instead.
    out.bounds = shown > 0 ? Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y) : Rect(in.rect.center(), Vector2::zero());
    for (const Item& it : items) {
        // Each font is listed once, with its atlas generation at the same index in the parallel
        // list.
        if (std::find(out.fonts.begin(), out.fonts.end(), it.font) == out.fonts.end()) {
            out.fonts.push_back(it.font);
            out.fontGenerations.push_back(it.font->atlasGeneration());
        }
    }
    return out;
}

}  // namespace engine
