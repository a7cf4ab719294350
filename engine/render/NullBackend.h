#pragma once
// Engine-internal: the backend of headless runs. It draws nothing; render textures keep
// the colour of their last clear and reads return it, so code that clears and reads a
// target behaves the same without a GPU.

#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend final : public RenderBackend {
public:
    [[nodiscard]] const char* name() const override { return "Null"; }
    void BeginFrame(int width, int height) override;
    void EndFrame() override {}
    void SetTarget(RenderTexture* target) override { _target = target; }
    void SetViewport(const PixelRect& rect) override { _viewport = rect; }
    void Clear(bool color, bool depth, const Color& value) override;
    void Draw(const DrawCall&) override {}
    void Blit(Texture* source, RenderTexture* destination, Material& material) override;
    bool ReadPixels(RenderTexture* source, const PixelRect& rect, std::vector<std::uint8_t>& rgba) override;

private:
    RenderTexture* _target = nullptr;
    PixelRect _viewport;
    Color _screenClear = Color::black();
};

}  // namespace engine
