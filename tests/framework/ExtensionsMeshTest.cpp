/*
 * Checks how a hierarchy of scene objects is measured and how it is drawn again at another place.
 * Each test starts a TestRuntime before creating objects, builds a small tree, and calls one of
 * the Extensions functions on its root. Bounds come back directly, while drawing is observed in
 * two stages: the entries waiting in the Graphics queue, and, after a stepped frame, what the
 * render device recorded.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Extensions.h"

using engine::Graphics;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

using engine::testing::ExpectNear;

// Parents without preserving the world placement, so the child keeps its own local rotation and
// scale and simply follows the parent. The expected coordinates in the tests rely on this.
SceneObject* Child(SceneObject* parent, const char* name, const Vector3& localPosition) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().SetParent(&parent->transform(), false);
    object->transform().localPosition(localPosition);
    return object;
}

// A mesh of one triangle in each of `submeshes` index lists.
std::shared_ptr<Mesh> SplitMesh(const char* name, int submeshes) {
    // All submeshes index the same three vertices; they differ only by slot number, which is
    // enough to tell them apart in the queue.
    auto mesh = Mesh::Create(name);
    mesh->vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    for (int i = 0; i < submeshes; ++i) mesh->SetIndices({0, 1, 2}, engine::MeshTopology::Triangles, i);
    return mesh;
}

// The tests recognise a material by its name, so nothing else is set on it.
std::shared_ptr<Material> NamedMaterial(const char* name) { return Material::Create(nullptr, name); }

// Hides where the mesh lives: a skinned renderer holds its own, while a plain renderer relies on a
// MeshFilter on the same object. The branch is chosen at compile time, so the call meant for the
// other renderer type is not instantiated.
template <typename TRenderer>
TRenderer* AddRenderer(SceneObject* object, std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    auto* renderer = object->AddComponent<TRenderer>();
    if constexpr (std::is_same_v<TRenderer, engine::SkinnedMeshRenderer>) renderer->sharedMesh(std::move(mesh));
    else object->AddComponent<engine::MeshFilter>()->sharedMesh(std::move(mesh));
    renderer->sharedMaterials(std::move(materials));
    return renderer;
}

}  // namespace

TEST(ExtensionsMesh, LocalMeshBoundsHoldTheOriginAndIgnoreInactiveObjects) {
    engine::testing::TestRuntime runtime;
    SceneObject* root = SceneObject::Create("Root");
    root->transform().position({10, 3, -4});
    root->transform().rotation(Quaternion::Euler(0, 90, 0));  // the result stays in root's own space
    SceneObject* body = Child(root, "Body", {6, 0, 0});        // a unit cube stretched to x 5..7
    body->transform().localScale({2, 1, 1});
    body->AddComponent<engine::MeshFilter>()->sharedMesh(engine::Primitives::GetMesh(engine::PrimitiveType::Cube));
    Child(root, "Empty", {0, 0, 0})->AddComponent<engine::MeshFilter>();  // no mesh: adds nothing
    // If this cube were counted, the top of the box would be at 50.5 instead of 0.5.
    SceneObject* hidden = Child(root, "Hidden", {0, 50, 0});
    hidden->AddComponent<engine::MeshFilter>()->sharedMesh(engine::Primitives::GetMesh(engine::PrimitiveType::Cube));
    hidden->SetActive(false);

    engine::Bounds box = Extensions::GetLocalMeshBounds(*root);
    // The stretched cube alone begins at x = 5; the 0 comes from including the root's origin. The
    // root's position and quarter turn leave no trace in either corner.
    ExpectNear({0, -0.5f, -0.5f}, box.min());
    ExpectNear({7, 0.5f, 0.5f}, box.max());
}

TEST(ExtensionsMesh, DrawSubmitsEverySubmeshLastFirstOnTheGivenLayer) {
    engine::testing::TestRuntime runtime;
    auto camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    auto red = NamedMaterial("Red"), blue = NamedMaterial("Blue"), skin = NamedMaterial("Skin");

    SceneObject* root = SceneObject::Create("Root");
    root->layer(3);
    root->transform().position({100, 0, 0});  // the object's own placement is replaced by the matrix
    AddRenderer<engine::MeshRenderer>(root, SplitMesh("Body", 2), {red, blue});
    SceneObject* arm = Child(root, "Arm", {0, 2, 0});
    AddRenderer<engine::MeshRenderer>(arm, SplitMesh("Arm", 2), {red});  // one material short
    SceneObject* cloth = Child(root, "Cloth", {1, 0, 0});
    cloth->layer(7);
    AddRenderer<engine::SkinnedMeshRenderer>(cloth, SplitMesh("Cloth", 1), {skin});
    Child(root, "Bare", {0, 0, 0})->AddComponent<engine::MeshRenderer>();  // no mesh filter: skipped

    // The explicit layer 5 should override the root's layer 3, and the camera should be passed on
    // to the plain renderers.
    Extensions::Draw(*root, Vector3{0, 0, 10}, Quaternion::identity(), Vector3::one(), camera, 5);
    auto queued = Graphics::TakeQueued();

    struct Expected {
        const char* mesh;
        const char* material;
        int submesh;
        int layer;
        const engine::Camera* camera;
        Vector3 origin;  // where the piece's origin lands
    };
    // The child Arm comes before the root's Body, Body's submesh 1 before its submesh 0, and the
    // skinned piece after all plain ones. Arm lands at its local offset (0, 2, 0) plus the
    // requested (0, 0, 10); the root's own x of 100 does not appear.
    const Expected expected[] = {
        {"Arm", "Red", 0, 5, camera, {0, 2, 10}},  // submesh 1 has no material
        {"Body", "Blue", 1, 5, camera, {0, 0, 10}},
        {"Body", "Red", 0, 5, camera, {0, 0, 10}},
        {"Cloth", "Skin", 0, 7, nullptr, {1, 0, 10}},  // skinned: own layer, every camera
    };
    // Must be fatal, because the loop below uses the queue's length to index the expected rows.
    ASSERT_EQ(std::size(expected), queued.size());
    for (std::size_t i = 0; i < queued.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].mesh, queued[i].mesh->name());
        EXPECT_EQ(expected[i].material, queued[i].material->name());
        EXPECT_EQ(expected[i].submesh, queued[i].submesh);
        EXPECT_EQ(expected[i].layer, queued[i].layer);
        EXPECT_EQ(expected[i].camera, queued[i].camera);
        // Transforming the origin isolates the matrix's translation, so this checks placement but
        // not rotation or scale.
        ExpectNear(expected[i].origin, queued[i].matrix.MultiplyPoint({0, 0, 0}));
    }
}

TEST(ExtensionsMesh, DrawWithoutALayerUsesEachObjectsOwnAndReachesTheDevice) {
    engine::testing::TestRuntime runtime;
    SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    SceneObject* cube = engine::Primitives::Create(engine::PrimitiveType::Cube, "Crate");
    cube->layer(4);
    cube->transform().position({0, 0, 5});

    engine::Transform& spot = SceneObject::Create("Spot")->transform();
    spot.position({1, 0, 6});
    spot.rotation(Quaternion::Euler(0, 45, 0));
    // This overload takes the placement from another transform, so the copy belongs at (1, 0, 6)
    // and not at the crate's own (0, 0, 5).
    Extensions::Draw(*cube, spot);
    auto queued = Graphics::TakeQueued();
    // Fatal, since the lines below read the first entry.
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(4, queued[0].layer);
    EXPECT_EQ(nullptr, queued[0].camera);
    ExpectNear({1, 0, 6}, queued[0].matrix.MultiplyPoint({0, 0, 0}));

    // Headless, the null backend records what the frame drew: only the submitted copy.
    cube->GetComponent<engine::MeshRenderer>()->enabled(false);
    // Disabling the renderer stops the crate from drawing itself, yet Draw still submits its mesh.
    // That leaves exactly one recorded draw.
    Extensions::Draw(*cube, spot);
    runtime.StepFrames(1);
    const auto& draws = engine::RenderDevice::lastFrameDraws();
    ASSERT_EQ(1u, draws.size());
    ExpectNear({1, 0, 6}, draws[0].firstMatrix.MultiplyPoint({0, 0, 0}));
    // The stepped frame consumed the queue, so the copy would have to be submitted again to appear
    // in another frame.
    EXPECT_EQ(0u, Graphics::pendingDrawCount());
}
