// The render pass collects every renderer each frame from what it holds right then: changes
// made between frames, and changes a renderer's own frame work makes to others, show in the
// very next frame's draws and visibility.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

void MakeCamera(Vector3 position = {0, 0, -50}) {
    SceneObject* object = SceneObject::Create("Camera");
    object->transform().position(position);
    // The mask has every layer bit except 7, so the camera skips objects on layer 7. One of the
    // cases below moves its box there.
    object->AddComponent<Camera>()->cullingMask(~(1 << 7));
}

SceneObject* Box(Vector3 position, const std::shared_ptr<Material>& material) {
    SceneObject* box = Primitives::Create(PrimitiveType::Cube);
    box->transform().position(position);
    // The material is shared and not copied, so boxes made with the same one can be batched into
    // one draw.
    box->GetComponent<MeshRenderer>()->sharedMaterial(material);
    return box;
}

// Instances drawn last frame with the material of that name.
int InstancesOf(const std::string& material) {
    int n = 0;
    // Batched boxes share one draw record, so instances are added up: 30 red boxes in a single
    // call count as 30, not 1.
    for (const DrawRecord& d : RenderDevice::lastFrameDraws()) n += d.material == material ? d.instances : 0;
    return n;
}

}  // namespace

TEST(RenderCollect, ChangesBetweenFramesShowInTheNextFrame) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    auto blue = Material::Create(Shader::Find("Standard"), "Blue");
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture. The box and the
        // second material come in as arguments.
        void (*change)(SceneObject& box, const std::shared_ptr<Material>& other);
        int red, blue;  // instances the frame after the change draws of the changed box
        int visible;    // 1 or 0; -1 where the renderer is out of the pass (it keeps what it had)
    };
    // Each row gives what the changed box alone should add. In "own material copy edited",
    // material() gives the box a copy of its own, so the rename takes it out of the "Red" count
    // while the other box, still on the shared material, stays in.
    const Case cases[] = {
        {"unchanged", [](SceneObject&, const auto&) {}, 1, 0, 1},
        {"renderer disabled", [](SceneObject& b, const auto&) { b.GetComponent<MeshRenderer>()->enabled(false); }, 0, 0, -1},
        {"renderer disabled and enabled again",
         [](SceneObject& b, const auto&) {
             // Off and on again between two frames must leave the renderer in the pass exactly
             // once, neither lost nor drawn twice.
             b.GetComponent<MeshRenderer>()->enabled(false);
             b.GetComponent<MeshRenderer>()->enabled(true);
         },
         1, 0, 1},
        {"object deactivated", [](SceneObject& b, const auto&) { b.SetActive(false); }, 0, 0, -1},
        {"material swapped", [](SceneObject& b, const auto& other) { b.GetComponent<MeshRenderer>()->sharedMaterial(other); }, 0, 1, 1},
        {"materials list replaced",
         [](SceneObject& b, const auto& other) { b.GetComponent<MeshRenderer>()->sharedMaterials({other}); }, 0, 1, 1},
        {"own material copy edited",
         [](SceneObject& b, const auto&) { b.GetComponent<MeshRenderer>()->material()->name("Red copy"); }, 0, 0, 1},
        {"moved out of the view", [](SceneObject& b, const auto&) { b.transform().position({0, 0, -100}); }, 0, 0, 0},
        {"layer the camera skips", [](SceneObject& b, const auto&) { b.layer(7); }, 0, 0, 0},
        {"layer skipped and back", [](SceneObject& b, const auto&) { b.layer(7); b.layer(0); }, 1, 0, 1},
        {"re-parented under a far object",
         [](SceneObject& b, const auto&) {
             SceneObject* far = SceneObject::Create("Far");
             far->transform().position({0, 0, -100});
             // With false the box keeps its local position and not its place in the world, so it
             // lands at z -100, behind the camera at -50.
             b.transform().SetParent(&far->transform(), false);
         },
         0, 0, 0},
    };
    // It adds one red instance to every count below, and it shows whether a change to one box
    // spills over to another.
    SceneObject* other = Box({2, 0, 0}, red);  // stays as it is throughout
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case, so that no change carries over into the next.
        SceneObject* box = Box({0, 0, 0}, red);
        runtime.StepFrames(1);
        // Both boxes must be drawn before the change, otherwise a count of 0 afterwards would
        // prove nothing.
        ASSERT_EQ(2, InstancesOf("Red"));
        MeshRenderer* renderer = box->GetComponent<MeshRenderer>();
        c.change(*box, blue);
        runtime.StepFrames(1);
        // The + 1 is the untouched box: after "material swapped" one red and one blue are left.
        EXPECT_EQ(c.red + 1, InstancesOf("Red"));
        EXPECT_EQ(c.blue, InstancesOf("Blue"));
        if (c.visible >= 0) { EXPECT_EQ(c.visible == 1, renderer->isVisible()); }
        EXPECT_TRUE(other->GetComponent<MeshRenderer>()->isVisible());
        // In the re-parenting case the root is the far object, and destroying it takes the box
        // along. In the other cases the box is its own root.
        DestroyImmediate(&box->transform().root().sceneObject());
    }
}

TEST(RenderCollect, ARendererDestroyedBetweenFramesIsNoLongerDrawn) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    SceneObject* boxes[5];
    for (int i = 0; i < 5; ++i) boxes[i] = Box({static_cast<float>(i) - 2.0f, 0, 0}, red);
    runtime.StepFrames(1);
    ASSERT_EQ(5, InstancesOf("Red"));
    // Two ways to lose a renderer: here only the component goes and the object stays, on the next
    // line the whole object goes. Five boxes less two leave three.
    DestroyImmediate(boxes[1]->GetComponent<MeshRenderer>());
    DestroyImmediate(boxes[3]);
    runtime.StepFrames(1);
    EXPECT_EQ(3, InstancesOf("Red"));
    // Boxes 1 and 3 are left out because one has no renderer any more and the other no longer
    // exists. The survivors sit between the gaps, so removal must not disturb the neighbours.
    for (int i : {0, 2, 4}) EXPECT_TRUE(boxes[i]->GetComponent<MeshRenderer>()->isVisible());
}

TEST(RenderCollect, AnEffectThatEndsDuringTheFrameTakesItsObjectsOutOfThatFrame) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    // Plenty of renderers on both sides of the effect in the pass's list.
    for (int i = 0; i < 20; ++i) Box({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0}, red);
    SceneObject* effect = SceneObject::Create("Effect");
    auto* ps = effect->AddComponent<ParticleSystem>();
    // Started by hand, not looping and with no emission, the effect has no particles to wait for
    // and ends when its 0.5 s are over.
    ps->main().playOnAwake = false;
    ps->main().loop = false;
    ps->main().duration = 0.5f;
    // Disable switches the effect's object off and keeps it, so it can still be asked for
    // activeSelf afterwards.
    ps->main().stopAction = ParticleSystem::StopAction::Disable;
    ps->emission().rateOverTime = 0;
    SceneObject* carried = Box({0, 1, 0}, red);  // a box that goes with the effect's object
    // With true the box keeps its place in the world while it becomes a child, so it goes inactive
    // together with the effect.
    carried->transform().SetParent(&effect->transform(), true);
    for (int i = 0; i < 20; ++i) Box({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 1}, red);
    runtime.StepFrames(1, 0.1);
    // 20 boxes before the effect, 20 after it and the carried one make 41.
    ASSERT_EQ(41, InstancesOf("Red"));
    ASSERT_TRUE(carried->GetComponent<MeshRenderer>()->isVisible());
    ps->Play();
    // At 0.1 s a frame the cycle takes about five frames; the limit of 20 only keeps a failing
    // test from looping for ever. The loop stops right after the frame that switched the object
    // off, so the draws checked below are that frame's own.
    for (int frame = 0; frame < 20 && effect->activeSelf(); ++frame) {
        runtime.StepFrames(1, 0.1);  // the effect's cycle ends in the render pass's frame work
    }
    ASSERT_FALSE(effect->activeSelf());
    EXPECT_EQ(40, InstancesOf("Red"));
    EXPECT_FALSE(carried->GetComponent<MeshRenderer>()->isVisible());
}

TEST(RenderCollect, RenderersWithFrameWorkStillDoItEveryFrame) {
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    // These boxes have no work of their own to do each frame; they share the pass with the trail
    // and the effect, which do.
    for (int i = 0; i < 10; ++i) Box({static_cast<float>(i) - 5.0f, 0, 0}, red);
    SceneObject* mover = SceneObject::Create("Mover");
    auto* trail = mover->AddComponent<TrailRenderer>();
    trail->sharedMaterial(red);
    // The whole run lasts 0.5 s, so no trail point grows old enough to vanish.
    trail->time(10.0f);
    // The mover advances by 1 a frame, far more than 0.1, so no position is dropped for being too
    // close to the last.
    trail->minVertexDistance(0.1f);
    auto* ps = SceneObject::Create("Effect")->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = false;
    ps->emission().rateOverTime = 10;
    ps->Play();
    for (int i = 0; i < 5; ++i) {
        mover->transform().position({static_cast<float>(i), 0, 0});
        runtime.StepFrames(1, 0.1);
    }
    // One point per frame, the first at x 0 included. A frame in which the trail missed its work
    // would leave fewer than five.
    EXPECT_EQ(5, trail->positionCount());
    // About five particles are due after 0.5 s, but only that some were emitted matters here.
    EXPECT_GT(ps->particleCount(), 0);
}

TEST(RenderCollect, DrawOrderFollowsWhatEachFrameCollects) {
    // Whatever changes between frames in what is seen, or with what, the draws sort again,
    // so equal materials still batch into one call each.
    engine::testing::TestRuntime runtime;
    MakeCamera();
    auto red = Material::Create(Shader::Find("Standard"), "Red");
    auto blue = Material::Create(Shader::Find("Standard"), "Blue");
    auto green = Material::Create(Shader::Find("Standard"), "Green");
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 30; ++i) boxes.push_back(Box({static_cast<float>(i % 6) - 3.0f, static_cast<float>(i / 6) - 3.0f, 0}, red));
    // Takes the expected draw calls first, then the instances per material. One call per material
    // means that equal materials ended up next to each other in the order.
    const auto expect = [](int drawCalls, int reds, int blues, int greens) {
        EXPECT_EQ(drawCalls, RenderDevice::lastFrameStats().drawCalls);
        EXPECT_EQ(reds, InstancesOf("Red"));
        EXPECT_EQ(blues, InstancesOf("Blue"));
        EXPECT_EQ(greens, InstancesOf("Green"));
    };
    runtime.StepFrames(2);
    expect(1, 30, 0, 0);
    // Every second box turns blue, so the materials alternate in the order of creation, and only
    // sorting by material keeps it at two calls.
    for (int i = 0; i < 30; i += 2) boxes[static_cast<std::size_t>(i)]->GetComponent<MeshRenderer>()->sharedMaterial(blue);
    runtime.StepFrames(1);
    expect(2, 15, 15, 0);
    // Nothing changed since the last frame, and the result has to stay the same.
    runtime.StepFrames(1);
    expect(2, 15, 15, 0);
    // Boxes 0, 3, 6 up to 27 turn green, ten in all. Five of them were blue and five red, which
    // leaves 15 - 5 = 10 of each.
    for (int i = 0; i < 30; i += 3) boxes[static_cast<std::size_t>(i)]->GetComponent<MeshRenderer>()->sharedMaterial(green);
    runtime.StepFrames(1);
    expect(3, 10, 10, 10);
    boxes[1]->transform().position({0, 0, -100});  // out of view: one fewer red
    runtime.StepFrames(1);
    expect(3, 9, 10, 10);
    boxes[1]->transform().position({0, 0, 0});
    // Box 2 was blue, so blue falls to 9, while the return of box 1 brings red back to 10.
    boxes[2]->SetActive(false);  // as many items as before, one other than before
    runtime.StepFrames(1);
    expect(3, 10, 9, 10);
    boxes[2]->SetActive(true);
    // Box 2 brings blue back to 10. Box 4 then goes from blue to green and box 3 from green to
    // blue, so the totals stay at 10 each and the counts alone would not reveal that the order
    // must change.
    boxes[4]->GetComponent<MeshRenderer>()->sharedMaterial(green);
    boxes[3]->GetComponent<MeshRenderer>()->sharedMaterial(blue);  // the same count of each, swapped places
    runtime.StepFrames(1);
    expect(3, 10, 10, 10);
    // A second camera keeps its own order.
    SceneObject* second = SceneObject::Create("Second");
    second->transform().position({0, 0, -50});
    second->AddComponent<Camera>()->depth(1);
    runtime.StepFrames(2);
    // Both cameras see all 30 boxes, so everything doubles: 2 x 3 calls and 2 x 10 instances of
    // each colour. Mixed orders would need more than six calls.
    expect(6, 20, 20, 20);
}
