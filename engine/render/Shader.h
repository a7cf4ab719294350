#pragma once
// Shaders found by name. Each built-in shader names a GPU program and declares the
// properties its materials offer ("_Color", "_MainTex", "_Cutoff", ...), with defaults, a
// render queue and its blend, depth and culling state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/Asset.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;           ///< Colours as (r, g, b, a); floats in x.
    std::string defaultTexture;     ///< "white" or "black" for textures.
};

enum class BlendMode { Off, Alpha, Additive, Premultiplied };
enum class CullMode { Off, Front, Back };

/// The GPU programs the built-in shaders run on.
enum class ShaderProgram { Lit, Unlit, UI, Particle, Flat, Blit, Vibrance, Outline };

/// Render queues: lower values draw first; transparent queues draw back to front.
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

class Shader final : public Asset {
public:
    struct Definition {
        std::string name;
        ShaderProgram program = ShaderProgram::Unlit;
        std::vector<ShaderProperty> properties;
        int renderQueue = RenderQueue::Geometry;
        BlendMode blend = BlendMode::Off;
        bool zWrite = true;
        bool zTest = true;
        CullMode cull = CullMode::Back;
    };

    explicit Shader(Definition definition);

    /// The built-in shader of that name; null when there is none (no message: callers decide).
    [[nodiscard]] static std::shared_ptr<Shader> Find(std::string_view name);
    /// A process-wide id for a property name, equal for equal names.
    [[nodiscard]] static int PropertyToID(std::string_view name);
    /// The name behind an id from PropertyToID; empty for unknown ids.
    [[nodiscard]] static const std::string& IdToProperty(int id);

    [[nodiscard]] bool isSupported() const { return true; }
    [[nodiscard]] ShaderProgram program() const { return _definition.program; }
    [[nodiscard]] const std::vector<ShaderProperty>& properties() const { return _definition.properties; }
    [[nodiscard]] const ShaderProperty* FindProperty(std::string_view propertyName) const;
    [[nodiscard]] bool HasProperty(std::string_view propertyName) const { return FindProperty(propertyName) != nullptr; }
    [[nodiscard]] int renderQueue() const { return _definition.renderQueue; }
    [[nodiscard]] BlendMode blend() const { return _definition.blend; }
    [[nodiscard]] bool zWrite() const { return _definition.zWrite; }
    [[nodiscard]] bool zTest() const { return _definition.zTest; }
    [[nodiscard]] CullMode cull() const { return _definition.cull; }

    /// Names of every built-in shader.
    [[nodiscard]] static std::vector<std::string> BuiltInNames();

private:
    Definition _definition;
};

}  // namespace engine
