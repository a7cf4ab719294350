/*
 * Produces one render item for each submesh that has a material, and caches the mesh filter and
 * the world box between calls. Both public methods call Filter() before WorldBounds(), because a
 * change of components found there also discards the cached box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderMath.h"

namespace engine {

ISLE_REGISTER_TYPE(MeshRenderer, "engine.MeshRenderer") { type.Base<Renderer>(); }

namespace {
// Compares exactly, without a tolerance, so even a tiny change to the mesh's box causes a
// recompute.
bool SameBox(const Bounds& a, const Bounds& b) {
    const Vector3 ca = a.center(), cb = b.center(), ea = a.extents(), eb = b.extents();
    return ca.x == cb.x && ca.y == cb.y && ca.z == cb.z && ea.x == eb.x && ea.y == eb.y && ea.z == eb.z;
}
}  // namespace

const MeshFilter* MeshRenderer::Filter() const {
    const std::uint32_t version = sceneObject().componentsVersion();
    if (version != _filterVersion) {
        _filter = GetComponent<MeshFilter>();
        _filterVersion = version;
        _boundsMesh = nullptr;  // a replaced transform starts its pose versions again
    }
    return _filter;
}

const Bounds& MeshRenderer::WorldBounds(const Matrix4x4& world, const Mesh& mesh) const {
    const std::uint32_t pose = transform().worldPoseVersion();
    // The mesh's address is not enough as a key: a mesh edited in place keeps its address while
    // its box changes, so the local box is compared by value too.
    if (_boundsMesh != &mesh || pose != _boundsPose || !SameBox(mesh.bounds(), _boundsLocal)) {
        _boundsMesh = &mesh;
        _boundsPose = pose;
        _boundsLocal = mesh.bounds();
        _boundsWorld = TransformBounds(world, mesh.bounds());
    }
    return _boundsWorld;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = Filter();
    if (filter == nullptr || !filter->sharedMesh()) return Renderer::bounds();
    return WorldBounds(transform().localToWorldMatrix(), *filter->sharedMesh());
}

void MeshRenderer::CollectItems(std::vector<RenderItem>& out, const FacingView& /*facing*/) {
    const MeshFilter* filter = Filter();
    if (filter == nullptr || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    RenderItem item;
    item.mesh = &mesh;
    item.matrix = transform().localToWorldMatrix();
    item.worldBounds = WorldBounds(item.matrix, mesh);
    item.layer = sceneObject().layer();
    item.owner = this;
    const auto& materials = sharedMaterials();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const auto index = static_cast<std::size_t>(sub);
        // Materials pair with submeshes by position. The fallback to the mesh's defaults needs an
        // empty material list: with three submeshes and two materials, the third submesh gets none
        // and is skipped.
        item.material = index < materials.size() ? materials[index].get() : nullptr;
        // A model's own base colours show until the renderer is given materials.
        if (item.material == nullptr && materials.empty() && index < mesh.defaultMaterials().size()) {
            item.material = mesh.defaultMaterials()[index].get();
        }
        // The item is reused from one submesh to the next, and push_back copies it, so skipping
        // here leaves nothing behind in the list.
        if (item.material == nullptr) continue;
        item.submesh = sub;
        out.push_back(item);
    }
}

}  // namespace engine
