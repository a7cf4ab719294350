#pragma once
// Engine-internal: lays rich text out into lines of placed glyphs and sprites.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"

namespace engine {

class Font;
class Sprite;
class SpriteAsset;
class Texture;

struct TextLayoutInput {
    std::string text;
    bool rich = true;
    std::shared_ptr<Font> font;
    float fontSize = 24.0f;
    /// Screen pixels per canvas unit: glyphs are drawn at the size they show at.
    float pixelScale = 1.0f;
    int fontStyle = FontStyleNormal;
    Color color = Color::white();
    Rect rect;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 0.0f;
    std::shared_ptr<SpriteAsset> sprites;
};

struct PlacedQuad {
    Rect position;                     ///< Local space.
    Rect uv;
    Color color;
    std::shared_ptr<Texture> texture;  ///< A font atlas or a sprite's texture.
    int link = -1;
};

struct TextLayoutResult {
    std::vector<PlacedQuad> quads;
    std::vector<TextLabel::LinkInfo> links;
    std::u32string plainText;
    int lineCount = 0;
    float preferredWidth = 0.0f;   ///< Widest line without wrapping.
    float preferredHeight = 0.0f;  ///< Height of all lines.
    Rect bounds;
    std::vector<std::uint64_t> fontGenerations;  ///< Atlas generations the quads rely on.
    std::vector<std::shared_ptr<Font>> fonts;
};

[[nodiscard]] TextLayoutResult LayOutText(const TextLayoutInput& input);

}  // namespace engine
