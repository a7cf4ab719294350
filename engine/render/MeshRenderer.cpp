#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderMath.h"

namespace engine {

ISLE_REGISTER_TYPE(MeshRenderer, "engine.MeshRenderer") { type.Base<Renderer>(); }

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) return Renderer::bounds();
    return TransformBounds(transform().localToWorldMatrix(), filter->sharedMesh()->bounds());
}

void MeshRenderer::CollectItems(std::vector<RenderItem>& out, const FacingView& /*facing*/) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) return;
    const Mesh& mesh = *filter->sharedMesh();
    RenderItem item;
    item.mesh = &mesh;
    item.matrix = transform().localToWorldMatrix();
    item.worldBounds = TransformBounds(item.matrix, mesh.bounds());
    item.layer = sceneObject().layer();
    item.owner = this;
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        item.material = MaterialFor(sub);
        // A model's own base colours show until the renderer is given materials.
        if (item.material == nullptr && sharedMaterials().empty() &&
            static_cast<std::size_t>(sub) < mesh.defaultMaterials().size()) {
            item.material = mesh.defaultMaterials()[static_cast<std::size_t>(sub)].get();
        }
        if (item.material == nullptr) continue;
        item.submesh = sub;
        out.push_back(item);
    }
}

}  // namespace engine
