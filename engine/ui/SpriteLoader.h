#pragma once
// Sprites by resource path, for Resources::Load<Sprite> and {"asset": path} in files.
// "Icons/Coin" is the whole of resources/Icons/Coin.png with a centred pivot, unless
// resources/Icons/Coin.sprite.json cuts it otherwise (every key optional):
//
//     {"texture": "Atlases/Hud", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//      "border": [8, 8, 8, 8], "pixelsPerUnit": 100}
//
// "texture" names another PNG (several sprites cut from one image); "rect" is x, y, width,
// height in pixels from the bottom-left; "pivot" a fraction of the rectangle; "border" the
// nine-slice left, bottom, right, top in pixels.

#include <string_view>

namespace engine {

class Sprite;

class SpriteLoader {
public:
    static constexpr std::string_view kSuffix = ".sprite.json";

    /// The sprite at `path`; null when there is no image or description there, or (with
    /// errors naming the file and place) when either is malformed.
    [[nodiscard]] static Sprite* Load(std::string_view path);
};

}  // namespace engine
