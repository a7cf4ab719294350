/*
 * Checks the scene-graph helpers of Extensions against small object trees built inside each test.
 * Tests that create scene objects construct a TestRuntime first and keep it for the whole test;
 * the matrix and triangle tests work on plain values and go without one. Hierarchy supplies a
 * shared tree shape with two objects named Target at different depths. Where a helper reports a
 * problem through the log, the test reads the captured messages.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/testing/MathExpectations.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Extensions.h"

using engine::LogType;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class Marker : public engine::Behaviour {};

using engine::testing::ExpectNear;

// Root
//   A
//     Target (deep, found first depth-first)
//   B
//     C
//   Target (direct child)
struct Hierarchy {
    // Members are initialised in declaration order, and each one passes an earlier member as its
    // parent. Moving a field above its parent would hand Child an uninitialised pointer, which it
    // dereferences.
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = Child(root, "A");
    SceneObject* deepTarget = Child(a, "Target");
    SceneObject* b = Child(root, "B");
    SceneObject* c = Child(b, "C");
    SceneObject* directTarget = Child(root, "Target");

    static SceneObject* Child(SceneObject* parent, const char* name) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().SetParent(&parent->transform(), false);
        return object;
    }
};

}  // namespace

TEST(ExtensionsSceneGraph, FullNamesRunFromTheRoot) {
    engine::testing::TestRuntime runtime;
    Hierarchy h;
    EXPECT_EQ("/Root", Extensions::GetFullName(*h.root));
    EXPECT_EQ("/Root/B/C", Extensions::GetFullName(*h.c));
    EXPECT_EQ(".Root.A", Extensions::GetFullName(*h.a, '.'));
    EXPECT_EQ("/Root/B/C", Extensions::GetFullName(h.c->transform()));
}

TEST(ExtensionsSceneGraph, FindChildDeepTriesDirectChildrenFirst) {
    engine::testing::TestRuntime runtime;
    Hierarchy h;
    h.b->SetActive(false);
    // A comes before the direct Target and holds a Target of its own, so a plain depth-first walk
    // would return deepTarget. The helper must look at the direct children before it goes deeper.
    EXPECT_EQ(&h.directTarget->transform(), Extensions::FindChildDeep(h.root->transform(), "Target"));
    EXPECT_EQ(&h.c->transform(), Extensions::FindChildDeep(h.root->transform(), "C"));  // under an inactive object
    EXPECT_EQ(&h.c->transform(), Extensions::FindChildDeep(h.root->transform(), "B/C"));
    EXPECT_EQ(&h.deepTarget->transform(), Extensions::FindChildDeep(h.a->transform(), "Target"));
    EXPECT_EQ(nullptr, Extensions::FindChildDeep(h.root->transform(), "Nowhere"));
}

TEST(ExtensionsSceneGraph, LayersAndTagsReachEveryDescendant) {
    engine::testing::TestRuntime runtime;
    Hierarchy h;
    h.b->SetActive(false);
    Extensions::SetLayerRecursively(*h.root, 5);
    Extensions::SetTagRecursively(*h.root, "Player");
    for (SceneObject* object : {h.root, h.a, h.deepTarget, h.b, h.c, h.directTarget}) {
        EXPECT_EQ(5, object->layer()) << object->name();
        EXPECT_EQ("Player", object->tag()) << object->name();
    }
    engine::Log::ClearCaptured();
    Extensions::SetLayerRecursively(*h.c, 32);
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Log, "Layer: 32"));
    // C has no children, so the walk visits one object and the message must appear exactly once.
    // HasCaptured alone would not notice a repeat.
    int mentions = 0;
    for (const auto& entry : engine::Log::Captured()) mentions += entry.message == "Layer: 32" ? 1 : 0;
    EXPECT_EQ(1, mentions);
}

TEST(ExtensionsSceneGraph, EnsureComponentAddsOnlyWhenMissing) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Thing");
    // Counts runs of the callback, which belongs to creation: the second call, made through the
    // transform, finds the existing Marker, returns the same pointer and leaves the count at 1.
    int created = 0;
    Marker* first = Extensions::EnsureComponent<Marker>(*object, [&](Marker&) { ++created; });
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, created);
    EXPECT_EQ(first, Extensions::EnsureComponent<Marker>(object->transform(), [&](Marker&) { ++created; }));
    EXPECT_EQ(1, created);
}

TEST(ExtensionsSceneGraph, InstantiateReturnsTheCopysComponent) {
    engine::testing::TestRuntime runtime;
    SceneObject* prefab = SceneObject::Create("Crate");
    auto* filter = prefab->AddComponent<engine::MeshFilter>();

    auto* copy = Extensions::Instantiate<engine::MeshFilter>(*prefab);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(filter, copy);
    EXPECT_EQ("Crate(Clone)", copy->sceneObject().name());

    engine::Log::ClearCaptured();
    // The prefab has no Light, so the result is null. The error names the copy, not the prefab,
    // which shows that the component is looked up after copying.
    EXPECT_EQ(nullptr, Extensions::Instantiate<engine::Light>(*prefab));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error,
                                         "Object \"Crate(Clone)\" does not have component \"Light\" attached"));
    EXPECT_EQ(3u, engine::FindObjectsOfType<engine::MeshFilter>().size());  // the prefab and both copies stay
}

TEST(ExtensionsSceneGraph, InstantiateByNameLoadsTheTemplateFromResources) {
    engine::testing::TestRuntime runtime;
    std::filesystem::create_directories(runtime.dataFolder() + "/resources/Props");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Instantiate reads it.
    std::ofstream(runtime.dataFolder() + "/resources/Props/Lamp.template.json")
        << R"({"components": [{"type": "engine.Light"}]})";
    engine::Application::dataPath(runtime.dataFolder());

    auto* light = Extensions::Instantiate<engine::Light>("Props/Lamp");
    ASSERT_NE(nullptr, light);
    EXPECT_EQ("Lamp(Clone)", light->sceneObject().name());

    EXPECT_EQ(nullptr, Extensions::Instantiate<engine::Light>("Props/Nothing"));
    EXPECT_TRUE(engine::Log::HasCaptured(LogType::Error, "Couldn't load prefab \"Props/Nothing\" from resources"));
}

TEST(ExtensionsSceneGraph, HardDestroyClearsTheCallersPointer) {
    engine::testing::TestRuntime runtime;
    SceneObject* object = SceneObject::Create("Doomed");
    engine::Ref<SceneObject> watch(object);
    // The pointer is passed by reference and must be null on return. The object itself is checked
    // through the Ref after one more frame, so its destruction may take until then.
    Extensions::hardDestroyGameObject(object);
    EXPECT_EQ(nullptr, object);
    runtime.StepFrames(1);
    EXPECT_FALSE(watch);
}

TEST(ExtensionsSceneGraph, LocalTransformsAddThePositionBeforeRotating) {
    engine::testing::TestRuntime runtime;
    engine::Transform& t = SceneObject::Create("Local")->transform();
    t.localPosition({1, 0, 0});
    t.localRotation(Quaternion::Euler(0, 90, 0));
    t.localScale({2, 2, 2});
    // Scaling turns (1,0,0) into (2,0,0), the position makes it (3,0,0), and 90 degrees about y
    // carries +x to -z. Adding the position last, as an ordinary transform does, would give
    // (1,0,-2).
    ExpectNear({0, 0, -3}, Extensions::LocalTransformPoint(t, {1, 0, 0}));  // R * ((1,0,0) + (2,0,0))
    // Vectors skip the position but keep the scale, hence length 2; directions skip both and keep
    // length 1.
    ExpectNear({0, 0, -2}, Extensions::LocalTransformVector(t, {1, 0, 0}));
    ExpectNear({0, 0, -1}, Extensions::LocalTransformDirection(t, {1, 0, 0}));
}

TEST(ExtensionsSceneGraph, IsInfrontOfIsStrict) {
    engine::testing::TestRuntime runtime;
    SceneObject* watcher = SceneObject::Create("Watcher");
    SceneObject* thing = SceneObject::Create("Thing");
    EXPECT_FALSE(Extensions::IsInfrontOf(thing->transform(), watcher->transform()));  // same place
    thing->transform().position({0, 0, 2});
    EXPECT_TRUE(Extensions::IsInfrontOf(thing->transform(), watcher->transform()));
    // The thing is exactly 2 units ahead and the last argument asks for more than 2, so equality
    // fails, just as zero distance does in the first check.
    EXPECT_FALSE(Extensions::IsInfrontOf(thing->transform(), watcher->transform(), 2));
    watcher->transform().rotation(Quaternion::Euler(0, 180, 0));
    EXPECT_FALSE(Extensions::IsInfrontOf(thing->transform(), watcher->transform()));
}

TEST(ExtensionsSceneGraph, BoxesUnderAMatrix) {
    engine::Matrix4x4 m = engine::Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 1});
    // The rotation swaps the x and z axes and extents carry no sign, so (1,2,3) becomes (3,2,1);
    // the translation plays no part.
    ExpectNear({3, 2, 1}, Extensions::TransformExtents(m, {1, 2, 3}));
    // Bounds takes a centre and a full size, so (2,4,6) means extents (1,2,3). The centre (0,0,1)
    // rotates to (1,0,0), and the translation moves it to (2,0,0).
    engine::Bounds box = Extensions::TransformBounds(m, engine::Bounds({0, 0, 1}, {2, 4, 6}));
    ExpectNear({2, 0, 0}, box.center());
    ExpectNear({3, 2, 1}, box.extents());
}

TEST(ExtensionsSceneGraph, TriangleWalksIgnoreAPartialTriangle) {
    // Seven indices make two whole triangles, (0,1,2) and (2,1,3); the trailing 9 begins a third
    // that is never reported.
    std::vector<int> indices = {0, 1, 2, 2, 1, 3, 9};
    std::vector<int> seen;
    Extensions::ForEachTriangle(&indices, [&](int triangle, int a, int b, int c) {
        seen.insert(seen.end(), {triangle, a, b, c});
    });
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 1, 2, 1, 3}), seen);
    EXPECT_EQ(1, Extensions::FindTriangle(&indices, [](int, int a, int, int) { return a == 2; }));
    EXPECT_EQ(-1, Extensions::FindTriangle(&indices, [](int, int, int, int c) { return c == 9; }));
    std::vector<int> empty;
    // The predicate accepts anything, so -1 can only mean that there was no triangle to test.
    EXPECT_EQ(-1, Extensions::FindTriangle(&empty, [](int, int, int, int) { return true; }));
    EXPECT_EQ(-1, Extensions::FindTriangle(nullptr, [](int, int, int, int) { return true; }));
    Extensions::ForEachTriangle(&indices, nullptr);  // no action: nothing happens
}
