/*
 * Checks how canvases are sized, batched, ordered, rebuilt and nested, by building small scenes,
 * stepping frames and reading back what was recorded for the last frame. Draw records, draw-call
 * counts and CanvasSystem::rebuildCount describe work done in a frame, so a change is followed by
 * StepFrames before they are read. Rebuild counts are compared with a value taken earlier in the
 * same test, never with a fixed number. The longer tests run a table of steps on one living scene,
 * so each row starts from the state the rows above it left and the order of rows matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeUi;
using uitest::RectOf;

TEST(Canvas, OverlayCanvasCoversTheScreenInPixels) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(540, 960);
    Canvas* canvas = MakeCanvas();
    // No frame has run yet, so a new canvas must already have the screen's size; after the later
    // resize the test steps a frame before it looks again. Index 0 is the corner at the origin and
    // index 2 the one diagonally opposite.
    auto corners = canvas->rectTransform()->GetWorldCorners();
    EXPECT_EQ(Vector3(0, 0, 0), corners[0]);
    EXPECT_EQ(Vector3(540, 960, 0), corners[2]);
    Screen::SetSize(600, 800);
    runtime.StepFrames(1);
    corners = canvas->rectTransform()->GetWorldCorners();
    EXPECT_EQ(Vector3(600, 800, 0), corners[2]);
}

TEST(Canvas, ScalerFitsTheReferenceResolution) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(540, 960);
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->sceneObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);
    runtime.StepFrames(1);
    // Both fits agree here, 540 / 1080 and 960 / 1920 each being 0.5, so the match value has no
    // influence. The canvas then measures 1080 by 1920 in its own units and still covers 540 by
    // 960 pixels.
    EXPECT_FLOAT_EQ(0.5f, canvas->scaleFactor());
    EXPECT_EQ(Vector2(1080, 1920), canvas->rectTransform()->sizeDelta());
    EXPECT_EQ(Vector3(540, 960, 0), canvas->rectTransform()->GetWorldCorners()[2]);
    // A wide screen against a tall reference: log-space blending between the two fits.
    EXPECT_NEAR(1.0f, scaler->ComputeScaleFactor(2160, 960, 160), 1e-4f);
    // For 2160 by 960 the two fits are 2 for the width and 0.5 for the height. Halfway between
    // their logarithms lies a factor of 1, where a plain average would give 1.25. Expand takes the
    // smaller fit instead, so the whole reference area stays on the screen.
    scaler->screenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_FLOAT_EQ(0.5f, scaler->ComputeScaleFactor(2160, 960, 160));
}

TEST(Canvas, CameraCanvasFillsTheCameraViewAtItsPlaneDistance) {
    engine::testing::TestRuntime runtime;
    Screen::SetSize(540, 960);
    SceneObject* cameraObject = SceneObject::Create("UI Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    Canvas* canvas = MakeCanvas();
    canvas->renderMode(RenderMode::ScreenSpaceCamera);
    canvas->worldCamera(camera);
    canvas->planeDistance(10);
    const auto corners = canvas->rectTransform()->GetWorldCorners();
    // Projecting the corners back through the camera tests the placement without any knowledge of
    // the camera's pose or field of view: they have to land on the screen's corners, and z gives
    // back the plane distance.
    const Vector3 low = camera->WorldToScreenPoint(corners[0]);
    const Vector3 high = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(0, low.x, 0.01f);
    EXPECT_NEAR(0, low.y, 0.01f);
    EXPECT_NEAR(540, high.x, 0.01f);
    EXPECT_NEAR(960, high.y, 0.01f);
    EXPECT_NEAR(10, high.z, 1e-3f);
    EXPECT_EQ(camera, canvas->eventCamera());
}

TEST(Canvas, GraphicsSharingATextureDrawInOneBatch) {
    engine::testing::TestRuntime runtime;
    Canvas* canvas = MakeCanvas();
    auto atlas = Texture2D::Create(64, 64, "Atlas");
    auto other = Texture2D::Create(64, 64, "Other");
    // The first two sprites are different regions of one texture, so their images can share a draw
    // call; the third needs another texture bound.
    auto a = Sprite::Create(atlas, {0, 0, 32, 32}, {0.5f, 0.5f});
    auto b = Sprite::Create(atlas, {32, 32, 32, 32}, {0.5f, 0.5f});
    auto c = Sprite::Create(other, {0, 0, 64, 64}, {0.5f, 0.5f});
    MakeUi("A", canvas->transform(), {0, 0}, {10, 10})->AddComponent<Image>()->sprite(a);
    MakeUi("B", canvas->transform(), {20, 0}, {10, 10})->AddComponent<Image>()->sprite(b);
    runtime.StepFrames(1);
    EXPECT_EQ(1, RenderDevice::lastFrameStats().drawCalls);
    MakeUi("C", canvas->transform(), {40, 0}, {10, 10})->AddComponent<Image>()->sprite(c);
    // This image uses the atlas again, but adding it to the first batch would put it beneath C, so
    // it costs a draw call of its own.
    MakeUi("D", canvas->transform(), {60, 0}, {10, 10})->AddComponent<Image>()->sprite(a);
    runtime.StepFrames(1);
    EXPECT_EQ(3, RenderDevice::lastFrameStats().drawCalls);  // A+B, C, D: order is kept
}

TEST(Canvas, UnchangedCanvasIsNotRebuiltAndAChangeRebuildsIt) {
    engine::testing::TestRuntime runtime;
    Canvas* canvas = MakeCanvas();
    Image* image = MakeUi("Image", canvas->transform(), {0, 0}, {10, 10})->AddComponent<Image>();
    runtime.StepFrames(1);
    // Read after the first frame, so that the initial build is not counted as a change.
    const int before = CanvasSystem::rebuildCount();
    runtime.StepFrames(5);
    EXPECT_EQ(before, CanvasSystem::rebuildCount());
    image->color(Color::red());
    runtime.StepFrames(1);
    EXPECT_EQ(before + 1, CanvasSystem::rebuildCount());
    RectOf(&image->sceneObject()).anchoredPosition({5, 5});
    runtime.StepFrames(1);
    EXPECT_EQ(before + 2, CanvasSystem::rebuildCount());
    // Hiding the one graphic also counts as a change, because its old geometry has to go; the zero
    // draw calls confirm that it did.
    image->sceneObject().SetActive(false);
    runtime.StepFrames(1);
    EXPECT_EQ(before + 3, CanvasSystem::rebuildCount());
    EXPECT_EQ(0, RenderDevice::lastFrameStats().drawCalls);
}

TEST(Canvas, GroupAlphaMultipliesDownAndAMaskClipsWithAScissor) {
    engine::testing::TestRuntime runtime;
    Canvas* canvas = MakeCanvas();
    SceneObject* panel = MakeUi("Panel", canvas->transform(), {0, 0}, {100, 100});
    panel->AddComponent<CanvasGroup>()->alpha(0.5f);
    panel->AddComponent<RectMask2D>();
    // Placed at (50, 50) with a size of 100, the image reaches 50 units past the panel on two
    // sides. It is partly visible, so it has to be drawn with a scissor rather than dropped.
    Image* image = MakeUi("Image", panel->transform(), {50, 50}, {100, 100})->AddComponent<Image>();
    image->color(Color(1, 1, 1, 0.5f));
    runtime.StepFrames(1);
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    EXPECT_TRUE(RenderDevice::lastFrameDraws()[0].scissored);
    // A group alpha of 0 times the image's 0.5 leaves 0, and the draw is expected to be left out
    // altogether, not submitted fully transparent.
    panel->GetComponent<CanvasGroup>()->alpha(0.0f);
    runtime.StepFrames(1);
    EXPECT_TRUE(RenderDevice::lastFrameDraws().empty());  // nothing left to see
    (void)image;
}

TEST(Canvas, HigherSortingOrderDrawsLater) {
    engine::testing::TestRuntime runtime;
    // Top is made first but must draw second, so creation order cannot produce the expected result
    // by chance.
    Canvas* top = MakeCanvas("Top");
    top->sortingOrder(5);
    Canvas* bottom = MakeCanvas("Bottom");
    // Draw records carry the material's name, which is how the two images are told apart below.
    MakeUi("T", top->transform(), {0, 0}, {10, 10})->AddComponent<Image>()->material(Material::Create(Shader::Find("UI/Default"), "OnTop"));
    MakeUi("B", bottom->transform(), {0, 0}, {10, 10})->AddComponent<Image>()->material(Material::Create(Shader::Find("UI/Default"), "Below"));
    runtime.StepFrames(1);
    const auto& draws = RenderDevice::lastFrameDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ("Below", draws[0].material);
    EXPECT_EQ("OnTop", draws[1].material);
    // An order changed after the first frame has to count as well: 9 now beats Top's 5, so the
    // draws swap.
    bottom->sortingOrder(9);
    runtime.StepFrames(1);
    EXPECT_EQ("OnTop", RenderDevice::lastFrameDraws()[0].material);
}

namespace {

// An image whose material carries its name, so the frame's draws read as a list of names.
Image* NamedImage(const char* name, Transform& parent, Vector2 position) {
    Image* image = MakeUi(name, parent, position, {10, 10})->AddComponent<Image>();
    // A material of its own also keeps an image from sharing a batch with its neighbour, so one
    // draw record stands for one image.
    image->material(Material::Create(Shader::Find("UI/Default"), name));
    return image;
}

// Lists the last frame's draws from back to front, so comparing the result checks the order as
// well as the contents. It shows a change to the scene only once another frame has been stepped.
std::vector<std::string> DrawnNames() {
    std::vector<std::string> names;
    for (const DrawRecord& draw : RenderDevice::lastFrameDraws()) names.push_back(draw.material);
    return names;
}

}  // namespace

TEST(Canvas, WhatACanvasDrawsFollowsEveryChangeBelowIt) {
    engine::testing::TestRuntime runtime;
    Canvas* canvas = MakeCanvas("Back");
    Canvas* front = MakeCanvas("Front");
    front->sortingOrder(5);
    Image* a = NamedImage("A", canvas->transform(), {0, 0});
    Image* b = NamedImage("B", canvas->transform(), {20, 0});
    SceneObject* faded = MakeUi("Faded", canvas->transform(), {40, 0}, {10, 10});
    faded->AddComponent<CanvasGroup>()->alpha(0.0f);
    SceneObject* holder = MakeUi("Holder", canvas->transform(), {60, 0}, {10, 10});
    // Set by one step and destroyed by a later one. The steps capture it by reference and so see
    // its current value, not the null it has while the table is built.
    Image* c = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> drawn;
    };
    // State carries over from row to row. B stays first among its siblings after the second row,
    // which is why reactivating A gives B, A. Faded has no graphic of its own: its alpha of 0
    // shows when Holder, carrying C, moves below it and C vanishes, and C returns once the alpha
    // is 1. Front has the higher order, so whatever lies on it comes last in the lists.
    const Step steps[] = {
        {"as made", [] {}, {"A", "B"}},
        {"a sibling moved first", [&] { b->transform().SetAsFirstSibling(); }, {"B", "A"}},
        {"an object deactivated", [&] { a->sceneObject().SetActive(false); }, {"B"}},
        {"and activated again", [&] { a->sceneObject().SetActive(true); }, {"B", "A"}},
        {"a graphic disabled", [&] { b->enabled(false); }, {"A"}},
        {"a graphic added to an object that had none",
         [&] {
             c = holder->AddComponent<Image>();
             c->material(Material::Create(Shader::Find("UI/Default"), "C"));
         },
         {"A", "C"}},
        {"an object moved to the canvas in front", [&] { a->transform().SetParent(&front->transform(), false); }, {"C", "A"}},
        // Faded and Holder stay in the same order depth first; only the shape changes.
        {"an object moved below the faded sibling before it", [&] { holder->transform().SetParent(&faded->transform(), false); }, {"A"}},
        {"the fade lifted", [&] { faded->GetComponent<CanvasGroup>()->alpha(1.0f); }, {"C", "A"}},
        {"a graphic destroyed", [&] { DestroyImmediate(c); }, {"A"}},
        {"an object destroyed and another made in its place", [&] {
             // After this the variable a points at a destroyed image, so no later row may use it.
             // D takes its place on the front canvas, and B has been disabled since the fifth row,
             // which leaves D alone.
             DestroyImmediate(&a->sceneObject());
             NamedImage("D", front->transform(), {0, 0});
         },
         {"D"}},
        {"the disabled graphic enabled", [&] { b->enabled(true); }, {"B", "D"}},
    };
    for (const Step& step : steps) {
        step.apply();
        runtime.StepFrames(1);
        EXPECT_EQ(step.drawn, DrawnNames()) << step.change;
    }
}

TEST(Canvas, ANestedCanvasIsARootOnlyWhileNoEnabledCanvasIsAboveIt) {
    engine::testing::TestRuntime runtime;
    Canvas* outer = MakeCanvas("Outer");
    // Middle starts without a canvas. It lets the inner canvas change roots through an ancestor's
    // move, and in the last row it becomes the root itself.
    SceneObject* middle = MakeUi("Middle", &outer->transform());
    Canvas* inner = MakeUi("Inner", &middle->transform())->AddComponent<Canvas>();
    Image* image = MakeUi("Image", &inner->transform())->AddComponent<Image>();
    Canvas* added = nullptr;
    struct Step {
        const char* change;
        std::function<void()> apply;
        // A reference to the pointer variable rather than a copy, because added is still null
        // while the table is built and gets its value when the last step runs.
        Canvas* const& root;  // the inner canvas's root once the change is made
    };
    // Destroying outer removes the Canvas component and not its object, so Middle and Inner live
    // on below a plain object and Inner becomes a root.
    const Step steps[] = {
        {"as made", [] {}, outer},
        {"the outer canvas disabled", [&] { outer->enabled(false); }, inner},
        {"and enabled again", [&] { outer->enabled(true); }, outer},
        {"the middle object moved out to the scene root", [&] { middle->transform().SetParent(nullptr, false); }, inner},
        {"and back under the outer canvas", [&] { middle->transform().SetParent(&outer->transform(), false); }, outer},
        {"the outer canvas destroyed", [&] { DestroyImmediate(outer); }, inner},
        {"a canvas added to the middle object", [&] { added = middle->AddComponent<Canvas>(); }, added},
    };
    for (const Step& step : steps) {
        step.apply();
        runtime.StepFrames(1);
        EXPECT_EQ(step.root, inner->rootCanvas()) << step.change;
        EXPECT_EQ(step.root == inner, inner->isRootCanvas()) << step.change;
        // An image belongs to the nearest canvas above it, so this stays the same whichever canvas
        // is the root.
        EXPECT_EQ(inner, image->canvas()) << step.change;
    }
}

TEST(Canvas, MovingARootCanvasKeepsItsGeometryAndDrawsItWhereItNowIs) {
    engine::testing::TestRuntime runtime;
    Canvas* canvas = MakeCanvas("World");
    canvas->renderMode(RenderMode::WorldSpace);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().position({0, 0, -50});
    RectOf(&canvas->sceneObject()).sizeDelta({100, 100});
    RectTransform& image = RectOf(MakeUi("Image", canvas->transform(), {10, 20}, {30, 40}));
    image.sceneObject().AddComponent<Image>();
    runtime.StepFrames(1);
    // The count and the bounds are both taken after the first build and serve as the baseline for
    // the rest of the test. The bounds are copied, so later frames cannot alter them.
    const int before = CanvasSystem::rebuildCount();
    const Bounds drawn = RenderDevice::lastFrameDraws().at(0).meshBounds;
    // A root scaled to nothing (a hidden bubble) and back, turned and moved: its own space is
    // unchanged, so nothing is rebuilt and the geometry stays what it was.
    Transform& root = canvas->transform();
    root.localScale(Vector3::zero());
    runtime.StepFrames(1);
    root.localScale({0.5f, 0.5f, 0.5f});
    root.rotation(Quaternion::Euler(0, 30, 0));
    root.position({1, 2, 3});
    runtime.StepFrames(1);
    EXPECT_EQ(before, CanvasSystem::rebuildCount());
    ASSERT_EQ(1u, RenderDevice::lastFrameDraws().size());
    EXPECT_EQ(drawn.center(), RenderDevice::lastFrameDraws()[0].meshBounds.center());
    EXPECT_EQ(drawn.size(), RenderDevice::lastFrameDraws()[0].meshBounds.size());
    // The root's pose reaches the renderer as the draw's matrix, while the mesh stays in the
    // root's own space. That is why a moved root needs a new matrix but no new geometry.
    EXPECT_EQ(root.localToWorldMatrix(), RenderDevice::lastFrameDraws()[0].firstMatrix);
    // Moving what is inside the root still rebuilds.
    image.anchoredPosition({0, 0});
    // The image's position within the root is part of the geometry, unlike the root's own pose, so
    // this move costs one rebuild.
    runtime.StepFrames(1);
    EXPECT_EQ(before + 1, CanvasSystem::rebuildCount());
    // Writing the pose it already has (a value eased to its end, every frame) changes nothing.
    image.localScale(image.localScale());
    image.localRotation(image.localRotation());
    runtime.StepFrames(1);
    EXPECT_EQ(before + 1, CanvasSystem::rebuildCount());
    // As does a new scale factor, which text lays out by.
    canvas->scaleFactor(2.0f);
    runtime.StepFrames(1);
    EXPECT_EQ(before + 2, CanvasSystem::rebuildCount());
    // A scale that really differs is noticed, where writing back the old one above was not, so the
    // count goes up once more.
    image.localScale({2, 2, 2});
    runtime.StepFrames(1);
    EXPECT_EQ(before + 3, CanvasSystem::rebuildCount());
}
