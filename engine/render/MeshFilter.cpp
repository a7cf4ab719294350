/*
 * Gives a filter its own mesh copy on the first call to mesh(); assigning a mesh resets _ownCopy,
 * so the new one is copied again before editing.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"

namespace engine {

struct MeshFilterFields {
    static constexpr auto mesh = &MeshFilter::_mesh;
};

ISLE_REGISTER_TYPE(MeshFilter, "engine.MeshFilter") {
    type.Base<Component>().Field("_mesh", MeshFilterFields::mesh);
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (_mesh && !_ownCopy) {
        _mesh = Mesh::Copy(*_mesh);
        _ownCopy = true;
    }
    return _mesh;
}

}  // namespace engine
