#pragma once
// Builds a flat grid mesh of equal quads with texture coordinates, in the plane of two axes.
// The mesh is always whole quads: a size that is not a multiple of the quad size reaches past
// the right and bottom edges, and the texture repeats where the mesh outgrows it.

#include <memory>
#include <utility>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace TavikEngine {

class FlatMeshCreator {
public:
    class MeshParameters {
    public:
        /// Width and height of the wanted mesh. [Limit: >= 0] [Units: wu]
        engine::Vector2 _meshSize{1.0f, 1.0f};
        /// Size of one quad. [Limit: > 0] [Units: wu]
        engine::Vector2 _quadSize{1.0f, 1.0f};
        /// World size one repeat of the texture covers. [Units: wu]
        engine::Vector2 _textureSize{1.0f, 1.0f};
        /// The mesh's width direction.
        engine::Vector3 _xAxis{1.0f, 0.0f, 0.0f};
        /// The mesh's height direction.
        engine::Vector3 _yAxis{0.0f, 1.0f, 0.0f};
    };

    /// A new mesh for `meshParams`; `resOut` becomes the quad counts (columns, rows). Null,
    /// with an error, for a quad size that is not above 0 or a negative mesh size.
    [[nodiscard]] std::shared_ptr<engine::Mesh> CreateMesh(const MeshParameters& meshParams, std::pair<int, int>& resOut) const;
};

}  // namespace TavikEngine
