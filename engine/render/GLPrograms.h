#pragma once
// Engine-internal: the GLSL programs behind the built-in shaders and the material values
// each reads (with the neutral value used when a material's shader doesn't offer one).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/GLBackend.h"

namespace engine {

struct GLBackend::Program {
    struct Uniform {
        std::string name;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 neutral;
        std::string fallbackTexture;  // for textures: "white" or "black"
        int unit = 0;
        int location = -1;
    };
    unsigned id = 0;
    std::vector<Uniform> materialUniforms;
    std::unordered_map<std::string, int> locations;
    /// The location of a uniform the backend sets itself (matrices, lights); -1 when unused.
    int Location(const char* name);
};

/// Compiles and links the program; null with a logged error when the driver refuses it.
[[nodiscard]] std::unique_ptr<GLBackend::Program> CompileProgram(ShaderProgram program);

}  // namespace engine
