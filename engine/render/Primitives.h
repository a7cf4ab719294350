#pragma once
// The built-in primitive meshes, generated once and shared: a unit cube, a sphere of
// radius 0.5, a capsule and a cylinder of radius 0.5 and height 2 along y, a 10 by 10 plane
// facing up and a unit quad facing -z. Front faces wind clockwise as seen by the camera.

#include <memory>
#include <string_view>

namespace engine {

class Mesh;
class SceneObject;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Primitives {
public:
    /// The shared mesh of `type`; never null.
    [[nodiscard]] static std::shared_ptr<Mesh> GetMesh(PrimitiveType type);
    /// A new root object with a mesh filter holding the primitive and a mesh renderer with
    /// the default lit material.
    static SceneObject* Create(PrimitiveType type, std::string_view name = {});
    /// The primitive's name: "Sphere", "Capsule", "Cylinder", "Cube", "Plane" or "Quad".
    [[nodiscard]] static const char* Name(PrimitiveType type);
};

}  // namespace engine
