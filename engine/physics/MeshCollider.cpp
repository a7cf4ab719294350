/*
 * Supplies physics with a static triangle surface. The sharedMesh setter copies a mesh's vertices
 * and indices and passes them to SetMesh, which checks and stores them and then calls
 * ShapeChanged. BuildShape and AppendLocalTriangles read the stored arrays and apply the scale
 * themselves, so later edits to the mesh have no effect until it is set again.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"

namespace engine {

ISLE_REGISTER_TYPE(MeshCollider, "engine.MeshCollider") {
    type.Base<Collider>().Property<std::shared_ptr<Mesh>>(
        "sharedMesh", [](const MeshCollider& c) { return c.sharedMesh(); },
        [](MeshCollider& c, const std::shared_ptr<Mesh>& mesh) { c.sharedMesh(mesh); });
}

void MeshCollider::sharedMesh(std::shared_ptr<Mesh> mesh) {
    _mesh = std::move(mesh);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // A null mesh leaves both arrays empty, which SetMesh accepts as a valid, empty collider.
    if (_mesh) {
        vertices = _mesh->vertices();
        for (std::uint32_t index : _mesh->triangles()) triangles.push_back(static_cast<int>(index));
    }
    SetMesh(std::move(vertices), std::move(triangles));
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    bool valid = triangles.size() % 3 == 0;
    // One bad index rejects the whole list. With 4 vertices, 0..3 pass and 4 fails; a mesh index
    // too large for int arrives negative and fails too.
    for (int index : triangles) valid = valid && index >= 0 && index < count;
    if (!valid) {
        Log::Error(std::string(LOG_TAG) + "SetMesh: triangle list of '" + name() + "' is not a list of vertex triples; mesh dropped");
        vertices.clear();
        triangles.clear();
    }
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

detail::OwnedShape MeshCollider::BuildShape(const Vector3& scale) const {
    detail::OwnedShape owned;
    if (_triangles.empty()) {
        // The collision object still needs a shape, and PackGroup marks this type as hollow so
        // that it forms no pairs.
        owned.shape = std::make_unique<btEmptyShape>();
        return owned;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        auto vertex = [&](std::size_t k) {
            return detail::ToBt(Vector3::Scale(_vertices[static_cast<std::size_t>(_triangles[i + k])], scale));
        };
        mesh->addTriangle(vertex(0), vertex(1), vertex(2), false);
    }
    owned.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    // The Bullet shape keeps only a pointer to the triangle data, so the two must be handed over
    // together.
    owned.mesh = std::move(mesh);
    return owned;
}

bool MeshCollider::ContainsLocal(const Vector3&, const Vector3&) const { return false; }

void MeshCollider::AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                        std::vector<int>& indices) const {
    // Indices are shifted past the vertices already there: after 8 existing vertices, index 2
    // becomes 10.
    const int first = static_cast<int>(vertices.size());
    for (const Vector3& v : _vertices) vertices.push_back(Vector3::Scale(v, scale));
    for (int index : _triangles) indices.push_back(first + index);
}

}  // namespace engine
