/*
 * Draws a mesh whose vertices each follow a single bone. CollectItems has Skin compute the
 * vertices on the CPU into a private mesh that is already in world space, then adds one item per
 * submesh that has a material. When there are no bones, or not one bone index per vertex, the
 * shared mesh is drawn with the renderer's own matrix instead. bounds() relies on the copy left by
 * the latest Skin call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderMath.h"

namespace engine {

struct SkinnedMeshRendererFields {
    static constexpr auto mesh = &SkinnedMeshRenderer::_mesh;
    static constexpr auto bones = &SkinnedMeshRenderer::_bones;
    static constexpr auto rootBone = &SkinnedMeshRenderer::_rootBone;
};

ISLE_REGISTER_TYPE(SkinnedMeshRenderer, "engine.SkinnedMeshRenderer") {
    type.Base<Renderer>()
        .Field("_mesh", SkinnedMeshRendererFields::mesh)
        .Field("_bones", SkinnedMeshRendererFields::bones)
        .Field("_rootBone", SkinnedMeshRendererFields::rootBone);
}

namespace {
bool UsesBones(const Mesh& mesh, const std::vector<Ref<Transform>>& bones) {
    // The sizes must match because Skin reads an index for every vertex without checking the
    // list's length.
    return !bones.empty() && mesh.boneIndices().size() == mesh.vertices().size();
}
}  // namespace

Bounds SkinnedMeshRenderer::bounds() const {
    if (!_mesh) return Renderer::bounds();
    // Before the first Skin call there is no copy yet, so the box comes from the unskinned mesh.
    if (_skinned && UsesBones(*_mesh, _bones)) return _skinned->bounds();
    return TransformBounds(transform().localToWorldMatrix(), _mesh->bounds());
}

void SkinnedMeshRenderer::Skin() {
    if (!_skinned) {
        _skinned = Mesh::Create(_mesh->name() + " (Skinned)");
        _skinned->MarkDynamic();
    }
    const auto& source = _mesh->vertices();
    const auto& normals = _mesh->normals();
    const auto& binds = _mesh->bindposes();
    const auto& links = _mesh->boneIndices();
    const Matrix4x4 own = transform().localToWorldMatrix();
    // Starting from the renderer's own matrix means that vertices of a missing bone stay with the
    // renderer.
    std::vector<Matrix4x4> boneMatrices(_bones.size(), own);
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        if (Transform* bone = _bones[b].get()) {
            // The bind pose takes a vertex from mesh space into the bone's space, and the bone
            // then takes it to the world. For a bone bound at height 1, a vertex at 1.5 becomes
            // 0.5; with the bone now at height 3 it lands at 3.5.
            boneMatrices[b] = b < binds.size() ? bone->localToWorldMatrix() * binds[b] : bone->localToWorldMatrix();
        }
    }
    std::vector<Vector3> positions(source.size());
    std::vector<Vector3> worldNormals(normals.size());
    for (std::size_t v = 0; v < source.size(); ++v) {
        const int link = links[v];
        // An index outside the bone list, such as -1, falls back to the renderer's own matrix.
        const Matrix4x4& m = link >= 0 && static_cast<std::size_t>(link) < boneMatrices.size() ? boneMatrices[link] : own;
        positions[v] = m.MultiplyPoint3x4(source[v]);
        if (v < normals.size()) worldNormals[v] = m.MultiplyVector(normals[v]).normalized();
    }
    // Compared before the new vertices go in, as the vertex counts would match afterwards.
    const bool topologyChanged = _skinned->vertexCount() != _mesh->vertexCount() || _skinned->subMeshCount() != _mesh->subMeshCount();
    _skinned->vertices(std::move(positions));
    _skinned->normals(std::move(worldNormals));
    if (topologyChanged) {
        _skinned->uv(_mesh->uv());
        _skinned->colors(_mesh->colors());
        _skinned->subMeshCount(_mesh->subMeshCount());
        for (int s = 0; s < _mesh->subMeshCount(); ++s) _skinned->SetIndices(_mesh->GetIndices(s), _mesh->GetTopology(s), s);
    }
}

void SkinnedMeshRenderer::CollectItems(std::vector<RenderItem>& out, const FacingView& /*facing*/) {
    if (!_mesh) return;
    RenderItem item;
    item.layer = sceneObject().layer();
    item.owner = this;
    if (UsesBones(*_mesh, _bones)) {
        Skin();
        // item.matrix is left at its default: these vertices are in world space, and the
        // renderer's matrix would move them a second time.
        item.mesh = _skinned.get();
        item.worldBounds = _skinned->bounds();
    } else {
        item.mesh = _mesh.get();
        item.matrix = transform().localToWorldMatrix();
        item.worldBounds = TransformBounds(item.matrix, _mesh->bounds());
    }
    for (int sub = 0; sub < _mesh->subMeshCount(); ++sub) {
        item.material = MaterialFor(sub);
        if (item.material == nullptr) continue;
        item.submesh = sub;
        out.push_back(item);
    }
}

}  // namespace engine
