#pragma once
// How an immediate-mode control looks: per-state background and text colour, spacing, font,
// alignment and wrapping, and the measuring that layout relies on. Plain data: set fields
// directly (`style.fontSize = 20; style.normal.textColor = Color::white();`).

#include <memory>
#include <string>

#include "engine/gui/GUIContent.h"
#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

class GuiFont;
class Texture;

/// Spacing on the four sides of a rectangle. [Units: px]
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    constexpr RectOffset() = default;
    constexpr RectOffset(int left_, int right_, int top_, int bottom_) : left(left_), right(right_), top(top_), bottom(bottom_) {}
    [[nodiscard]] constexpr int horizontal() const { return left + right; }
    [[nodiscard]] constexpr int vertical() const { return top + bottom; }
    /// `rect` grown by the offsets.
    [[nodiscard]] Rect Add(const Rect& rect) const;
    /// `rect` shrunk by the offsets.
    [[nodiscard]] Rect Remove(const Rect& rect) const;
};

/// The look of one state (normal, hover, active, focused, and the "on" variants of toggles).
struct GUIStyleState {
    /// Stretched over the control's rectangle; not owned. Null: `fill` is drawn instead.
    const Texture* background = nullptr;
    /// Flat colour drawn when there is no background texture; clear draws nothing. Our built-in
    /// skin is drawn this way, so it needs no texture assets.
    Color fill = Color::clear();
    Color textColor = Color::black();
};

class GUIStyle {
public:
    GUIStyle() = default;
    explicit GUIStyle(std::string name_) : name(std::move(name_)) {}

    std::string name;
    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    RectOffset border, margin, padding;
    /// Null: the active skin's font.
    std::shared_ptr<GuiFont> font;
    /// 0: the font's own size. [Units: px]
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    /// Colour tags in the text are applied rather than shown.
    bool richText = true;
    /// Moves the content inside the rectangle. [Units: px]
    Vector2 contentOffset;
    /// Width and height forced on the control; 0 for none. [Units: px]
    float fixedWidth = 0.0f, fixedHeight = 0.0f;
    /// Whether layout stretches the control to the space it is given.
    bool stretchWidth = true, stretchHeight = false;

    /// Size the content needs on one line per text line, padding included.
    [[nodiscard]] Vector2 CalcSize(const GUIContent& content) const;
    /// Height the content needs at `width`, wrapping as `wordWrap` says, padding included.
    [[nodiscard]] float CalcHeight(const GUIContent& content, float width) const;
    /// Narrowest and widest widths layout may give the content. [Units: px]
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    /// Height of one text line. [Units: px]
    [[nodiscard]] float lineHeight() const;

    /// Draws the style in `position` for the given state (in the Repaint event only).
    void Draw(const Rect& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    /// Draws with the state worked out from `controlId` (hot, focused) and the mouse.
    void Draw(const Rect& position, const GUIContent& content, int controlId, bool on = false) const;

    /// The font and size text of this style is measured and drawn with.
    [[nodiscard]] const GuiFont& resolvedFont() const;
    [[nodiscard]] int resolvedFontSize() const;
    /// The state that applies for the given flags.
    [[nodiscard]] const GUIStyleState& StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;

    /// A style that draws nothing and has no spacing.
    static const GUIStyle& none();
};

}  // namespace engine
