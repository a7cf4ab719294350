#pragma once
// Meshes by resource path, for Resources::Load<Mesh> and {"asset": path} in files:
//   "Primitives/Cube", "Primitives/Sphere", "Primitives/Capsule", "Primitives/Cylinder",
//   "Primitives/Plane", "Primitives/Quad"   the shared built-in primitives
//   "Models/Hut"   resources/Models/Hut.glb or .gltf (glTF 2.0, see GltfReader.h)
// A model is read once per path; its base colours become the mesh's default materials.

#include <string_view>

namespace engine {

class Mesh;

class MeshLoader {
public:
    static constexpr const char* kPrimitivesFolder = "Primitives/";

    /// The mesh at `path`; null when there is none, with an error naming the file and place
    /// when a model file is there but can't be read.
    [[nodiscard]] static Mesh* Load(std::string_view path);
};

}  // namespace engine
