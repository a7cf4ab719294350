/*
 * Measures content for layout, chooses the look for a control's state and queues the drawing. Font
 * and size are resolved on each use from the style, the active skin or the default font, so
 * measurements can change with the skin. Draw only emits a command during Repaint; the overload
 * taking a control id first derives the state flags from the shared context.
 */
#include "engine/gui/GUIStyle.h"

#include <algorithm>

#include "engine/gui/GUISkin.h"
#include "engine/gui/GuiContext.h"
#include "engine/gui/GuiFont.h"
#include "engine/gui/GuiText.h"

namespace engine {

Rect RectOffset::Add(const Rect& rect) const {
    return {rect.x - static_cast<float>(left), rect.y - static_cast<float>(top), rect.width + static_cast<float>(horizontal()),
            rect.height + static_cast<float>(vertical())};
}

// Offsets larger than the rectangle give a negative size; nothing is clamped here.
Rect RectOffset::Remove(const Rect& rect) const {
    return {rect.x + static_cast<float>(left), rect.y + static_cast<float>(top), rect.width - static_cast<float>(horizontal()),
            rect.height - static_cast<float>(vertical())};
}

const GuiFont& GUIStyle::resolvedFont() const {
    if (font) return *font;
    const GUISkin& skin = gui_internal::Skin();
    if (skin.font) return *skin.font;
    return *GuiFont::Default();
}

int GUIStyle::resolvedFontSize() const { return fontSize > 0 ? fontSize : resolvedFont().fontSize(); }

// A wrap width of 0 measures without wrapping. Text of 50 by 16 with padding 6, 6, 3, 3 gives 62
// by 22; a fixed size replaces the sum, padding included.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    const Vector2 text = GuiText::Measure(resolvedFont(), resolvedFontSize(), content.text, 0.0f, richText);
    Vector2 size{text.x + static_cast<float>(padding.horizontal()), text.y + static_cast<float>(padding.vertical())};
    if (fixedWidth > 0) size.x = fixedWidth;
    if (fixedHeight > 0) size.y = fixedHeight;
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
    if (fixedHeight > 0) return fixedHeight;
    // Kept at 1 or more because 0 would turn wrapping off: a width of 10 with 12 of padding gives
    // 1, not -2.
    const float wrap = wordWrap ? std::max(1.0f, width - static_cast<float>(padding.horizontal())) : 0.0f;
    return GuiText::Measure(resolvedFont(), resolvedFontSize(), content.text, wrap, richText).y + static_cast<float>(padding.vertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const {
    if (fixedWidth > 0) {
        minWidth = maxWidth = fixedWidth;
        return;
    }
    maxWidth = CalcSize(content).x;
    if (!wordWrap) {
        minWidth = maxWidth;
        return;
    }
    // Wrapped text can narrow down to its widest word.
    const float wordWidth = GuiText::Measure(resolvedFont(), resolvedFontSize(), content.text, 1.0f, richText).x;
    // Capped so that the minimum never exceeds the one-line width.
    minWidth = std::min(maxWidth, wordWidth + static_cast<float>(padding.horizontal()));
}

float GUIStyle::lineHeight() const { return resolvedFont().LineHeight(resolvedFontSize()); }

// The order sets the priority: pressed, focused, hovered, normal. Pressed needs the mouse over the
// control as well, so dragging off it shows the focused or normal look.
const GUIStyleState& GUIStyle::StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const {
    if (on) {
        if (isActive && isHover) return onActive;
        if (hasKeyboardFocus) return onFocused;
        if (isHover) return onHover;
        return onNormal;
    }
    if (isActive && isHover) return active;
    if (hasKeyboardFocus) return focused;
    if (isHover) return hover;
    return normal;
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const {
    if (!gui_internal::IsRepaint()) return;
    GuiDrawCommand command;
    command.kind = GuiDrawCommand::Kind::Style;
    command.localRect = position;
    command.content = content;
    command.style = *this;
    command.isHover = isHover;
    command.isActive = isActive;
    command.on = on;
    command.hasKeyboardFocus = hasKeyboardFocus;
    gui_internal::Emit(std::move(command));
}

void GUIStyle::Draw(const Rect& position, const GUIContent& content, int controlId, bool on) const {
    const auto& c = gui_internal::Context();
    // While another control is hot, this one does not light up under the mouse.
    const bool hover = c.enabled && gui_internal::MouseIn(position) && (c.hotControl == 0 || c.hotControl == controlId);
    // Id 0 stands for no control; without the test, such a draw would look pressed and focused
    // whenever nothing is hot or focused.
    Draw(position, content, hover, c.hotControl == controlId && controlId != 0, on,
         c.keyboardControl == controlId && controlId != 0);
}

const GUIStyle& GUIStyle::none() {
    static const GUIStyle empty("none");
    return empty;
}

}  // namespace engine
