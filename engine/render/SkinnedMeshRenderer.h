#pragma once
// A renderer whose mesh follows bone transforms: each vertex rides on the one bone the
// mesh names for it (rigid skinning), which is all greybox characters need. Without bones
// it draws like a mesh renderer at its own transform.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class SkinnedMeshRenderer final : public Renderer {
public:
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void sharedMesh(std::shared_ptr<Mesh> value) { _mesh = std::move(value); }
    /// The transforms the mesh's bone indices refer to.
    [[nodiscard]] const std::vector<Ref<Transform>>& bones() const { return _bones; }
    void bones(std::vector<Ref<Transform>> value) { _bones = std::move(value); }
    [[nodiscard]] Transform* rootBone() const { return _rootBone.get(); }
    void rootBone(Transform* value) { _rootBone = value; }

    [[nodiscard]] Bounds bounds() const override;
    void CollectItems(std::vector<RenderItem>& out, const FacingView& facing) override;

private:
    friend struct SkinnedMeshRendererFields;
    void Skin();

    std::shared_ptr<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;
    std::shared_ptr<Mesh> _skinned;  // this frame's world-space copy
};

}  // namespace engine
