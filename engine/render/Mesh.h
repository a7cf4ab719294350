#pragma once
// Geometry: vertex positions with optional normals, texture coordinates, colours and rigid
// bone links, and one index list per submesh. Renderers share meshes; every change bumps
// `version()` so the GPU copy is refreshed before the next draw.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Asset.h"

namespace engine {

class Material;

enum class MeshTopology { Triangles = 0, Lines = 3, LineStrip = 4, Points = 5 };

class Mesh final : public Asset {
public:
    Mesh();
    explicit Mesh(std::string_view name);
    ~Mesh() override;

    /// A new, empty mesh owned by a shared pointer.
    [[nodiscard]] static std::shared_ptr<Mesh> Create(std::string_view name = "Mesh");
    /// A copy of `source` (the instance a mesh filter makes when its mesh is edited).
    [[nodiscard]] static std::shared_ptr<Mesh> Copy(const Mesh& source);

    /// Removes every vertex and index; keeps the name.
    void Clear();

    [[nodiscard]] const std::vector<Vector3>& vertices() const { return _vertices; }
    /// Sets the positions. Attributes of another length are dropped when drawn.
    void vertices(std::vector<Vector3> value);
    [[nodiscard]] int vertexCount() const { return static_cast<int>(_vertices.size()); }
    [[nodiscard]] const std::vector<Vector3>& normals() const { return _normals; }
    void normals(std::vector<Vector3> value);
    [[nodiscard]] const std::vector<Vector2>& uv() const { return _uv; }
    void uv(std::vector<Vector2> value);
    [[nodiscard]] const std::vector<Color>& colors() const { return _colors; }
    void colors(std::vector<Color> value);

    /// Index of the one bone each vertex follows (rigid skinning); empty for none.
    [[nodiscard]] const std::vector<int>& boneIndices() const { return _boneIndices; }
    void boneIndices(std::vector<int> value);
    /// Inverse of each bone's local-to-mesh matrix at bind time.
    [[nodiscard]] const std::vector<Matrix4x4>& bindposes() const { return _bindposes; }
    void bindposes(std::vector<Matrix4x4> value);

    /// Number of index lists. Setting it adds empty triangle lists or drops the last ones.
    [[nodiscard]] int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    void subMeshCount(int count);
    /// Every triangle index of every triangle submesh, in submesh order.
    [[nodiscard]] std::vector<std::uint32_t> triangles() const;
    /// Makes the mesh one triangle submesh with `indices` (three per triangle).
    void triangles(std::vector<std::uint32_t> indices);
    /// The index list of `submesh`; empty for an index out of range.
    [[nodiscard]] const std::vector<std::uint32_t>& GetIndices(int submesh) const;
    [[nodiscard]] MeshTopology GetTopology(int submesh) const;
    /// Sets one submesh's indices; grows the submesh count when needed. Indices at or past
    /// the vertex count are refused with an error.
    bool SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int submesh);

    /// Local bounding box of the positions (updated by RecalculateBounds and on vertex change).
    [[nodiscard]] const Bounds& bounds() const { return _bounds; }
    void bounds(const Bounds& value) { _bounds = value; }
    void RecalculateBounds();
    /// Smooth normals from the triangles (area weighted), for meshes built in code.
    void RecalculateNormals();

    /// Materials a model file gives its submeshes (its base colours), used by renderers that
    /// name none of their own; empty for meshes built in code.
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& defaultMaterials() const { return _defaultMaterials; }
    void defaultMaterials(std::vector<std::shared_ptr<Material>> value);

    /// Whether the mesh may change often (keeps a streaming GPU buffer).
    [[nodiscard]] bool isDynamic() const { return _dynamic; }
    void MarkDynamic() { _dynamic = true; }

    /// Bumped on every change; GPU copies compare it.
    [[nodiscard]] std::uint64_t version() const { return _version; }
    /// Number of triangles over all triangle submeshes.
    [[nodiscard]] std::size_t triangleCount() const;

private:
    struct SubMesh {
        std::vector<std::uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    void Touch() { ++_version; }

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<int> _boneIndices;
    std::vector<Matrix4x4> _bindposes;
    std::vector<SubMesh> _subMeshes;
    std::vector<std::shared_ptr<Material>> _defaultMaterials;
    Bounds _bounds;
    std::uint64_t _version = 1;
    bool _dynamic = false;
};

}  // namespace engine
