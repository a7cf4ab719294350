/*
 * Checks mesh data on the CPU side, without drawing: sizes and facing of the built-in primitives,
 * index validation, the version counter, bounds and computed normals. The facing checks all rest
 * on one convention: for a triangle a, b, c, Cross(b - a, c - a) points to the side it is seen
 * from. Each test creates its TestRuntime before it touches a mesh and keeps it until the end of
 * the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Every triangle of a closed primitive must face away from the shape's inside.
int InwardTriangles(const Mesh& mesh, const Vector3& inside) {
    int wrong = 0;
    const auto& v = mesh.vertices();
    const auto tris = mesh.triangles();
    // The i + 2 bound leaves out an incomplete triple at the end instead of reading past it.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const Vector3 centre = (a + b + c) / 3.0f;
        Vector3 axisPoint = inside;
        // For the capsule the reference point slides along the core segment between y -0.5 and
        // 0.5: a triangle centred at y 0.9 is measured from 0.5, one at 0.2 from 0.2. For other
        // shapes the factor 0 puts it at y 0, whatever y the caller passed.
        axisPoint.y = std::clamp(centre.y, -0.5f, 0.5f) * (mesh.name() == "Capsule" ? 1.0f : 0.0f);
        // Only the sign matters, so n stays unnormalised. A triangle without area has a zero
        // normal and counts as wrong too.
        if (Vector3::Dot(n, centre - axisPoint) <= 0.0f) ++wrong;
    }
    return wrong;
}
}  // namespace

TEST(Mesh, PrimitivesHaveTheirSizesAndOutwardClockwiseFaces) {
    engine::testing::TestRuntime runtime;
    struct Row { PrimitiveType type; Vector3 size; bool closed; };
    const Row rows[] = {
        {PrimitiveType::Cube, {1, 1, 1}, true},     {PrimitiveType::Sphere, {1, 1, 1}, true},
        {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
        {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Quad, {1, 1, 0}, false},
    };
    for (const Row& row : rows) {
        auto mesh = Primitives::GetMesh(row.type);
        // This compares pointers, so each request for a type must return the same mesh object.
        EXPECT_EQ(mesh, Primitives::GetMesh(row.type)) << "shared";
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(row.size.x, size.x, 1e-3f) << mesh->name();
        EXPECT_NEAR(row.size.y, size.y, 1e-3f) << mesh->name();
        EXPECT_NEAR(row.size.z, size.z, 1e-3f) << mesh->name();
        EXPECT_EQ(mesh->vertices().size(), mesh->normals().size());
        EXPECT_EQ(mesh->vertices().size(), mesh->uv().size());
        // Flat shapes have no inside to measure from, so they are left to the checks after the
        // loop.
        if (row.closed) {
            EXPECT_EQ(0, InwardTriangles(*mesh, Vector3::zero())) << mesh->name();
        }
    }
    // Open shapes face the way they are seen from: the plane up, the quad towards -z.
    auto plane = Primitives::GetMesh(PrimitiveType::Plane);
    auto t = plane->triangles();
    const auto& pv = plane->vertices();
    EXPECT_GT(Vector3::Cross(pv[t[1]] - pv[t[0]], pv[t[2]] - pv[t[0]]).y, 0.0f);
    auto quad = Primitives::GetMesh(PrimitiveType::Quad);
    t = quad->triangles();
    const auto& qv = quad->vertices();
    EXPECT_LT(Vector3::Cross(qv[t[1]] - qv[t[0]], qv[t[2]] - qv[t[0]]).z, 0.0f);
}

TEST(Mesh, SetIndicesRefusesIndicesPastTheVertices) {
    engine::testing::TestRuntime runtime;
    auto mesh = Mesh::Create("Tri");
    mesh->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // With 3 vertices the valid indices are 0 to 2, so 3 is the first one refused. The whole call
    // is dropped, and submesh 0 stays empty.
    EXPECT_FALSE(mesh->SetIndices({0, 1, 3}, MeshTopology::Triangles, 0));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "Mesh.SetIndices: index 3 is out of bounds of the 3 vertices of 'Tri'"));
    EXPECT_TRUE(mesh->GetIndices(0).empty());
    // Setting submesh 2 first grows the list to three, with 0 and 1 left empty.
    EXPECT_TRUE(mesh->SetIndices({0, 1, 2}, MeshTopology::Triangles, 2));
    EXPECT_EQ(3, mesh->subMeshCount());
    EXPECT_EQ(1u, mesh->triangleCount());
    // Asking for a submesh that does not exist gives an empty list.
    EXPECT_TRUE(mesh->GetIndices(7).empty());
}

TEST(Mesh, ChangesBumpTheVersionAndBoundsFollowVertices) {
    engine::testing::TestRuntime runtime;
    auto mesh = Mesh::Create();
    const auto before = mesh->version();
    mesh->vertices({{5, 0, 0}, {7, 2, -1}});
    EXPECT_GT(mesh->version(), before);
    // The corners are taken per axis: min has x 5 and y 0 from the first vertex but z -1 from the
    // second. Nothing asks for a recalculation here.
    EXPECT_EQ(Vector3(5, 0, -1), mesh->bounds().min());
    EXPECT_EQ(Vector3(7, 2, 0), mesh->bounds().max());
}

TEST(Mesh, RecalculateNormalsFacesTheClockwiseSide) {
    engine::testing::TestRuntime runtime;
    auto mesh = Mesh::Create();
    mesh->vertices({{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}});
    mesh->triangles({0, 1, 2});
    mesh->RecalculateNormals();
    // The edges are (2, 0, 0) and (0, -2, 0). Their cross product is (0, 0, -4), which normalises
    // to -z.
    EXPECT_EQ(Vector3(0, 0, -1), mesh->normals()[0]);
}
