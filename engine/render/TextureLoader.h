#pragma once
// Textures by resource path, for Resources::Load<Texture2D> and {"asset": path} in files:
// "Textures/Mask" reads resources/Textures/Mask.png once and shares it.

#include <memory>
#include <string_view>

namespace engine {

class Texture2D;

class TextureLoader {
public:
    /// The texture at `path`; null when no PNG is there, or (with an error naming the file)
    /// when the file is not a PNG image.
    [[nodiscard]] static Texture2D* Load(std::string_view path);
    /// The shared pointer behind Load(path).
    [[nodiscard]] static std::shared_ptr<Texture2D> LoadShared(std::string_view path);
};

}  // namespace engine
