/*
 * Loads meshes by resource path and compares them with known results: the built-in primitives, a
 * small glTF model kept in two files, and several models that must fail to load. The fixture
 * switches the application's data path to the test data, and the paths passed to Resources::Load
 * carry no file extension. A failing load is checked from two sides: the result is null, and the
 * captured log holds an error that names the file and, where there is one, the place inside it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/Primitives.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class MeshLoaderTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Application::dataPath(ISLE_TEST_DATA_DIR); }
    // The data path is static on Application, so it outlives the test. Without this line, later
    // tests in the same program would still look in the test data directory.
    void TearDown() override { Application::dataPath(ISLE_ASSETS_DIR); }
};
}  // namespace

TEST_F(MeshLoaderTest, GivesTheSharedPrimitivesByName) {
    const std::pair<const char*, PrimitiveType> rows[] = {
        {"Primitives/Cube", PrimitiveType::Cube},         {"Primitives/Sphere", PrimitiveType::Sphere},
        {"Primitives/Capsule", PrimitiveType::Capsule},   {"Primitives/Cylinder", PrimitiveType::Cylinder},
        {"Primitives/Plane", PrimitiveType::Plane},       {"Primitives/Quad", PrimitiveType::Quad},
    };
    // Raw pointers are compared, so an equal copy would fail: the path must lead to the very mesh
    // that Primitives hands out.
    for (const auto& [path, type] : rows) EXPECT_EQ(Resources::Load<Mesh>(path), Primitives::GetMesh(type).get()) << path;
    EXPECT_EQ(Resources::Load<Mesh>("Primitives/Cone"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("Render/Models/Nothing"), nullptr);
}

// The model: a quad (red "Roof") and a vertex-coloured triangle ("Wall"), both facing +z,
// under a node moved up by 2. glTF is right-handed, so x comes out mirrored.
TEST_F(MeshLoaderTest, ReadsAGltfModelWithSubmeshesAttributesBoundsAndBaseColours) {
    // Both files must pass the same expectations, and the trace tells which one failed.
    for (const char* path : {"Render/Models/Hut", "Render/Models/HutBinary"}) {
        SCOPED_TRACE(path);
        Mesh* mesh = Resources::Load<Mesh>(path);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(Resources::Load<Mesh>(path), mesh) << "one instance per path";
        // Four quad corners plus three triangle corners make 7. The submeshes share one vertex
        // list, which is why the triangle's indices start at 4 and not at 0.
        ASSERT_EQ(mesh->vertexCount(), 7);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        // Mirroring x reverses the way a triangle's corners turn. Swapping the last two corners, 0
        // 2 1 in place of 0 1 2, keeps the face pointing to +z.
        EXPECT_EQ(mesh->GetIndices(0), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2})) << "wound clockwise";
        EXPECT_EQ(mesh->GetIndices(1), (std::vector<std::uint32_t>{4, 6, 5}));
        // The mirror turns an x of 1 into -1 and the node's lift turns a y of 0 into 2, so the
        // node's transform is already worked into the vertices.
        engine::testing::ExpectNear(Vector3(-1, 2, 0), mesh->vertices()[1]);
        engine::testing::ExpectNear(Vector3(0, 3, 1), mesh->vertices()[6]);
        engine::testing::ExpectNear(Vector3(0, 0, 1), mesh->normals()[0]);
        // The triangle has no normals in the file: they come from its face, and it faces the
        // way the file's winding says.
        engine::testing::ExpectNear(Vector3(0, 0, 1), mesh->normals()[5]);
        ASSERT_EQ(mesh->uv().size(), 7u);
        // glTF counts v from the top of the image, so v is flipped: 0 in the file becomes 1 - 0 =
        // 1.
        EXPECT_FLOAT_EQ(mesh->uv()[0].y, 1.0f) << "v runs up from the image's bottom";
        EXPECT_FLOAT_EQ(mesh->uv()[2].y, 0.0f);
        ASSERT_EQ(mesh->colors().size(), 7u);
        EXPECT_EQ(mesh->colors()[5], Color(0, 1, 0, 1));
        // Colours run parallel to the vertices, so once one primitive has them, the others need
        // filler entries.
        EXPECT_EQ(mesh->colors()[0], Color::white()) << "a primitive without colours is white";
        engine::testing::ExpectNear(Vector3(-1, 2, 0), mesh->bounds().min());
        engine::testing::ExpectNear(Vector3(0, 3, 1), mesh->bounds().max());
        // One material per submesh, in the same order.
        ASSERT_EQ(mesh->defaultMaterials().size(), 2u);
        EXPECT_EQ(mesh->defaultMaterials()[0]->name(), "Roof");
        EXPECT_EQ(mesh->defaultMaterials()[0]->color(), Color(1, 0, 0, 1));
        EXPECT_EQ(mesh->defaultMaterials()[1]->color(), Color(0, 0.5f, 1, 1));
    }
}

TEST_F(MeshLoaderTest, AModelWithAnEmbeddedImageStillLoadsItsBaseColours) {
    Mesh* mesh = Resources::Load<Mesh>("Render/Models/Painted");
    ASSERT_NE(mesh, nullptr);
    // The image itself is not looked at. What counts is that its presence costs the model neither
    // submeshes nor material colours.
    EXPECT_EQ(mesh->subMeshCount(), 2);
    ASSERT_EQ(mesh->defaultMaterials().size(), 2u);
    EXPECT_EQ(mesh->defaultMaterials()[0]->color(), Color(1, 0, 0, 1));
}

TEST_F(MeshLoaderTest, BadModelsAndMissingMeshesNameTheFileAndPlace) {
    EXPECT_EQ(Resources::Load<Mesh>("Render/Broken/NoMeshes"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "resources/Render/Broken/NoMeshes.gltf: meshes: the file has no meshes"));

    EXPECT_EQ(Resources::Load<Mesh>("Render/Broken/BadAccessor"), nullptr);
    // The second primitive is the bad one, and it fails the whole mesh: no partly loaded model
    // comes back.
    EXPECT_TRUE(Log::HasCaptured(
        LogType::Error, "resources/Render/Broken/BadAccessor.gltf: meshes[0].primitives[1].attributes.POSITION: accessor out of range"));

    EXPECT_EQ(Resources::Load<Mesh>("Render/Broken/Garbage"), nullptr);
    // Only the start of this message is checked, so the captured entries are searched by prefix.
    bool garbage = false;
    for (const LogEntry& entry : Log::Captured()) {
        garbage = garbage || entry.message.starts_with("resources/Render/Broken/Garbage.glb: not a readable glTF file");
    }
    EXPECT_TRUE(garbage);

    // A buffer file outside the model's folder is never read.
    EXPECT_EQ(Resources::Load<Mesh>("Render/Broken/Escapes"), nullptr);
    bool refused = false;
    for (const LogEntry& entry : Log::Captured()) {
        // Both parts must be in the same entry; two separate errors that each hold one half do not
        // count.
        refused = refused || (entry.message.starts_with("resources/Render/Broken/Escapes.gltf: not a readable glTF file") &&
                              entry.message.find("refused to read") != std::string::npos);
    }
    EXPECT_TRUE(refused);

    // Here the mesh is named by scene data, so the error has to lead to the field that asked for
    // it, through the object and component indices.
    const char* scene = R"({"objects": [{"name": "Hut", "components": [
        {"type": "engine.MeshFilter", "fields": {"_mesh": {"asset": "Render/Models/Nope"}}}]}]})";
    SceneManager::LoadSceneFromText("Village", scene);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "Village (scene text): objects[0].components[0].fields._mesh: no Mesh 'Render/Models/Nope'"));
}
