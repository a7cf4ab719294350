#pragma once
// Engine-internal: the definitions of the built-in shaders that Shader::Find serves.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace engine {

class ShaderLibrary {
public:
    /// The definition named `name`; null when there is no such built-in shader.
    [[nodiscard]] static const Shader::Definition* Find(std::string_view name);
    [[nodiscard]] static std::vector<std::string> Names();
};

}  // namespace engine
