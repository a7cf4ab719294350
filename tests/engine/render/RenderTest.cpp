/*
 * Builds small scenes in code, steps a frame and checks the draws, clears, blits and totals that
 * the null backend recorded for it. Each test creates its TestRuntime before any scene object,
 * then cameras and renderers, and finally reads RenderDevice. The records belong to the last
 * stepped frame, so a change to a material, camera or component is followed by another step before
 * it is checked. Exact counts are possible because a test holds nothing but the objects it made
 * itself.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// The default position puts the camera 20 units in front of the origin, looking along positive z,
// so boxes near the origin are in view.
Camera* MakeCamera(const char* name, Vector3 position = {0, 0, -20}) {
    SceneObject* object = SceneObject::Create(name);
    object->transform().position(position);
    return object->AddComponent<Camera>();
}

// Assigns the material as shared, not as a copy, so boxes given the same pointer can end up in one
// batch.
SceneObject* Box(Vector3 position, const std::shared_ptr<Material>& material) {
    SceneObject* box = Primitives::Create(PrimitiveType::Cube);
    box->transform().position(position);
    box->GetComponent<MeshRenderer>()->sharedMaterial(material);
    return box;
}

// Counts clears whose two flags both match exactly: a clear of colour and depth is not counted by
// ClearsOf(false, true).
int ClearsOf(bool color, bool depth) {
    int n = 0;
    // The conditional takes the whole && expression as its test, so n grows by 1 or 0 for each
    // record.
    for (const ClearRecord& c : RenderDevice::lastFrameClears()) n += c.color == color && c.depth == depth ? 1 : 0;
    return n;
}

// Notes what the camera passes in and then blits source to destination itself, since an effect has
// to write the target for the image to arrive. A null destination stands for the screen.
class CountingEffect final : public ImageEffect {
public:
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        ++calls;
        sawSource = source != nullptr;
        sawScreen = destination == nullptr;
        Graphics::Blit(source, destination, *material);
    }
    std::shared_ptr<Material> material = Material::Create(Shader::Find("Hidden/SSAO_GI_VIBRANCE"));
    int calls = 0;
    bool sawSource = false, sawScreen = false;
};

}  // namespace

TEST(Render, HeadlessRunsUseTheNullBackend) {
    engine::testing::TestRuntime runtime;
    EXPECT_TRUE(RenderDevice::isNull());
    EXPECT_STREQ("Null", RenderDevice::backend().name());
}

TEST(Render, RenderersSharingAMeshAndMaterialDrawInBatches) {
    engine::testing::TestRuntime runtime;
    // The grid below reaches about 25 units from the centre, so the camera stands far back to keep
    // all of it in the frustum.
    MakeCamera("Camera", {0, 0, -200});
    auto a = Material::Create(Shader::Find("Standard"), "A");
    auto b = Material::Create(Shader::Find("Standard"), "B");
    // Fills a 50 by 50 grid. Every fifth box gets b, so 500 use b and 2000 use a, and the two are
    // interleaved: batching has to regroup them rather than rely on creation order.
    for (int i = 0; i < 2500; ++i) Box({static_cast<float>(i % 50) - 25, static_cast<float>(i / 50) - 25, 0}, i % 5 == 0 ? b : a);
    runtime.StepFrames(1);
    const RenderStats& stats = RenderDevice::lastFrameStats();
    EXPECT_EQ(2500, stats.instances);
    EXPECT_EQ(2 + 1, stats.drawCalls);  // 2000 of A in two calls, 500 of B in one
    // A cube has six faces of two triangles, hence 12 for each instance.
    EXPECT_EQ(2500u * 12u, stats.triangles);
}

TEST(Render, CullingMaskAndFrustumDecideWhatACameraDraws) {
    engine::testing::TestRuntime runtime;
    Camera* camera = MakeCamera("Camera");
    // Sees every layer except 5, by clearing that one bit of the mask.
    camera->cullingMask(~(1 << 5));
    SceneObject* seen = Box({0, 0, 0}, Material::Default());
    SceneObject* hidden = Box({2, 0, 0}, Material::Default());
    hidden->layer(5);
    // The camera is at z = -20 facing positive z, so a box at -40 lies behind it and falls to the
    // frustum test, not to the mask.
    SceneObject* behind = Box({0, 0, -40}, Material::Default());
    runtime.StepFrames(1);
    EXPECT_EQ(1, RenderDevice::lastFrameStats().instances);
    EXPECT_TRUE(seen->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(hidden->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_FALSE(behind->GetComponent<MeshRenderer>()->isVisible());
    seen->GetComponent<MeshRenderer>()->enabled(false);
    runtime.StepFrames(1);
    EXPECT_EQ(0, RenderDevice::lastFrameStats().instances);
}

TEST(Render, BaseCamerasDrawByDepthAndOverlaysOnlyThroughAStack) {
    engine::testing::TestRuntime runtime;
    // Created first but given the higher depth, so the expected order of blue before red can't
    // come from creation order.
    Camera* late = MakeCamera("Late");
    late->depth(5);
    late->clearFlags(CameraClearFlags::SolidColor);
    late->backgroundColor(Color::red());
    Camera* early = MakeCamera("Early");
    early->depth(-1);
    early->clearFlags(CameraClearFlags::SolidColor);
    early->backgroundColor(Color::blue());
    Camera* ui = MakeCamera("UI");
    ui->renderType(CameraRenderType::Overlay);
    runtime.StepFrames(1);
    auto clears = RenderDevice::lastFrameClears();
    ASSERT_EQ(2u, clears.size());  // the unstacked overlay draws nothing
    EXPECT_EQ(Color::blue(), clears[0].value);
    EXPECT_EQ(Color::red(), clears[1].value);

    // Stacking the overlay on the early camera makes its clear fall between the two base clears:
    // early at 0, overlay at 1, late at 2.
    early->cameraStack().emplace_back(ui);
    runtime.StepFrames(1);
    EXPECT_EQ(1, ClearsOf(false, true));  // the stacked overlay clears depth only, after its base
    clears = RenderDevice::lastFrameClears();
    ASSERT_EQ(3u, clears.size());
    EXPECT_FALSE(clears[1].color);
}

TEST(Render, ImageEffectsGetTheCameraImageAndWriteTheTarget) {
    engine::testing::TestRuntime runtime;
    Camera* camera = MakeCamera("Camera");
    // The effect goes on the camera's own object, where the camera finds it.
    auto* effect = camera->sceneObject().AddComponent<CountingEffect>();
    Box({0, 0, 0}, Material::Default());
    runtime.StepFrames(1);
    EXPECT_EQ(1, effect->calls);
    EXPECT_TRUE(effect->sawSource);
    EXPECT_TRUE(effect->sawScreen);
    // The single blit is the one made in OnRenderImage.
    EXPECT_EQ(1, RenderDevice::lastFrameStats().blits);
    EXPECT_TRUE(RenderDevice::lastFrameDraws().front().toTexture);  // the scene went to the effect's image
    // With the effect off, calls stays at 1 and the scene goes straight to the screen with no
    // image in between.
    effect->enabled(false);
    runtime.StepFrames(1);
    EXPECT_EQ(1, effect->calls);
    EXPECT_FALSE(RenderDevice::lastFrameDraws().front().toTexture);
}

TEST(Render, CameraWithATargetTextureDrawsIntoIt) {
    engine::testing::TestRuntime runtime;
    Camera* camera = MakeCamera("Camera");
    camera->targetTexture(RenderTexture::Create(64, 64));
    camera->clearFlags(CameraClearFlags::SolidColor);
    camera->backgroundColor(Color::green());
    Box({0, 0, 0}, Material::Default());
    runtime.StepFrames(1);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    // A draw counts as going to a texture here because of the camera's target, with no image
    // effect involved.
    EXPECT_TRUE(RenderDevice::lastFrameDraws()[0].toTexture);
    EXPECT_EQ(Color::green(), camera->targetTexture()->lastClearColor());
}

TEST(Render, DrawMeshDrawsOnceForTheCamerasThatSeeItsLayer) {
    engine::testing::TestRuntime runtime;
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    // Depth 1 makes B draw after A, so the first record of the frame comes from A and holds the
    // mesh at (1, 2, 3).
    b->depth(1);
    auto mesh = Primitives::GetMesh(PrimitiveType::Sphere);
    auto material = Material::Create(Shader::Find("Unlit/Color"), "Marker");
    // With no camera given, the mesh goes to each camera that sees layer 0; the next call names b
    // and goes to that one alone. Two queued calls therefore give 2 + 1 = 3 instances.
    Graphics::DrawMesh(mesh, Matrix4x4::Translate({1, 2, 3}), material, 0);
    Graphics::DrawMesh(mesh, Matrix4x4::identity(), material, 0, b);
    EXPECT_EQ(2u, Graphics::pendingDrawCount());
    runtime.StepFrames(1);
    EXPECT_EQ(3, RenderDevice::lastFrameStats().instances);  // the first for both cameras, the second for B
    EXPECT_EQ("Sphere", RenderDevice::lastFrameDraws()[0].mesh);
    EXPECT_EQ(Vector3(1, 2, 3), RenderDevice::lastFrameDraws()[0].firstMatrix.GetPosition());
    // The frame empties the queue, so a mesh must be submitted again for each frame it should
    // appear in. The second step draws nothing.
    EXPECT_EQ(0u, Graphics::pendingDrawCount());
    runtime.StepFrames(1);
    // The cast marks a as used; the camera itself matters only by being in the scene.
    EXPECT_EQ(0, RenderDevice::lastFrameStats().instances);
    (void)a;
}

TEST(Render, ImmediateBlocksDrawWithTheMaterialOfTheirPass) {
    engine::testing::TestRuntime runtime;
    MakeCamera("Camera");
    auto flat = Material::Create(Shader::Find("DebugDrawShader"), "Debug");
    GL::Begin(GL::LINES);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(1, 0, 0);
    GL::End();  // no pass set: dropped
    flat->color(Color::yellow());
    // Yellow is set before SetPass and red after End, so the recorded colour shows that the block
    // took its material state while it was being built.
    ASSERT_TRUE(flat->SetPass(0));
    GL::PushMatrix();
    // The matrix applies to the block between push and pop, and is expected back as the draw's
    // matrix rather than baked into the vertices.
    GL::MultMatrix(Matrix4x4::Translate({0, 5, 0}));
    GL::Begin(GL::QUADS);
    // Four vertices make one quad, which is counted as two triangles. The dropped line adds no
    // record, so the frame holds a single draw.
    for (const Vector3& v : {Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(1, 1, 0), Vector3(1, 0, 0)}) GL::Vertex(v);
    GL::End();
    GL::PopMatrix();
    flat->color(Color::red());  // after the block: the block keeps yellow
    runtime.StepFrames(1);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    EXPECT_EQ(Color::yellow(), RenderDevice::lastFrameDraws()[0].color);
    EXPECT_EQ(2u, RenderDevice::lastFrameStats().triangles);
    EXPECT_EQ(Vector3(0, 5, 0), RenderDevice::lastFrameDraws()[0].firstMatrix.GetPosition());
}

TEST(Render, RenderTexturesClearedHeadlessReadBackTheirColour) {
    engine::testing::TestRuntime runtime;
    auto target = RenderTexture::Create(16, 16, 0);
    // Passes a raw pointer: ownership stays with target, which must outlive its time as the active
    // texture. That is why active is set back to null before the test ends.
    RenderTexture::active(target.get());
    GL::Clear(false, true, Color(0, 0, 1, 1));
    Texture2D copy(4, 4);
    // Reads from the active texture, so this has to come before the reset below. Pixel (2, 2) lies
    // inside the 4 by 4 area copied.
    copy.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    RenderTexture::active(nullptr);
    EXPECT_EQ(Color(0, 0, 1, 1), copy.GetPixel(2, 2));
}

TEST(Render, SubmeshesDrawWithTheirOwnMaterialsAndMissingOnesAreSkipped) {
    engine::testing::TestRuntime runtime;
    MakeCamera("Camera");
    auto mesh = Mesh::Create("Two");
    // Both submeshes index the same four vertices, one triangle each, and share the edge between
    // vertices 1 and 2.
    mesh->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    mesh->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
    mesh->SetIndices({1, 3, 2}, MeshTopology::Triangles, 1);
    SceneObject* object = SceneObject::Create("Object");
    object->AddComponent<MeshFilter>()->sharedMesh(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>();
    // One material for two submeshes: submesh 0 is drawn and submesh 1, having none, is skipped
    // instead of borrowing the first.
    renderer->sharedMaterials({Material::Create(Shader::Find("Standard"), "First")});
    runtime.StepFrames(1);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    EXPECT_EQ(0, RenderDevice::lastFrameDraws()[0].submesh);
    renderer->sharedMaterials({Material::Create(Shader::Find("Standard"), "First"), Material::Create(Shader::Find("Standard"), "Second")});
    runtime.StepFrames(1);
    EXPECT_EQ(2u, RenderDevice::lastFrameDraws().size());
}

TEST(Render, SkinnedMeshVerticesFollowTheirBones) {
    engine::testing::TestRuntime runtime;
    MakeCamera("Camera");
    SceneObject* body = SceneObject::Create("Body");
    SceneObject* arm = SceneObject::Create("Arm");
    arm->SetParent(body);
    auto mesh = Mesh::Create("Greybox");
    // The first three vertices follow bone 0 and the last three bone 1. With identity bind poses
    // and both bones at the origin, the first frame leaves the vertices where they are, so the box
    // reaches x = 3.
    mesh->vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}});
    mesh->triangles({0, 1, 2, 3, 4, 5});
    mesh->boneIndices({0, 0, 0, 1, 1, 1});
    mesh->bindposes({Matrix4x4::identity(), Matrix4x4::identity()});
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh(mesh);
    skin->sharedMaterial(Material::Default());
    skin->bones({&body->transform(), &arm->transform()});
    runtime.StepFrames(1);
    EXPECT_NEAR(3.0f, skin->bounds().max().x, 1e-4f);
    // The arm's vertices have y values 0, 1 and 0, which become 10, 11 and 10. The body's triangle
    // stays down, so the box spans 0 to 11.
    arm->transform().localPosition({0, 10, 0});  // the arm's triangle rides up with its bone
    runtime.StepFrames(1);
    EXPECT_NEAR(11.0f, skin->bounds().max().y, 1e-4f);
    EXPECT_NEAR(0.0f, skin->bounds().min().y, 1e-4f);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    // The skinned result is drawn under a name of its own, which tells it from the source mesh.
    EXPECT_EQ("Greybox (Skinned)", RenderDevice::lastFrameDraws()[0].mesh);
}

// The renderer keeps its filter and world box between frames; each change below must still
// reach what it draws and reports.
TEST(Render, MeshRendererFollowsChangesToItsFilterMeshAndPose) {
    engine::testing::TestRuntime runtime;
    MakeCamera("Camera", {0, 0, -50});
    // One row of the table. The lambdas capture nothing, so they convert to plain function
    // pointers and must reach everything through the box they are given.
    struct Case {
        const char* name;
        void (*change)(SceneObject& box);
        const char* mesh;    // what the frame after the change draws; null: nothing
        Vector3 center;      // the renderer's world box after the change
        Vector3 extents;
    };
    const Case cases[] = {
        {"unchanged", [](SceneObject&) {}, "Cube", {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"moved", [](SceneObject& b) { b.transform().position({3, 0, 0}); }, "Cube", {3, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"parent moved",
         [](SceneObject& b) {
             SceneObject* parent = SceneObject::Create("Parent");
             // The false keeps the local pose, so the box stays at the parent's origin and the
             // parent's later move to y = 2 carries it along.
             b.transform().SetParent(&parent->transform(), false);
             parent->transform().position({0, 2, 0});
         },
         "Cube", {0, 2, 0}, {0.5f, 0.5f, 0.5f}},
        {"mesh box edited",
         [](SceneObject& b) {
             // mesh() gives this filter an instance of its own, hence the drawn name "Cube
             // Instance"; editing the shared mesh would alter the cubes of later rows. The size of
             // 4 gives extents of 2.
             b.GetComponent<MeshFilter>()->mesh()->bounds(Bounds({0, 1, 0}, {4, 4, 4}));
         },
         "Cube Instance", {0, 1, 0}, {2, 2, 2}},
        {"mesh replaced",
         [](SceneObject& b) {
             SceneObject* sphere = Primitives::Create(PrimitiveType::Sphere);
             b.GetComponent<MeshFilter>()->sharedMesh(sphere->GetComponent<MeshFilter>()->sharedMesh());
             // Hides the donor sphere, which would otherwise be able to add a draw of its own to
             // the count.
             sphere->SetActive(false);
         },
         "Sphere", {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"filter destroyed", [](SceneObject& b) { DestroyImmediate(b.GetComponent<MeshFilter>()); }, nullptr, {0, 0, 0}, {0, 0, 0}},
        {"filter destroyed and added again",
         [](SceneObject& b) {
             // Holds the mesh across the destruction of its filter, so the new filter receives the
             // same one.
             std::shared_ptr<Mesh> mesh = b.GetComponent<MeshFilter>()->sharedMesh();
             DestroyImmediate(b.GetComponent<MeshFilter>());
             b.AddComponent<MeshFilter>()->sharedMesh(mesh);
         },
         "Cube", {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* box = Box({0, 0, 0}, Material::Default());
        runtime.StepFrames(1);  // the renderer caches what it drew
        c.change(*box);
        runtime.StepFrames(1);
        int draws = 0;
        std::string drawn;
        for (const DrawRecord& d : RenderDevice::lastFrameDraws()) {
            // Counts draws by material name, so draws made with other materials don't disturb the
            // result.
            if (d.material != Material::Default()->name()) continue;
            ++draws;
            drawn = d.mesh;
        }
        EXPECT_EQ(c.mesh != nullptr ? 1 : 0, draws);
        // Skipped for a null name, which can't be compared with a std::string.
        if (c.mesh != nullptr) { EXPECT_EQ(c.mesh, drawn); }
        const Bounds bounds = box->GetComponent<MeshRenderer>()->bounds();
        EXPECT_NEAR(c.center.x, bounds.center().x, 1e-4f);
        EXPECT_NEAR(c.center.y, bounds.center().y, 1e-4f);
        EXPECT_NEAR(c.center.z, bounds.center().z, 1e-4f);
        EXPECT_NEAR(c.extents.x, bounds.extents().x, 1e-4f);
        EXPECT_NEAR(c.extents.y, bounds.extents().y, 1e-4f);
        EXPECT_NEAR(c.extents.z, bounds.extents().z, 1e-4f);
        // Destroys from the root because one row puts the box under a parent. Removing the box
        // alone would leave that parent behind for the next row.
        SceneObject* root = &box->transform().root().sceneObject();
        DestroyImmediate(root);
    }
}
