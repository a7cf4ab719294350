#pragma once
// Fades the colour alpha of the object's own material in or out.

#include <memory>

#include "presentation/FadeAlphaBase.h"

namespace engine {
class Material;
}

namespace TavikEngine {

class FadeMaterial : public FadeAlphaBase {
public:
    /// The renderer's own material instance; null before the first frame or without a renderer.
    [[nodiscard]] const std::shared_ptr<engine::Material>& _pMaterial() const { return _mat; }

protected:
    void Start() override;
    void SetAlpha(float alpha) override;

private:
    std::shared_ptr<engine::Material> _mat;
};

}  // namespace TavikEngine
