#pragma once
// The game camera's full-screen look: vibrance, a soft occlusion darkening and a tint, through
// the built-in "Hidden/SSAO_GI_VIBRANCE" pass. The director's spotlight mode writes the tint.

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/ImageEffect.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

class SSAO_GI_VIBRANCE : public engine::ImageEffect {
public:
    static constexpr const char* SHADER_NAME = "Hidden/SSAO_GI_VIBRANCE";
    static constexpr const char* INTENSITY = "intensity";
    static constexpr const char* SPREAD = "spread";
    static constexpr const char* CUTOUT = "cutoff";
    static constexpr const char* THRESHOLD = "threshold";
    static constexpr const char* OFFSET = "offset";
    static constexpr const char* TINT = "tintColor";

    float intensity = 0.579f;
    engine::Color tint = engine::Color::black();
    float spread = 0.0081f;
    engine::Vector2 offset{0.006f, 0.01f};
    float cutoff = 0.226f;
    float threshold = 0.182f;
    std::shared_ptr<engine::Shader> shader;
    std::shared_ptr<engine::Material> material;
    bool isInit = false;

    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUp();
};
