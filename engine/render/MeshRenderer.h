#pragma once
// Draws the mesh of the object's mesh filter with the renderer's materials.

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer final : public Renderer {
public:
    [[nodiscard]] Bounds bounds() const override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;

private:
    // The render pass asks every frame; the filter is looked up again only when the object's
    // components change, and the world box only when the pose or the mesh's box does.
    [[nodiscard]] const MeshFilter* Filter() const;
    [[nodiscard]] const Bounds& WorldBounds(const Matrix4x4& world, const Mesh& mesh) const;

    mutable const MeshFilter* _filter = nullptr;
    mutable std::uint32_t _filterVersion = 0;
    mutable const Mesh* _boundsMesh = nullptr;
    mutable Bounds _boundsLocal;
    mutable std::uint32_t _boundsPose = 0;
    mutable Bounds _boundsWorld;
};

}  // namespace engine
