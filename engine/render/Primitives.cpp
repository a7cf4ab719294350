/*
 * Generates the built-in shapes and hands them out as shared meshes. Each Build function fills a
 * Builder with vertices and triangles, and Builder::Finish turns the triangles to face outwards
 * and moves the arrays into a new mesh. GetMesh runs this once per type and keeps the result in
 * Cache; Create puts that mesh on a new object with the default material. Since callers get the
 * same mesh, changing it would change every primitive of its type.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cmath>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Gathers one mesh. The three vertex arrays grow together through Add, so an index means the same
// vertex in each of them. Finish moves the arrays out, so a Builder makes a single mesh.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    // Generated surfaces are convex pieces, so each triangle can be turned to face along
    // its vertices' normals instead of getting the winding right by hand for each shape.
    void OrientTriangles() {
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3& a = positions[indices[i]];
            const Vector3 face = Vector3::Cross(positions[indices[i + 1]] - a, positions[indices[i + 2]] - a);
            const Vector3 expected = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
            // Swapping two corners reverses the winding. For the quad's first triangle the cross
            // product is (0, 0, -1) and the normals add up to (0, 0, -3); their dot product is 3,
            // so it is kept. Hence the builders need correct normals but may list corners in
            // either direction.
            if (Vector3::Dot(face, expected) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
        }
    }

    std::shared_ptr<Mesh> Finish(std::string_view name) {
        // Must come before the moves, as it reads positions and normals.
        OrientTriangles();
        auto mesh = Mesh::Create(name);
        mesh->vertices(std::move(positions));
        mesh->normals(std::move(normals));
        mesh->uv(std::move(uvs));
        mesh->triangles(std::move(indices));
        return mesh;
    }
};

// A grid of (rows + 1) x (columns + 1) vertices joined into quads.
void GridIndices(Builder& b, std::uint32_t first, int rows, int columns) {
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::uint32_t i = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            // With 24 columns the stride is 25, so row 1, column 2 of a grid starting at 0 has i =
            // 27 and gives the triangles 27, 28, 52 and 28, 53, 52.
            b.Tri(i, i + 1, i + stride);
            b.Tri(i + 1, i + stride + 1, i + stride);
        }
    }
}

// Each face gets its own four vertices, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade as if rounded.
std::shared_ptr<Mesh> BuildCube() {
    Builder b;
    const std::array<Vector3, 6> faces = {Vector3(0, 0, -1), Vector3(0, 0, 1), Vector3(1, 0, 0),
                                          Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0)};
    for (const Vector3& n : faces) {
        // On the top and bottom faces the y axis is parallel to the normal and the cross product
        // below would be zero, so z stands in as up.
        const Vector3 up = std::abs(n.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Vector3 right = Vector3::Cross(up, -n);
        const Vector3 c = n * 0.5f;
        const Vector3 r = right * 0.5f, u = up * 0.5f;
        const std::uint32_t tl = b.Add(c - r + u, n, {0, 1});
        const std::uint32_t tr = b.Add(c + r + u, n, {1, 1});
        const std::uint32_t br = b.Add(c + r - u, n, {1, 0});
        const std::uint32_t bl = b.Add(c - r - u, n, {0, 0});
        b.Tri(tl, tr, br);
        b.Tri(tl, br, bl);
    }
    return b.Finish("Cube");
}

// A sphere of radius 0.5 whose upper half is lifted by `halfGap` and lower half lowered by
// it: a sphere for 0, the capsule's ends for 0.5.
std::shared_ptr<Mesh> BuildRoundBody(std::string_view name, float halfGap) {
    constexpr int kRings = 16;  // even, so the equator is a ring
    constexpr int kSegments = 24;
    Builder b;
    std::vector<int> ringRows;
    for (int i = 0; i <= kRings; ++i) {
        ringRows.push_back(i);
        // For the capsule, 17 rings become 18 rows. Rows 8 and 9 are both the equator, one lifted
        // by 0.5 and one lowered by 0.5, and the band between them forms the straight side.
        if (halfGap > 0.0f && i == kRings / 2) ringRows.push_back(i);  // the equator twice
    }
    for (std::size_t row = 0; row < ringRows.size(); ++row) {
        const int i = ringRows[row];
        const bool upper = halfGap > 0.0f ? row <= static_cast<std::size_t>(kRings / 2) : true;
        const float theta = Mathf::PI * static_cast<float>(i) / kRings;
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing them
        // would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
            const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const float lift = halfGap > 0.0f ? (upper ? halfGap : -halfGap) : 0.0f;
            // v follows the row, not the height, so the two equator rows of the capsule get
            // different values, about 0.53 and 0.47.
            const float v = 1.0f - static_cast<float>(row) / static_cast<float>(ringRows.size() - 1);
            b.Add(n * 0.5f + Vector3(0, lift, 0), n, {static_cast<float>(j) / kSegments, v});
        }
    }
    GridIndices(b, 0, static_cast<int>(ringRows.size()) - 1, kSegments);
    // The poles' degenerate triangles have a zero face normal and are dropped.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const Vector3& a = b.positions[b.indices[i]];
        const Vector3 face = Vector3::Cross(b.positions[b.indices[i + 1]] - a, b.positions[b.indices[i + 2]] - a);
        // A small threshold is used instead of zero because the sine of a rounded pi is not
        // exactly 0. Each pole loses 24 triangles, which leaves the sphere 720 of its 768.
        if (face.sqrMagnitude() > 1e-12f) kept.insert(kept.end(), {b.indices[i], b.indices[i + 1], b.indices[i + 2]});
    }
    b.indices = std::move(kept);
    return b.Finish(name);
}

std::shared_ptr<Mesh> BuildCylinder() {
    constexpr int kSegments = 24;
    Builder b;
    const std::uint32_t side = static_cast<std::uint32_t>(b.positions.size());
    for (int row = 0; row <= 1; ++row) {
        const float y = row == 0 ? 1.0f : -1.0f;
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
            const Vector3 n(std::cos(phi), 0, std::sin(phi));
            b.Add(n * 0.5f + Vector3(0, y, 0), n, {static_cast<float>(j) / kSegments, row == 0 ? 1.0f : 0.0f});
        }
    }
    GridIndices(b, side, 1, kSegments);
    // The caps have rim vertices of their own, since their normals point along y while the side's
    // point outwards. Their uvs map the disc into the middle of the texture.
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n(0, y, 0);
        const std::uint32_t centre = b.Add(Vector3(0, y, 0), n, {0.5f, 0.5f});
        const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
        for (int j = 0; j <= kSegments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
            const float cx = std::cos(phi), cz = std::sin(phi);
            b.Add(Vector3(cx * 0.5f, y, cz * 0.5f), n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
        }
        // Both caps are listed in the same direction; OrientTriangles then flips the top one.
        for (int j = 0; j < kSegments; ++j) b.Tri(centre, first + j, first + j + 1);
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> BuildPlane() {
    constexpr int kCells = 10;
    Builder b;
    for (int r = 0; r <= kCells; ++r) {
        for (int c = 0; c <= kCells; ++c) {
            // x and z fall from 5 to -5 as u and v rise, so uv (0, 0) lies at the (5, 0, 5)
            // corner. The 11 by 11 vertices make 200 triangles.
            const float x = 5.0f - static_cast<float>(c);
            const float z = 5.0f - static_cast<float>(r);
            b.Add(Vector3(x, 0, z), Vector3::up(), {static_cast<float>(c) / kCells, static_cast<float>(r) / kCells});
        }
    }
    GridIndices(b, 0, kCells, kCells);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> BuildQuad() {
    Builder b;
    const Vector3 n(0, 0, -1);
    const std::uint32_t tl = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    const std::uint32_t tr = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t br = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t bl = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    b.Tri(tl, tr, br);
    b.Tri(tl, br, bl);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Build(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return BuildRoundBody("Sphere", 0.0f);
        case PrimitiveType::Capsule: return BuildRoundBody("Capsule", 0.5f);
        case PrimitiveType::Cylinder: return BuildCylinder();
        case PrimitiveType::Cube: return BuildCube();
        case PrimitiveType::Plane: return BuildPlane();
        case PrimitiveType::Quad: return BuildQuad();
    }
    // Reached only for a value outside the enumeration; Name falls back to the cube as well.
    return BuildCube();
}

// Meshes outlive tests: they are immutable shared data, so they are not reset.
std::array<std::shared_ptr<Mesh>, 6>& Cache() {
    // Allocated once and never deleted, so the meshes remain usable while other static objects are
    // being destroyed. The array is indexed by the value of PrimitiveType, so its size has to grow
    // with that enumeration.
    static auto* cache = new std::array<std::shared_ptr<Mesh>, 6>();
    return *cache;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::GetMesh(PrimitiveType type) {
    auto& slot = Cache()[static_cast<std::size_t>(type)];
    if (!slot) slot = Build(type);
    return slot;
}

SceneObject* Primitives::Create(PrimitiveType type, std::string_view name) {
    SceneObject* object = SceneObject::Create(name.empty() ? std::string_view(Name(type)) : name);
    object->AddComponent<MeshFilter>()->sharedMesh(GetMesh(type));
    object->AddComponent<MeshRenderer>()->sharedMaterial(Material::Default());
    return object;
}

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Cube";
}

}  // namespace engine
