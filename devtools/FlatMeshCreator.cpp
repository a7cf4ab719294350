/*
 * Lays out a grid of vertices row by row from the top left corner, then joins the corners of each
 * cell with two triangles. Neighbouring quads share vertices, and the index arithmetic relies on
 * the row-by-row order of the first pass.
 */
#include "devtools/FlatMeshCreator.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace TavikEngine {

std::shared_ptr<engine::Mesh> FlatMeshCreator::CreateMesh(const MeshParameters& p, std::pair<int, int>& resOut) const {
    resOut = {0, 0};
    // The comparisons are negated so that NaN sizes are refused too.
    if (!(p._quadSize.x > 0.0f && p._quadSize.y > 0.0f) || !(p._meshSize.x >= 0.0f && p._meshSize.y >= 0.0f)) {
        engine::Log::Error("[FlatMeshCreator] CreateMesh: the quad size must be above 0 and the mesh size 0 or more");
        return nullptr;
    }
    // With the default axes this is (0, 0, -1). It has unit length only when the axes are
    // perpendicular unit vectors.
    const engine::Vector3 normal = engine::Vector3::Cross(p._yAxis, p._xAxis);
    // A width of 2.5 with quads of 1 gives 3 columns; a width of 0 gives none, leaving one column
    // of vertices and no triangles.
    const int cols = static_cast<int>(std::ceil(p._meshSize.x / p._quadSize.x));
    const int rows = static_cast<int>(std::ceil(p._meshSize.y / p._quadSize.y));
    const int w = cols + 1;
    const auto count = static_cast<std::size_t>(w) * static_cast<std::size_t>(rows + 1);

    std::vector<engine::Vector3> positions, normals;
    std::vector<engine::Color> colours;
    std::vector<engine::Vector2> uvs;
    positions.reserve(count);
    normals.reserve(count);
    colours.reserve(count);
    uvs.reserve(count);
    const float uStep = p._quadSize.x / p._textureSize.x;
    const float vStep = p._quadSize.y / p._textureSize.y;
    // Centred by the wanted size, not the rounded-up one: width 2.5 with quads of 1 runs from
    // -1.25 to 1.75.
    engine::Vector3 rowStart = p._xAxis * (-p._meshSize.x / 2.0f) + p._yAxis * (p._meshSize.y / 2.0f);
    // Rows go downwards, so v starts at its largest and falls to about 0 at the bottom edge.
    float v = vStep * static_cast<float>(rows);
    for (int r = 0; r <= rows; ++r) {
        engine::Vector3 pos = rowStart;
        float u = 0.0f;
        for (int c = 0; c <= cols; ++c) {
            positions.push_back(pos);
            normals.push_back(normal);
            colours.push_back(engine::Color::white());
            uvs.emplace_back(u, v);
            pos = pos + p._xAxis * p._quadSize.x;
            u += uStep;
        }
        rowStart = rowStart - p._yAxis * p._quadSize.y;
        v -= vStep;
    }

    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) * 6);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const auto i = static_cast<std::uint32_t>(r * w + c);
            const auto uw = static_cast<std::uint32_t>(w);
            // Both triangles wind the same way. With 2 columns w is 3, so the first cell of the
            // second row has i = 3 and gives 3, 4, 6 and 4, 7, 6.
            for (std::uint32_t index : {i, i + 1, i + uw, i + 1, i + uw + 1, i + uw}) indices.push_back(index);
        }
    }

    auto mesh = engine::Mesh::Create("FlatMesh");
    mesh->vertices(std::move(positions));
    mesh->normals(std::move(normals));
    mesh->colors(std::move(colours));
    mesh->uv(std::move(uvs));
    mesh->triangles(std::move(indices));
    resOut = {cols, rows};
    return mesh;
}

}  // namespace TavikEngine
