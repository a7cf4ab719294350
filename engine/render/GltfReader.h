#pragma once
// Engine-internal: reads a glTF 2.0 model (.gltf with its buffers, or .glb) into one mesh.
// Every triangle primitive of the default scene's nodes becomes a submesh, placed by its
// node's transform; positions, normals, texture coordinates and vertex colours are kept,
// and each primitive's base colour becomes its default material. glTF is right-handed, so
// x is mirrored into the engine's left-handed space, and each triangle's winding is turned
// from glTF's counter-clockwise front faces to the engine's clockwise ones.

#include <memory>
#include <string>

namespace engine {

class ContentErrors;
class Mesh;

class GltfReader {
public:
    /// The mesh in `file` (an absolute path), named `name`; null with errors added (the
    /// place being the file's own part, such as "meshes[0].primitives[1]") when the file
    /// can't be read or holds no triangle mesh.
    [[nodiscard]] static std::shared_ptr<Mesh> Read(const std::string& file, const std::string& name, ContentErrors& errors);
};

}  // namespace engine
