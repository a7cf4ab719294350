/*
 * Cuts sprites out of textures and converts their pixel rectangles to texture coordinates.
 * FromTexture goes through Create, which refuses a missing texture or a rectangle that is empty or
 * leaves the texture; the constructor itself makes no such check.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

ISLE_REGISTER_TYPE(Sprite, "engine.Sprite") {}

// A pixelsPerUnit of zero or less is replaced by 100, so the stored value can be used as a
// divisor.
Sprite::Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit, const Vector4& border)
    : _texture(std::move(texture)), _rect(rect), _pivot(pivot), _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), _border(border) {
    name(_texture ? _texture->name() : "Sprite");
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                                       const Vector4& border) {
    if (!texture) {
        Log::Error("Sprite.Create: no texture");
        return nullptr;
    }
    // Touching the far edge is allowed: in a 64 pixel wide texture, x 32 with width 32 passes and
    // width 33 is refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height())) {
        Log::Error("Sprite.Create: rectangle " + rect.ToString() + " lies outside the " + std::to_string(texture->width()) + "x" +
                   std::to_string(texture->height()) + " texture '" + texture->name() + "'");
        return nullptr;
    }
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, std::string_view spriteName) {
    if (!texture) return nullptr;
    // The size is read here because the next line moves the texture pointer away.
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Create(std::move(texture), whole, {0.5f, 0.5f});
    if (sprite && !spriteName.empty()) sprite->name(spriteName);
    return sprite;
}

Rect Sprite::uvRect() const {
    if (!_texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(_texture->width()), h = static_cast<float>(_texture->height());
    // In a 256 pixel wide texture, x 64 and width 32 give 0.25 and 0.125.
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine
