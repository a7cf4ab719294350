/*
 * Lays out a label's text on demand and turns the result into textured quads. Setters mark the
 * layout dirty through Changed; EnsureLayout rebuilds it when it is dirty, or when the rectangle,
 * pixel scale or a font atlas has changed. The mesh, the measurements and the link queries all
 * read that one cached _layout, so each of them calls EnsureLayout first.
 */
#include "engine/ui/TextLabel.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/TextLayout.h"

namespace engine {

struct TextLabel::Layout : TextLayoutResult {};

struct TextLabelFields {
    static void Describe(TypeBuilder<TextLabel>& type) {
        // Text and font are written through their setters, which mark the layout dirty; the other
        // entries point straight at the members. The font getter reads _font rather than font(),
        // so the default font is not reported as the label's own.
        type.Base<Graphic>()
            .Property<std::string>("_text", [](const TextLabel& t) { return t._text; }, [](TextLabel& t, const std::string& v) { t.text(v); })
            .Property<std::shared_ptr<Font>>("_font", [](const TextLabel& t) { return t._font; },
                                             [](TextLabel& t, const std::shared_ptr<Font>& v) { t.font(v); })
            .Field("_fontSize", &TextLabel::_fontSize)
            .Field("_fontStyle", &TextLabel::_fontStyle)
            .Field("_alignment", &TextLabel::_alignment)
            .Field("_wrap", &TextLabel::_wrap)
            .Field("_overflow", &TextLabel::_overflow)
            .Field("_richText", &TextLabel::_richText)
            .Field("_lineSpacing", &TextLabel::_lineSpacing)
            .Field("_spriteAsset", &TextLabel::_spriteAsset);
    }
};

ISLE_REGISTER_TYPE(TextLabel, "engine.TextLabel") { TextLabelFields::Describe(type); }

// Both are needed: the flag makes the next measurement lay out again, and SetVerticesDirty asks
// for a new mesh.
void TextLabel::Changed() {
    _layoutDirty = true;
    SetVerticesDirty();
}

void TextLabel::text(std::string value) {
    if (value == _text) return;
    _text = std::move(value);
    Changed();
}

// The fallback is resolved on each call and not stored, so a label without a font follows a change
// of the default.
std::shared_ptr<Font> TextLabel::font() const { return _font ? _font : Font::Default(); }
void TextLabel::font(std::shared_ptr<Font> value) { _font = std::move(value); Changed(); }
void TextLabel::fontSize(float value) { if (value != _fontSize) { _fontSize = std::max(1.0f, value); Changed(); } }
void TextLabel::fontStyle(int value) { _fontStyle = value; Changed(); }
void TextLabel::alignment(TextAlignment value) { _alignment = value; Changed(); }
void TextLabel::enableWordWrapping(bool value) { _wrap = value; Changed(); }
void TextLabel::overflowMode(TextOverflow value) { _overflow = value; Changed(); }
void TextLabel::richText(bool value) { _richText = value; Changed(); }
void TextLabel::lineSpacing(float value) { _lineSpacing = value; Changed(); }
void TextLabel::spriteAsset(std::shared_ptr<SpriteAsset> value) { _spriteAsset = std::move(value); Changed(); }

std::shared_ptr<SpriteAsset> TextLabel::spriteAsset() const { return _spriteAsset ? _spriteAsset : SpriteAsset::defaultAsset(); }

std::shared_ptr<Texture> TextLabel::mainTexture() const {
    const std::shared_ptr<Font> f = font();
    return f ? std::shared_ptr<Texture>(f->atlas()) : Graphic::mainTexture();
}

float TextLabel::PixelScale() const {
    // Canvases over the screen show a unit as scaleFactor pixels; world canvases vary.
    const Canvas* c = canvas();
    const Canvas* root = c != nullptr ? c->rootCanvas() : nullptr;
    if (root == nullptr || root->renderMode() == RenderMode::WorldSpace) return 1.0f;
    // The limits keep a zero or extreme scale factor from reaching the layout: 0 becomes 0.05 and
    // 50 becomes 20.
    return std::clamp(root->scaleFactor(), 0.05f, 20.0f);
}

// Catches changes that no setter of the label sees. The fonts and fontGenerations arrays run in
// parallel; a differing generation means the atlas changed after the quads were placed, so their
// texture coordinates may no longer fit.
bool TextLabel::GeometryStale() const {
    if (!_layout) return false;
    if (PixelScale() != _layoutScale) return true;
    for (std::size_t i = 0; i < _layout->fonts.size(); ++i) {
        if (_layout->fonts[i]->atlasGeneration() != _layout->fontGenerations[i]) return true;
    }
    return false;
}

void TextLabel::EnsureLayout() {
    const Rect r = LocalRect();
    // The rectangle is compared here because resizing the label affects wrapping and alignment
    // without going through Changed.
    if (_layout && !_layoutDirty && r == _layoutRect && !GeometryStale()) return;
    TextLayoutInput in;
    in.pixelScale = PixelScale();
    in.text = _text;
    in.rich = _richText;
    in.font = font();
    in.fontSize = _fontSize;
    in.fontStyle = _fontStyle;
    in.color = color();
    in.rect = r;
    in.alignment = _alignment;
    in.wrap = _wrap;
    in.overflow = _overflow;
    in.lineSpacing = _lineSpacing;
    in.sprites = spriteAsset();
    auto layout = std::make_shared<Layout>();
    static_cast<TextLayoutResult&>(*layout) = LayOutText(in);
    // The new layout replaces the old one only when complete. References handed out earlier, such
    // as from linkInfo(), belong to the old layout and should not be kept across a rebuild.
    _layout = std::move(layout);
    _layoutRect = r;
    _layoutScale = in.pixelScale;
    _layoutDirty = false;
}

void TextLabel::OnPopulateMesh(VertexHelper& vh) {
    // A colour change does not pass through EnsureLayout's checks, so a rebuild is forced for
    // every mesh.
    _layoutDirty = true;  // colours are baked into the layout
    EnsureLayout();
    // One section per texture, in order of first use.
    std::vector<std::shared_ptr<Texture>> textures;
    for (const PlacedQuad& q : _layout->quads) {
        if (std::find(textures.begin(), textures.end(), q.texture) == textures.end()) textures.push_back(q.texture);
    }
    for (const std::shared_ptr<Texture>& texture : textures) {
        vh.BeginSection(texture);
        // Quads are gathered per texture with their order kept inside each section. Font, sprite,
        // font gives two sections: quads 1 and 3, then quad 2. Sprites are therefore added after
        // letters that follow them in the text.
        for (const PlacedQuad& q : _layout->quads) {
            if (q.texture != texture) continue;
            const Rect& p = q.position;
            const Rect& t = q.uv;
            // Corners go round the rectangle from the minimum corner, up the xMin side first, and
            // each position is paired with the matching corner of the uv rectangle.
            const UIVertex quad[4] = {{{p.xMin(), p.yMin(), 0}, q.color, {t.xMin(), t.yMin()}},
                                      {{p.xMin(), p.yMax(), 0}, q.color, {t.xMin(), t.yMax()}},
                                      {{p.xMax(), p.yMax(), 0}, q.color, {t.xMax(), t.yMax()}},
                                      {{p.xMax(), p.yMin(), 0}, q.color, {t.xMax(), t.yMin()}}};
            vh.AddQuad(quad);
        }
    }
}

std::string TextLabel::GetParsedText() {
    EnsureLayout();
    return RichText::Encode(_layout->plainText);
}

float TextLabel::preferredWidth() { EnsureLayout(); return _layout->preferredWidth; }
float TextLabel::preferredHeight() { EnsureLayout(); return _layout->preferredHeight; }
Rect TextLabel::textBounds() { EnsureLayout(); return _layout->bounds; }
int TextLabel::lineCount() { EnsureLayout(); return _layout->lineCount; }
const std::vector<TextLabel::LinkInfo>& TextLabel::linkInfo() { EnsureLayout(); return _layout->links; }
// Lays out at once, so measurements are current on return; the mesh itself is only marked for
// rebuilding.
void TextLabel::ForceMeshUpdate() { _layoutDirty = true; EnsureLayout(); SetVerticesDirty(); }

// The screen point is converted to the label's local space, in which the link rectangles are
// compared. A link may have several rectangles, and the first link containing the point wins.
// Returns -1 when there is no rect transform, the conversion fails or nothing is hit.
int TextLabel::FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return -1;
    const std::optional<Vector2> local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera);
    if (!local) return -1;
    const auto& links = linkInfo();
    for (std::size_t i = 0; i < links.size(); ++i) {
        for (const Rect& r : links[i].rects) {
            if (r.Contains(*local)) return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TextLabel::FindIntersectingLinkId(const Vector2& screenPoint, const Camera* camera) {
    const int index = FindIntersectingLink(screenPoint, camera);
    // The index is tested first because -1 cast to size_t would be a huge index; no hit gives an
    // empty string.
    return index >= 0 ? linkInfo()[static_cast<std::size_t>(index)].id : std::string();
}

}  // namespace engine
