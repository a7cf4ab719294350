#pragma once
// Materials by resource path, for Resources::Load<Material> and {"asset": path} in files.
// "Materials/Grass" reads resources/Materials/Grass.material.json once; every user shares
// that one instance (a renderer's material() still makes its own copy to change).
//
//     {"shader": "Standard", "color": [0.3, 0.7, 0.2],
//      "properties": {"_Glossiness": 0.1, "_MaskTexture": {"asset": "Textures/Mask"}},
//      "renderQueue": 2450}
//
// Only "shader" is required (a built-in shader's name, Shader::BuiltInNames). "color" sets
// "_Color" ([r, g, b] or [r, g, b, a]). "properties" sets what the shader declares, by the
// property's kind: a number for a float, [r, g, b(, a)] for a colour, [x, y, z, w] for a
// vector, {"asset": path} (a PNG texture) or null for a texture. "renderQueue" overrides
// the shader's queue.

#include <string_view>

namespace engine {

class Material;

class MaterialFile {
public:
    static constexpr std::string_view kSuffix = ".material.json";

    /// The material at `path`; null when there is no file, or (each problem logged with the
    /// file and place) when the file is malformed.
    [[nodiscard]] static Material* Load(std::string_view path);
};

}  // namespace engine
