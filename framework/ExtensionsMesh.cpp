// Extensions: the meshes below an object, as a local box and as one-frame draws.

#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/Extensions.h"

using engine::Bounds;
using engine::Matrix4x4;
using engine::SceneObject;

namespace {

// Placement of `part` relative to `root`.
Matrix4x4 RelativeTo(const SceneObject& root, const engine::Component& part) {
    // Read right to left: the local space of `part` goes to world space, then into the local space
    // of `root`, so the scene placement of `root` cancels out. For a component on `root` itself
    // the product is the identity, up to rounding.
    return root.transform().worldToLocalMatrix() * part.transform().localToWorldMatrix();
}

// One draw per submesh, last first; submeshes without a material are not drawn (as a
// renderer of the scene would skip them).
void DrawSubmeshes(const std::shared_ptr<engine::Mesh>& mesh, const engine::Renderer& renderer,
                   const Matrix4x4& placement, int layer, engine::Camera* camera) {
    const auto& materials = renderer.sharedMaterials();
    for (int submesh = mesh->subMeshCount() - 1; submesh >= 0; --submesh) {
        // The material list may be shorter than the submesh count, so the bound is tested before
        // the element is read. With 3 submeshes and 2 set materials, submesh 2 is skipped, then 1
        // and 0 are drawn.
        if (static_cast<std::size_t>(submesh) >= materials.size() || !materials[static_cast<std::size_t>(submesh)])
            continue;
        engine::Graphics::DrawMesh(mesh, placement, materials[static_cast<std::size_t>(submesh)], layer, camera, submesh);
    }
}

}  // namespace

Bounds Extensions::GetLocalMeshBounds(const SceneObject& targ) {
    // The starting value is a zero-size box at the local origin, which is also the result when no
    // mesh is found.
    Bounds result(engine::Vector3::zero(), engine::Vector3::zero());
    auto filters = targ.GetComponentsInChildren<engine::MeshFilter>();
    for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
        const auto& mesh = (*it)->sharedMesh();
        if (!mesh) continue;
        // Mesh bounds are in the space of their own part, so they are moved into the space of
        // `targ` before merging.
        result.Encapsulate(TransformBounds(RelativeTo(targ, **it), mesh->bounds()));
    }
    return result;
}

// Draws the hierarchy as if `targ` stood at `matrix`: its own place in the scene has no effect,
// but the offsets of its parts from it are kept.
void Extensions::Draw(const SceneObject& targ, const Matrix4x4& matrix, engine::Camera* camera, int layer) {
    auto renderers = targ.GetComponentsInChildren<engine::MeshRenderer>();
    for (auto it = renderers.rbegin(); it != renderers.rend(); ++it) {
        const engine::MeshRenderer& renderer = **it;
        const auto* filter = renderer.GetComponent<engine::MeshFilter>();
        if (filter == nullptr || !filter->sharedMesh()) continue;
        // -1 selects the layer of the object holding the renderer, so parts can land on different
        // layers.
        int drawLayer = layer == -1 ? renderer.sceneObject().layer() : layer;
        DrawSubmeshes(filter->sharedMesh(), renderer, matrix * RelativeTo(targ, renderer), drawLayer, camera);
    }
    // Skinned meshes keep their own layer and are seen by every camera.
    auto skinned = targ.GetComponentsInChildren<engine::SkinnedMeshRenderer>();
    for (auto it = skinned.rbegin(); it != skinned.rend(); ++it) {
        const engine::SkinnedMeshRenderer& renderer = **it;
        if (!renderer.sharedMesh()) continue;
        DrawSubmeshes(renderer.sharedMesh(), renderer, matrix * RelativeTo(targ, renderer), renderer.sceneObject().layer(),
                      nullptr);
    }
}

// `transform` replaces the placement of `targ`; it need not belong to the same hierarchy.
void Extensions::Draw(const SceneObject& targ, const engine::Transform& transform, engine::Camera* camera, int layer) {
    Draw(targ, transform.localToWorldMatrix(), camera, layer);
}

void Extensions::Draw(const SceneObject& targ, const engine::Vector3& position, const engine::Quaternion& rotation,
                      const engine::Vector3& scale, engine::Camera* camera, int layer) {
    Draw(targ, Matrix4x4::TRS(position, rotation, scale), camera, layer);
}
