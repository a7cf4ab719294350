#pragma once
// A picture cut from a texture: the texture rectangle in pixels, the pivot as a fraction of
// that rectangle, the pixels per world unit and the nine-slice border in pixels.

#include <memory>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Asset.h"

namespace engine {

class Texture2D;

class Sprite final : public Asset {
public:
    /// A sprite of `rect` (pixels, origin bottom-left) of `texture`, pivot a fraction of the
    /// rectangle, border (left, bottom, right, top) in pixels. Null with an error for a
    /// missing texture or a rectangle outside it.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                                        float pixelsPerUnit = 100.0f, const Vector4& border = Vector4());
    /// The whole texture as one sprite with a centred pivot.
    [[nodiscard]] static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, std::string_view name = {});

    Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border);

    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    [[nodiscard]] Rect rect() const { return _rect; }
    /// Pivot in pixels from the rectangle's bottom-left corner.
    [[nodiscard]] Vector2 pivot() const { return {_pivot.x * _rect.width, _pivot.y * _rect.height}; }
    /// Pivot as a fraction of the rectangle.
    [[nodiscard]] Vector2 normalizedPivot() const { return _pivot; }
    [[nodiscard]] float pixelsPerUnit() const { return _pixelsPerUnit; }
    /// Nine-slice border in pixels: left, bottom, right, top.
    [[nodiscard]] Vector4 border() const { return _border; }
    /// The rectangle in texture coordinates (0..1).
    [[nodiscard]] Rect uvRect() const;

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    float _pixelsPerUnit;
    Vector4 _border;
};

}  // namespace engine
