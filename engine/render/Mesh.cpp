/*
 * Holds the geometry in main memory and keeps the bounds and version counter in step with it. The
 * setters replace whole arrays and bump the version through Touch; setting positions also
 * recomputes the bounds. Indices are checked against the vertex count at the time they are set, so
 * positions have to go in first. RecalculateNormals then follows the stored indices into the
 * positions without checking them again.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"

namespace engine {

ISLE_REGISTER_TYPE(Mesh, "engine.Mesh") {}

namespace {
// GetIndices returns a reference, so an index out of range needs an empty list that outlives the
// call.
const std::vector<std::uint32_t> kNoIndices;
}

Mesh::Mesh() : Mesh("Mesh") {}

Mesh::Mesh(std::string_view meshName) {
    name(meshName);
    // A new mesh starts with one empty triangle submesh, the same state Clear goes back to.
    _subMeshes.resize(1);
}

Mesh::~Mesh() { RenderDevice::ReleaseMesh(GetInstanceID()); }

std::shared_ptr<Mesh> Mesh::Create(std::string_view meshName) { return std::make_shared<Mesh>(meshName); }

// Fields are copied by hand, so a new field has to be added here as well. The version is left out
// and starts at 1 again. Default materials are shared with the source, not cloned.
std::shared_ptr<Mesh> Mesh::Copy(const Mesh& source) {
    auto copy = std::make_shared<Mesh>(source.name() + " Instance");
    copy->_vertices = source._vertices;
    copy->_normals = source._normals;
    copy->_uv = source._uv;
    copy->_colors = source._colors;
    copy->_boneIndices = source._boneIndices;
    copy->_bindposes = source._bindposes;
    copy->_subMeshes = source._subMeshes;
    copy->_defaultMaterials = source._defaultMaterials;
    copy->_bounds = source._bounds;
    copy->_dynamic = source._dynamic;
    return copy;
}

// Materials are not geometry, so the version stays as it is.
void Mesh::defaultMaterials(std::vector<std::shared_ptr<Material>> value) { _defaultMaterials = std::move(value); }

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _boneIndices.clear();
    _bindposes.clear();
    // Default materials and the dynamic flag survive a clear.
    _subMeshes.assign(1, SubMesh{});
    _bounds = Bounds();
    Touch();
}

void Mesh::vertices(std::vector<Vector3> value) {
    _vertices = std::move(value);
    // This replaces any box set through bounds(value), so a custom box has to be set after the
    // positions.
    RecalculateBounds();
    Touch();
}

void Mesh::normals(std::vector<Vector3> value) { _normals = std::move(value); Touch(); }
void Mesh::uv(std::vector<Vector2> value) { _uv = std::move(value); Touch(); }
void Mesh::colors(std::vector<Color> value) { _colors = std::move(value); Touch(); }
void Mesh::boneIndices(std::vector<int> value) { _boneIndices = std::move(value); Touch(); }
void Mesh::bindposes(std::vector<Matrix4x4> value) { _bindposes = std::move(value); Touch(); }

void Mesh::subMeshCount(int count) {
    // A negative count is treated as 0, which leaves no submesh until SetIndices adds one.
    _subMeshes.resize(static_cast<std::size_t>(std::max(0, count)));
    Touch();
}

std::vector<std::uint32_t> Mesh::triangles() const {
    std::vector<std::uint32_t> all;
    for (const SubMesh& sub : _subMeshes) {
        if (sub.topology == MeshTopology::Triangles) all.insert(all.end(), sub.indices.begin(), sub.indices.end());
    }
    return all;
}

void Mesh::triangles(std::vector<std::uint32_t> indices) {
    _subMeshes.assign(1, SubMesh{});
    SetIndices(std::move(indices), MeshTopology::Triangles, 0);
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return kNoIndices;
    return _subMeshes[static_cast<std::size_t>(submesh)].indices;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return MeshTopology::Triangles;
    return _subMeshes[static_cast<std::size_t>(submesh)].topology;
}

bool Mesh::SetIndices(std::vector<std::uint32_t> indices, MeshTopology topology, int submesh) {
    if (submesh < 0) {
        Log::Error("Mesh.SetIndices: submesh index " + std::to_string(submesh) + " is negative on '" + name() + "'");
        return false;
    }
    // The whole list is checked before anything is stored, so a refusal leaves the submeshes
    // untouched. With 4 vertices index 3 passes and 4 is refused; with none, only an empty list
    // passes.
    for (std::uint32_t index : indices) {
        if (index >= _vertices.size()) {
            Log::Error("Mesh.SetIndices: index " + std::to_string(index) + " is out of bounds of the " +
                       std::to_string(_vertices.size()) + " vertices of '" + name() + "'");
            return false;
        }
    }
    // Gaps become empty triangle lists: setting submesh 3 on a mesh with one submesh makes four,
    // with 1 and 2 empty.
    if (submesh >= subMeshCount()) _subMeshes.resize(static_cast<std::size_t>(submesh) + 1);
    _subMeshes[static_cast<std::size_t>(submesh)] = {std::move(indices), topology};
    Touch();
    return true;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box: x values 2
    // and 5 give 2 to 5, not 0 to 5.
    Vector3 lo = _vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> result(_vertices.size(), Vector3::zero());
    for (const SubMesh& sub : _subMeshes) {
        if (sub.topology != MeshTopology::Triangles) continue;
        // Written as i + 2 < size because size() - 2 would wrap around on an empty list. Leftover
        // indices are skipped: 7 indices give the triangles at 0 and 3.
        for (std::size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
            const std::uint32_t a = sub.indices[i], b = sub.indices[i + 1], c = sub.indices[i + 2];
            // Clockwise front faces (as seen by the camera): the face normal is (b - a) x (c - a).
            const Vector3 n = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            // The cross product is added at full length, twice the triangle's area, so larger
            // faces weigh more: a right triangle with legs 2 and 3 adds a vector of length 6.
            // Vertices shared between triangles, also across submeshes, collect the sum of their
            // faces.
            result[a] += n;
            result[b] += n;
            result[c] += n;
        }
    }
    for (Vector3& n : result) n = n.normalized();
    _normals = std::move(result);
    Touch();
}

std::size_t Mesh::triangleCount() const {
    std::size_t count = 0;
    for (const SubMesh& sub : _subMeshes) {
        // Integer division drops an incomplete last triangle, matching the loop in
        // RecalculateNormals.
        if (sub.topology == MeshTopology::Triangles) count += sub.indices.size() / 3;
    }
    return count;
}

}  // namespace engine
