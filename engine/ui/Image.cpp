/*
 * Turns a sprite and its display settings into quads for the cached geometry in Graphic. Setters
 * mark that geometry dirty, and OnPopulateMesh later picks the nine-slice, filled or single-quad
 * path. DrawingRect fits the sprite's aspect where that is wanted, and UnitsPerPixel turns sprite
 * pixels into canvas units for borders and native size.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

struct ImageFields {
    static void Describe(TypeBuilder<Image>& type) {
        type.Base<Graphic>()
            .Field("_sprite", &Image::_sprite)
            .Field("_type", &Image::_type)
            .Field("_preserveAspect", &Image::_preserveAspect)
            .Field("_fillCenter", &Image::_fillCenter)
            .Field("_fillMethod", &Image::_fillMethod)
            .Property<float>("_fillAmount", [](const Image& i) { return i._fillAmount; }, [](Image& i, const float& v) { i.fillAmount(v); })
            .Field("_fillClockwise", &Image::_fillClockwise)
            .Field("_fillOrigin", &Image::_fillOrigin);
    }
};

ISLE_REGISTER_TYPE(Image, "engine.Image") { ImageFields::Describe(type); }

void Image::sprite(std::shared_ptr<Sprite> value) {
    // Compares pointers, so assigning the same sprite after editing it in place causes no rebuild.
    if (value == _sprite) return;
    _sprite = std::move(value);
    SetVerticesDirty();
}

void Image::type(Type value) { _type = value; SetVerticesDirty(); }
void Image::preserveAspect(bool value) { _preserveAspect = value; SetVerticesDirty(); }
void Image::fillCenter(bool value) { _fillCenter = value; SetVerticesDirty(); }
void Image::fillMethod(FillMethod value) { _fillMethod = value; SetVerticesDirty(); }
void Image::fillClockwise(bool value) { _fillClockwise = value; SetVerticesDirty(); }
void Image::fillOrigin(int value) { _fillOrigin = value; SetVerticesDirty(); }

void Image::fillAmount(float value) {
    // Clamping comes before the comparison, so setting 1.5 on a full image changes nothing.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == _fillAmount) return;
    _fillAmount = value;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
    if (_sprite && _sprite->texture()) return _sprite->texture();
    return Graphic::mainTexture();
}

// A sprite with 50 pixels per unit under a reference of 100 gives 2 units per pixel. Without a
// canvas the reference is 100.
float Image::UnitsPerPixel() const {
    const Canvas* c = canvas();
    const float reference = c != nullptr ? c->referencePixelsPerUnit() : 100.0f;
    return _sprite ? reference / _sprite->pixelsPerUnit() : 1.0f;
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (RectTransform* rt = rectTransform()) {
        // The upper anchor moves onto the lower one, so an image stretched between two anchors
        // loses that stretch.
        rt->anchorMax(rt->anchorMin());
        rt->sizeDelta(_sprite->rect().size() * UnitsPerPixel());
    }
}

// Shrinks one side to the sprite's aspect and shares out the spare room by the pivot. A square
// sprite in a 200 by 100 rectangle gets width 100, and a pivot of 0.5 shifts it right by 50. The
// early returns keep zero sizes out of the divisions.
Rect Image::DrawingRect() const {
    Rect r = LocalRect();
    if (!_preserveAspect || !_sprite || r.width <= 0.0f || r.height <= 0.0f) return r;
    const Vector2 size = _sprite->rect().size();
    if (size.x <= 0.0f || size.y <= 0.0f) return r;
    const float spriteAspect = size.x / size.y, rectAspect = r.width / r.height;
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt != nullptr ? rt->pivot() : Vector2(0.5f, 0.5f);
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Needs a sprite with a texture, which OnPopulateMesh checks before calling. The border holds
// left, bottom, right and top in sprite pixels.
void Image::AddSliced(VertexHelper& vh, const Rect& r, const Rect& uv) const {
    const Vector4 border = _sprite->border();
    const float upp = UnitsPerPixel();
    float left = border.x * upp, bottom = border.y * upp, right = border.z * upp, top = border.w * upp;
    // Borders wider than the rectangle shrink in proportion.
    if (left + right > r.width && left + right > 0.0f) {
        // Left 30 and right 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // inner edges meet without crossing.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const Rect px = _sprite->rect();
    const float tw = static_cast<float>(_sprite->texture()->width()), th = static_cast<float>(_sprite->texture()->height());
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts use the border in pixels, not the shrunk one, so a squeezed corner still shows
    // its whole artwork. A sprite at x = 64 with a left border of 16 in a 256-wide texture is cut
    // at 80 / 256 = 0.3125.
    const float us[4] = {uv.xMin(), (px.x + border.x) / tw, (px.xMax() - border.z) / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), (px.y + border.y) / th, (px.yMax() - border.w) / th, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !_fillCenter) continue;
            const UIVertex quad[4] = {{{xs[col], ys[row], 0}, color(), {us[col], vs[row]}},
                                      {{xs[col], ys[row + 1], 0}, color(), {us[col], vs[row + 1]}},
                                      {{xs[col + 1], ys[row + 1], 0}, color(), {us[col + 1], vs[row + 1]}},
                                      {{xs[col + 1], ys[row], 0}, color(), {us[col + 1], vs[row]}}};
            vh.AddQuad(quad);
        }
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    const Rect uv = _sprite ? _sprite->uvRect() : Rect(0, 0, 1, 1);
    switch (_type) {
        case Type::Sliced:
            // A sliced image lacking a sprite, texture or border has nothing to cut and falls
            // through to the single quad below.
            if (_sprite && _sprite->texture() && _sprite->border().sqrMagnitude() > 0.0f) {
                AddSliced(vh, LocalRect(), uv);
                return;
            }
            break;
        // A fill amount of 0 adds no vertices at all.
        case Type::Filled: AddFilledQuad(vh, DrawingRect(), uv, color(), _fillMethod, _fillOrigin, _fillAmount, _fillClockwise); return;
        default: break;
    }
    // The aspect is kept here for Simple alone; a sliced image that fell through covers its whole
    // rectangle.
    const Rect r = _type == Type::Simple ? DrawingRect() : LocalRect();
    const UIVertex quad[4] = {{{r.xMin(), r.yMin(), 0}, color(), {uv.xMin(), uv.yMin()}},
                              {{r.xMin(), r.yMax(), 0}, color(), {uv.xMin(), uv.yMax()}},
                              {{r.xMax(), r.yMax(), 0}, color(), {uv.xMax(), uv.yMax()}},
                              {{r.xMax(), r.yMin(), 0}, color(), {uv.xMax(), uv.yMin()}}};
    vh.AddQuad(quad);
}

}  // namespace engine
