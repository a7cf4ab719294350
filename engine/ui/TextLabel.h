#pragma once
// A rich-text label: text in a TrueType font at a size, aligned in its rectangle, wrapped
// at word boundaries, clipped or left to overflow, with the markup of RichText (colours,
// bold, italic, sizes, inline sprites from a sprite asset, and links it can hit-test).

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;
class SpriteAsset;

enum class TextAlignment {
    TopLeft = 0, Top = 1, TopRight = 2,
    Left = 3, Center = 4, Right = 5,
    BottomLeft = 6, Bottom = 7, BottomRight = 8
};
enum class TextOverflow { Overflow = 0, Truncate = 1, Ellipsis = 2 };
enum FontStyles : int { FontStyleNormal = 0, FontStyleBold = 1, FontStyleItalic = 2 };

class TextLabel final : public Graphic {
public:
    /// One <link> of the text: its id, its visible text and the boxes it covers (local space).
    struct LinkInfo {
        std::string id;
        std::string text;
        std::vector<Rect> rects;
        [[nodiscard]] const std::string& GetLinkID() const { return id; }
    };

    [[nodiscard]] const std::string& text() const { return _text; }
    void text(std::string value);
    /// The font; the default font when none is set.
    [[nodiscard]] std::shared_ptr<Font> font() const;
    void font(std::shared_ptr<Font> value);
    /// Size in canvas units (the height of a line's em square). [Usual: 24]
    [[nodiscard]] float fontSize() const { return _fontSize; }
    void fontSize(float value);
    /// FontStyles flags for the whole text.
    [[nodiscard]] int fontStyle() const { return _fontStyle; }
    void fontStyle(int value);
    [[nodiscard]] TextAlignment alignment() const { return _alignment; }
    void alignment(TextAlignment value);
    /// Breaks lines at spaces to fit the rectangle's width. [Usual: true]
    [[nodiscard]] bool enableWordWrapping() const { return _wrap; }
    void enableWordWrapping(bool value);
    /// What happens to lines below the rectangle. [Usual: Overflow]
    [[nodiscard]] TextOverflow overflowMode() const { return _overflow; }
    void overflowMode(TextOverflow value);
    /// Whether markup is read. [Usual: true]
    [[nodiscard]] bool richText() const { return _richText; }
    void richText(bool value);
    /// Extra space between lines in canvas units.
    [[nodiscard]] float lineSpacing() const { return _lineSpacing; }
    void lineSpacing(float value);
    /// The inline sprites; the default sprite asset when none is set.
    [[nodiscard]] std::shared_ptr<SpriteAsset> spriteAsset() const;
    void spriteAsset(std::shared_ptr<SpriteAsset> value);

    /// The text without markup.
    [[nodiscard]] std::string GetParsedText();
    /// Size the text would take unwrapped and unclipped.
    [[nodiscard]] float preferredWidth();
    [[nodiscard]] float preferredHeight();
    /// The box around the laid-out characters, local space.
    [[nodiscard]] Rect textBounds();
    /// Lines after layout.
    [[nodiscard]] int lineCount();
    /// The links of the text, in order.
    [[nodiscard]] const std::vector<LinkInfo>& linkInfo();
    /// The index of the link under `screenPoint` seen through `camera` (null for overlay
    /// canvases), or -1.
    [[nodiscard]] int FindIntersectingLink(const Vector2& screenPoint, const Camera* camera);
    /// The id of that link; empty when there is none.
    [[nodiscard]] std::string FindIntersectingLinkId(const Vector2& screenPoint, const Camera* camera);
    /// Lays the text out now.
    void ForceMeshUpdate();

    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    [[nodiscard]] bool GeometryStale() const override;

private:
    friend struct TextLabelFields;
    void Changed();
    void EnsureLayout();

    std::string _text;
    std::shared_ptr<Font> _font;
    float _fontSize = 24.0f;
    int _fontStyle = FontStyleNormal;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _wrap = true;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _richText = true;
    float _lineSpacing = 0.0f;
    std::shared_ptr<SpriteAsset> _spriteAsset;

    // The last layout and what it was made from.
    struct Layout;
    [[nodiscard]] float PixelScale() const;
    std::shared_ptr<Layout> _layout;
    Rect _layoutRect;
    float _layoutScale = 1.0f;
    bool _layoutDirty = true;
};

}  // namespace engine
