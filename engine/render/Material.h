#pragma once
// A shader plus the values of its named properties. Renderers share materials; a renderer's
// material() makes the renderer its own instance so a change touches only that renderer.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Asset.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

class Material final : public Asset {
public:
    /// A material of `shader` with the shader's default values; a null shader becomes "Standard".
    explicit Material(std::shared_ptr<Shader> shader);
    [[nodiscard]] static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader, std::string_view name = {});
    /// A copy of `source` with its own property values, named like it.
    [[nodiscard]] static std::shared_ptr<Material> Copy(const Material& source);

    /// Shared defaults: white lit ("Default-Material"), UI, particle and line materials.
    [[nodiscard]] static const std::shared_ptr<Material>& Default();
    [[nodiscard]] static const std::shared_ptr<Material>& DefaultUI();
    [[nodiscard]] static const std::shared_ptr<Material>& DefaultParticle();
    [[nodiscard]] static const std::shared_ptr<Material>& DefaultLine();

    [[nodiscard]] const std::shared_ptr<Shader>& shader() const { return _shader; }
    /// Changes the shader; values already set are kept.
    void shader(std::shared_ptr<Shader> value);

    /// "_Color".
    [[nodiscard]] Color color() const { return GetColor("_Color"); }
    void color(const Color& value) { SetColor("_Color", value); }
    /// "_MainTex".
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(std::shared_ptr<Texture> value) { SetTexture("_MainTex", std::move(value)); }
    /// Tiling and offset of "_MainTex" (kept in "_MainTex_ST" as scale x, y, offset x, y).
    [[nodiscard]] Vector2 mainTextureScale() const;
    void mainTextureScale(const Vector2& value);
    [[nodiscard]] Vector2 mainTextureOffset() const;
    void mainTextureOffset(const Vector2& value);

    /// True when the shader declares the property (whatever has been set).
    [[nodiscard]] bool HasProperty(std::string_view name) const;
    [[nodiscard]] bool HasProperty(int nameId) const { return HasProperty(Shader::IdToProperty(nameId)); }

    void SetColor(std::string_view name, const Color& value);
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(std::string_view name, const Vector4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    void SetTexture(int nameId, std::shared_ptr<Texture> value) { SetTexture(Shader::IdToProperty(nameId), std::move(value)); }
    void SetFloat(int nameId, float value) { SetFloat(Shader::IdToProperty(nameId), value); }
    void SetColor(int nameId, const Color& value) { SetColor(Shader::IdToProperty(nameId), value); }

    /// The value set, else the shader's default. A property neither set nor declared logs
    /// an error and reads as zero.
    [[nodiscard]] Color GetColor(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    [[nodiscard]] Vector4 GetVector(std::string_view name) const;
    /// The texture set; null when none is set (the GPU uses the shader's fallback).
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    /// Copies every value of `other` (not its shader).
    void CopyPropertiesFromMaterial(const Material& other);

    /// Draw order; -1 follows the shader (and "_Mode" for fading lit materials).
    [[nodiscard]] int renderQueue() const;
    void renderQueue(int value) {
        _renderQueue = value;
        ++_version;
    }
    /// The blend this material draws with (the shader's, or alpha blending for fade modes).
    [[nodiscard]] BlendMode effectiveBlend() const;
    [[nodiscard]] bool effectiveZWrite() const;
    /// Alpha-test threshold in use, or a negative value when the material does not cut out.
    [[nodiscard]] float effectiveCutoff() const;

    /// Every built-in shader has one pass.
    [[nodiscard]] int passCount() const { return 1; }
    /// Makes this the material of the next immediate-mode geometry (GL); false for a bad pass.
    bool SetPass(int pass);

    /// One stored value: colours, floats and vectors as Vector4, or a texture.
    struct Value {
        int id = -1;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vector4 vector;
        std::shared_ptr<Texture> texture;
    };
    /// The values set on this material, in the order first set.
    [[nodiscard]] const std::vector<Value>& values() const { return _values; }
    /// Bumped on every change.
    [[nodiscard]] std::uint64_t version() const { return _version; }

private:
    Value* FindValue(int id);
    [[nodiscard]] const Value* FindValue(int id) const;
    void Store(std::string_view name, ShaderPropertyType type, const Vector4& vector, std::shared_ptr<Texture> texture);
    [[nodiscard]] Vector4 ReadVector(std::string_view name, ShaderPropertyType type) const;
    void Missing(std::string_view kind, std::string_view name) const;
    /// The draw state follows the values; worked out once per change, as the render pass
    /// asks for it for every object every frame.
    struct DrawState {
        std::uint64_t version = 0;
        int queue = 0;
        BlendMode blend = BlendMode::Off;
        bool zWrite = true;
        float cutoff = -1.0f;
    };
    const DrawState& State() const;

    std::shared_ptr<Shader> _shader;
    std::vector<Value> _values;
    int _renderQueue = -1;
    std::uint64_t _version = 1;
    mutable DrawState _state;
};

}  // namespace engine
