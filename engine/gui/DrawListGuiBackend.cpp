/*
 * Turns a frame's GUI commands into a flat list of coloured quads. Submit stores the screen size
 * and runs Build, which sends texture commands straight to AddQuad and styled ones through
 * AddStyle. AddStyle emits background, then image, then text and cursor, and that order is the
 * order in the list. Every quad passes through AddQuad, which drops the invisible ones. The glyph
 * atlas outlives the frame, so glyphs placed earlier can be reused until an overflow clears it.
 */
#include "engine/gui/DrawListGuiBackend.h"

#include <cmath>

#include "engine/gui/GuiFont.h"
#include "engine/gui/GuiText.h"

namespace engine {

namespace {
// Shrinks the rectangle by the offset, measured in unscaled units. With left 4, horizontal() 10
// and scale 2, a rectangle at x 10 of width 100 becomes x 18, width 80. An offset larger than the
// rectangle gives a negative size.
Rect Scaled(const RectOffset& offset, const Rect& rect, float scale) {
    return {rect.x + static_cast<float>(offset.left) * scale, rect.y + static_cast<float>(offset.top) * scale,
            rect.width - static_cast<float>(offset.horizontal()) * scale, rect.height - static_cast<float>(offset.vertical()) * scale};
}
}  // namespace

void DrawListGuiBackend::Submit(const std::vector<GuiDrawCommand>& commands, int screenWidth, int screenHeight) {
    _list.screenWidth = screenWidth;
    _list.screenHeight = screenHeight;
    Build(commands);
    // A full atlas starts again empty; one rebuild then finds every glyph of this frame.
    if (_atlas.overflowed()) {
        _atlas.Clear();
        Build(commands);
    }
}

void DrawListGuiBackend::Build(const std::vector<GuiDrawCommand>& commands) {
    // Submit may build twice in one frame; without this, the first attempt's quads would stay with
    // positions in an atlas that has since been cleared.
    _list.quads.clear();
    for (const GuiDrawCommand& command : commands) {
        if (command.kind == GuiDrawCommand::Kind::Texture) {
            GuiQuad quad;
            quad.source = GuiQuad::Source::Texture;
            quad.rect = command.rect;
            quad.uv = command.uv;
            quad.texture = command.texture;
            quad.color = command.color;
            AddQuad(quad, command.clip);
        } else {
            AddStyle(command);
        }
    }
}

void DrawListGuiBackend::AddQuad(GuiQuad quad, const Rect& clip) {
    // A quad partly outside the clip keeps its full rectangle and carries the clip along; only one
    // that misses it entirely is dropped.
    if (quad.color.a <= 0.0f || quad.rect.width <= 0 || quad.rect.height <= 0 || !quad.rect.Overlaps(clip)) return;
    quad.clip = clip;
    _list.quads.push_back(quad);
}

void DrawListGuiBackend::AddStyle(const GuiDrawCommand& command) {
    const GUIStyleState& state = command.style.StateFor(command.isHover, command.isActive, command.on, command.hasKeyboardFocus);
    GuiQuad background;
    background.rect = command.rect;
    const Color tint = command.color * command.backgroundColor;
    // A background texture wins over the fill colour. The fill quad keeps the default source and
    // multiplies its own colour into the tint.
    if (state.background) {
        background.source = GuiQuad::Source::Texture;
        background.texture = state.background;
        background.color = tint;
        AddQuad(background, command.clip);
    } else if (state.fill.a > 0) {
        background.color = state.fill * tint;
        AddQuad(background, command.clip);
    }
    if (command.content.image) {
        GuiQuad image;
        image.source = GuiQuad::Source::Texture;
        image.texture = command.content.image;
        image.rect = Scaled(command.style.padding, command.rect, command.scale);
        image.color = command.color * command.contentColor;
        AddQuad(image, command.clip);
    }
    // An index of 0 or more draws the cursor even when the text is empty, so an empty field can
    // still show it.
    if (!command.content.text.empty() || command.cursorIndex >= 0) AddText(command, state);
}

void DrawListGuiBackend::AddText(const GuiDrawCommand& command, const GUIStyleState& state) {
    const GUIStyle& style = command.style;
    const GuiFont& font = style.font ? *style.font : *GuiFont::Default();
    // A positive style size overrides the font's own. Size 13 at scale 1.5 is 19.5 and rounds to
    // 20; the lower limit of 1 covers very small scales.
    const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(style.fontSize > 0 ? style.fontSize : font.fontSize()) * command.scale)));
    Rect content = Scaled(style.padding, command.rect, command.scale);
    content.x += style.contentOffset.x * command.scale;
    content.y += style.contentOffset.y * command.scale;
    GuiTextLayout layout = GuiText::Layout(font, size, command.content.text, style.wordWrap ? content.width : 0.0f, style.richText);
    GuiText::Align(layout, content, style.alignment);
    const Color tint = command.color * command.contentColor;
    const float ascent = font.Ascent(size);
    for (const GuiTextRun& run : layout.runs) {
        const Color color = (run.hasColor ? run.color : state.textColor) * tint;
        // The run's start and baseline are rounded to whole pixels; the advances are then added as
        // the font gives them.
        float pen = std::round(run.position.x);
        const float baseline = std::round(run.position.y + ascent);
        for (char32_t c : GuiText::Decode(run.text)) {
            const GuiFontAtlas::Entry& glyph = _atlas.Get(font, size, c);
            // A glyph without a place in the atlas adds no quad, but the pen still moves on, so
            // later characters keep their positions.
            if (glyph.placed) {
                GuiQuad quad;
                quad.source = GuiQuad::Source::Atlas;
                quad.rect = {pen + static_cast<float>(glyph.offsetX), baseline + static_cast<float>(glyph.offsetY),
                             static_cast<float>(glyph.width), static_cast<float>(glyph.height)};
                quad.uv = glyph.uv;
                quad.color = color;
                AddQuad(quad, command.clip);
            }
            pen += font.Advance(c, size);
        }
    }
    if (command.cursorIndex >= 0) {
        GuiQuad cursor;
        const std::string& text = command.content.text;
        const float x = content.x + GuiText::CursorX(font, size, text, static_cast<std::size_t>(command.cursorIndex));
        // The cursor is one pixel wide at any scale, and its height is rounded up to cover the
        // line.
        cursor.rect = {std::round(x), std::round(content.y), 1.0f, std::ceil(font.LineHeight(size))};
        cursor.color = state.textColor * tint;
        AddQuad(cursor, command.clip);
    }
}

}  // namespace engine
