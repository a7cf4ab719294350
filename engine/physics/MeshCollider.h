#pragma once
// A collider made of a triangle list in the object's local space, from a mesh or given
// directly. It is always static (it follows its transform but never joins a moving body) and
// one-sided for rays: rays hit only the faces they meet from the front (clockwise seen from
// outside).

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    /// The mesh whose triangles (all triangle submeshes, at the time of setting) the collider
    /// takes; null empties it.
    [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void sharedMesh(std::shared_ptr<Mesh> mesh);

    /// Replaces the triangles: `triangles` holds three vertex indices per triangle. Indices out
    /// of range drop the mesh with a logged error.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    [[nodiscard]] const std::vector<Vector3>& vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<int>& triangles() const { return _triangles; }

    static constexpr const char* LOG_TAG = "[MeshCollider] ";

protected:
    detail::OwnedShape BuildShape(const Vector3& scale) const override;
    [[nodiscard]] bool ContainsLocal(const Vector3& point, const Vector3& scale) const override;
    void AppendLocalTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    [[nodiscard]] bool CanJoinBody() const override { return false; }

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace engine
