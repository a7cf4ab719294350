// Flat grid meshes: vertices, texture coordinates, indices and quad counts.

#include "devtools/FlatMeshCreator.h"

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/testing/TestRuntime.h"

namespace {

using TavikEngine::FlatMeshCreator;

// Each test fills in mesh parameters, calls CreateMesh and checks the grid it returns. The mesh is
// centred on the origin, with vertices running left to right and rows from top to bottom, and the
// output pair receives the quad counts across and down. Sizes that do not divide evenly, other
// axes, a zero size and a zero quad cover the edge cases.
class FlatMeshCreatorTest : public engine::testing::RuntimeTest {};

TEST_F(FlatMeshCreatorTest, TheDefaultsMakeOneQuadOfFourVertices) {
    std::pair<int, int> res;
    const auto mesh = FlatMeshCreator().CreateMesh(FlatMeshCreator::MeshParameters(), res);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(res, std::make_pair(1, 1));
    const std::vector<engine::Vector3> positions = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
    const std::vector<engine::Vector2> uvs = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(mesh->vertices(), positions);
    EXPECT_EQ(mesh->uv(), uvs);
    // The quad is cut along the diagonal from vertex 1 to vertex 2, and both triangles wind the
    // same way, clockwise as seen from negative z, the side the normals face.
    EXPECT_EQ(mesh->triangles(), (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
    for (const auto& n : mesh->normals()) EXPECT_EQ(n, engine::Vector3(0, 0, -1));
    for (const auto& c : mesh->colors()) EXPECT_EQ(c, engine::Color::white());
}

TEST_F(FlatMeshCreatorTest, APartQuadRoundsUpAndReachesPastTheRightEdge) {
    FlatMeshCreator::MeshParameters params;
    params._meshSize = {2.5f, 1.0f};
    params._textureSize = {2.0f, 1.0f};
    std::pair<int, int> res;
    const auto mesh = FlatMeshCreator().CreateMesh(params, res);
    // A width of 2.5 in quads of 1 rounds up to 3 columns, hence 4 x 2 = 8 vertices and 3 x 6 = 18
    // indices. The left edge stays at -2.5 / 2 = -1.25, so the right one lands at -1.25 + 3 =
    // 1.75, where u is 3 / 2 = 1.5.
    EXPECT_EQ(res, std::make_pair(3, 1));
    ASSERT_EQ(mesh->vertexCount(), 8);
    EXPECT_FLOAT_EQ(mesh->vertices()[0].x, -1.25f);
    EXPECT_FLOAT_EQ(mesh->vertices()[3].x, 1.75f);
    EXPECT_FLOAT_EQ(mesh->uv()[3].x, 1.5f);  // the texture repeats past 1
    EXPECT_EQ(mesh->triangles().size(), 18u);
}

TEST_F(FlatMeshCreatorTest, OtherAxesLayTheGridInTheirPlane) {
    FlatMeshCreator::MeshParameters params;
    params._meshSize = {2.0f, 2.0f};
    params._xAxis = {0, 0, 1};
    params._yAxis = {0, 1, 0};
    std::pair<int, int> res;
    const auto mesh = FlatMeshCreator().CreateMesh(params, res);
    ASSERT_EQ(mesh->vertexCount(), 9);
    for (const auto& v : mesh->vertices()) EXPECT_FLOAT_EQ(v.x, 0.0f);
    // Two quads each way make rows of three vertices, so 0, 3 and 6 are the row starts.
    EXPECT_FLOAT_EQ(mesh->vertices()[0].y, 1.0f);
    EXPECT_FLOAT_EQ(mesh->vertices()[3].y, 0.0f);
    EXPECT_FLOAT_EQ(mesh->vertices()[6].y, -1.0f);
    // The normal is the y axis crossed with the x axis: (0,1,0) x (0,0,1) = (1,0,0). The default
    // axes give (0,0,-1) by the same rule.
    EXPECT_EQ(mesh->normals()[0], engine::Vector3(1, 0, 0));
}

TEST_F(FlatMeshCreatorTest, ZeroSizeGivesOneRowOfVerticesAndBadQuadsNothing) {
    FlatMeshCreator::MeshParameters params;
    params._meshSize = {0.0f, 1.0f};
    std::pair<int, int> res;
    const auto mesh = FlatMeshCreator().CreateMesh(params, res);
    EXPECT_EQ(res, std::make_pair(0, 1));
    // No columns still leaves one vertex for each of the two row edges, so the mesh exists but has
    // no triangles.
    EXPECT_EQ(mesh->vertexCount(), 2);
    EXPECT_TRUE(mesh->triangles().empty());
    params._quadSize = {0.0f, 1.0f};
    // A quad width of zero cannot divide the mesh size, so no mesh is returned at all.
    EXPECT_EQ(FlatMeshCreator().CreateMesh(params, res), nullptr);
}

}  // namespace
