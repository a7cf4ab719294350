#pragma once
// Draws the mesh of the object's mesh filter with the renderer's materials.

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
public:
    [[nodiscard]] Bounds bounds() const override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;
};

}  // namespace engine
