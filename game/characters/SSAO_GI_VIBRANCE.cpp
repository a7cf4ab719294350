/*
 * Runs the camera image through one material, built from a shader looked up by name. Start and
 * OnEnable both go through SetUp, which isInit holds to one run until OnDisable drops the material
 * and clears the flag. OnRenderImage copies the settings into the material each time it draws, so
 * a changed field shows in the next image.
 */
#include "game/characters/SSAO_GI_VIBRANCE.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector4.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

ISLE_REGISTER_TYPE(SSAO_GI_VIBRANCE, "SSAO_GI_VIBRANCE") {
    type.Base<engine::ImageEffect>()
        .Field("intensity", &SSAO_GI_VIBRANCE::intensity)
        .Field("tint", &SSAO_GI_VIBRANCE::tint)
        .Field("spread", &SSAO_GI_VIBRANCE::spread)
        .Field("offset", &SSAO_GI_VIBRANCE::offset)
        .Field("cutoff", &SSAO_GI_VIBRANCE::cutoff)
        .Field("threshold", &SSAO_GI_VIBRANCE::threshold);
}

void SSAO_GI_VIBRANCE::Start() { SetUp(); }
void SSAO_GI_VIBRANCE::OnEnable() { SetUp(); }

void SSAO_GI_VIBRANCE::SetUp() {
    if (isInit) return;
    std::shared_ptr<engine::Shader> found = engine::Shader::Find(SHADER_NAME);
    if (engine::Camera* camera = GetComponent<engine::Camera>()) {
        // The depth bit is added to the current mode, so flags set elsewhere stay on.
        camera->depthTextureMode(camera->depthTextureMode() | engine::DepthTextureDepth);
    }
    material = found ? std::make_shared<engine::Material>(found) : nullptr;
    // Set even when the shader was not found, so the search is not repeated until the component is
    // disabled and enabled again.
    isInit = true;
}

void SSAO_GI_VIBRANCE::OnDisable() {
    material.reset();
    isInit = false;
}

void SSAO_GI_VIBRANCE::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    if (!material) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    material->SetColor(TINT, tint);
    material->SetFloat(INTENSITY, intensity);
    material->SetFloat(SPREAD, spread);
    material->SetFloat(CUTOUT, cutoff);
    material->SetFloat(THRESHOLD, threshold);
    material->SetVector(OFFSET, {offset.x, offset.y, 0.0f, 0.0f});
    engine::Graphics::Blit(source, destination, *material);
}
