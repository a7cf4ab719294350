#pragma once
// A surface set up for mask painting: four half-size render textures, the extend-islands one
// bound to the material's mask slot. The textures go with the component.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine { class RenderTexture; }

class Paintable : public engine::Behaviour {
public:
    static constexpr int PAINT_SIZE_REDUCTION = 2;
    static constexpr int TEXTURE_SIZE = 1024 / PAINT_SIZE_REDUCTION;

    std::shared_ptr<engine::RenderTexture> extendIslandsRenderTexture;
    std::shared_ptr<engine::RenderTexture> uvIslandsRenderTexture;
    std::shared_ptr<engine::RenderTexture> maskRenderTexture;
    std::shared_ptr<engine::RenderTexture> supportTexture;
    engine::Ref<engine::Renderer> rend;
    bool isInitialised = false;
    int maxPaintablePixelArea = 0;
    int maskTextureID = 0;  ///< Shader property id of "_MaskTexture".

    Paintable();

    /// Makes the textures, unless already done and not forced.
    void Initialize(bool forceInit = false);
    void Reset();
    void ClearRenderTexture(engine::RenderTexture* myRenderTextureToClear);
    [[nodiscard]] int GetMaxPaintablePixelArea() const { return maxPaintablePixelArea / PAINT_SIZE_REDUCTION; }

    [[nodiscard]] engine::RenderTexture* getMask() const { return maskRenderTexture.get(); }
    [[nodiscard]] engine::RenderTexture* getUVIslands() const { return uvIslandsRenderTexture.get(); }
    [[nodiscard]] engine::RenderTexture* getExtend() const { return extendIslandsRenderTexture.get(); }
    [[nodiscard]] engine::RenderTexture* getSupport() const { return supportTexture.get(); }
    [[nodiscard]] engine::Renderer* getRenderer() const { return rend.get(); }

protected:
    void Start() override { Initialize(false); }
    void OnDestroy() override;

private:
    void ReleaseTextures();
};
