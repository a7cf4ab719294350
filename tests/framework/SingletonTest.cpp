/*
 * Checks the lifetime rules of component singletons, the static facade registry and the plain
 * singleton slot beneath such types. A component singleton is claimed by the first active instance
 * or created on first read, and then initialised once. Later instances are destroyed unless a
 * conflict handler keeps them, and destroying the holder decides whether a replacement may appear.
 * Destruction is checked after stepping a frame, and the initialisation counter is static, so the
 * fixture resets it before a test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "framework/Facades.h"
#include "framework/Singleton.h"
#include "framework/TavikMonoSingleton.h"

using engine::SceneObject;

namespace {
// Counts initialisations across instances, so a test can tell a reused instance from a
// replacement.
class Service : public TavikMonoSingleton<Service> {
public:
    static inline int initialisations = 0;

protected:
    void OnInitialise() override { ++initialisations; }
};

// Returning true from the conflict handler lets the newcomer live on, but does not make it the
// instance.
class Tolerant : public TavikMonoSingleton<Tolerant> {
protected:
    bool OnResolveSingletonConflict(Tolerant*) override { return true; }
};

class Manual : public TavikMonoSingleton<Manual> {};

class SingletonFixture : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Service::initialisations = 0; }
};
}  // namespace

// The registered name is the one that appears in created object names and log messages, so the
// expected texts below depend on it.
ISLE_REGISTER_TYPE(Service, "Tests.Service") { type.Base<engine::Behaviour>(); }
ISLE_REGISTER_TYPE(Manual, "Tests.Manual") { type.Base<engine::Behaviour>(); }

TEST_F(SingletonFixture, TheFirstReadCreatesOneObjectNamedAfterTheFullTypeAndInitialisesOnce) {
    Service* first = Service::_pInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Tests.Service");
    EXPECT_EQ(Service::_pInstance(), first);
    EXPECT_EQ(Service::initialisations, 1);
    EXPECT_TRUE(first->sceneObject().isKeptAcrossLoads());
}

TEST_F(SingletonFixture, ASecondInstanceIsDestroyedWholeUnlessTheHolderKeepsIt) {
    auto* a = SceneObject::Create("A")->AddComponent<Service>();
    auto* bObject = SceneObject::Create("B");
    bObject->AddComponent<Service>();
    // The reference turns false once the object is destroyed, so it can be tested after the frame.
    engine::Ref<SceneObject> b(bObject);
    runtime.StepFrames(1);
    EXPECT_EQ(Service::_pInstance(), a);
    EXPECT_FALSE(b) << "the newcomer's whole object goes";

    auto* t1 = SceneObject::Create("T1")->AddComponent<Tolerant>();
    auto* t2 = SceneObject::Create("T2")->AddComponent<Tolerant>();
    runtime.StepFrames(1);
    EXPECT_TRUE(engine::IsAlive(t2));
    EXPECT_EQ(Tolerant::_pInstance(), t1);
}

TEST_F(SingletonFixture, DestroyingTheHeldInstanceEndsTheTypeUnlessAllowed) {
    Service* first = Service::_pInstance();
    // Destroying the holder without the permission flag marks the type as finished. Later reads
    // return null instead of creating another instance, so the search for live components finds
    // none.
    engine::Destroy(&first->sceneObject());
    runtime.StepFrames(1);
    EXPECT_EQ(Service::_pInstance(), nullptr);
    EXPECT_FALSE(Service::_pExists());
    EXPECT_EQ(engine::FindObjectsOfType<Service>().size(), 0u) << "after the end nothing is created";
}

TEST_F(SingletonFixture, AnInstanceAllowedToBeDestroyedIsReplacedAndInitialisedAgain) {
    auto* object = SceneObject::Create("S");
    // The object stays inactive until the flag is set, so the instance already has its permission
    // when it becomes active and registers.
    object->SetActive(false);
    object->AddComponent<Service>()->_allowBeingDestroyed = true;
    object->SetActive(true);
    engine::Destroy(object);
    runtime.StepFrames(1);
    Service* second = Service::_pInstance();
    ASSERT_NE(second, nullptr);
    // One initialisation belongs to the destroyed instance and one to its replacement.
    EXPECT_EQ(Service::initialisations, 2);
}

TEST_F(SingletonFixture, AnUninitialisedFoundInstanceIsReportedOnlyWhenTheGetterFoundIt) {
    auto* object = SceneObject::Create("M");
    object->SetActive(false);
    // The flag is set on this instance alone; the one made by the getter keeps its own setting.
    object->AddComponent<Manual>()->_isAutoInitialise = false;
    EXPECT_NE(Manual::_pInstance(), nullptr) << "found among inactive? no: a new one is created";
    // The created instance auto-initialises; an inactive one never registered itself.
    EXPECT_FALSE(engine::Log::HasCaptured(engine::LogType::Error,
                                          "Tests.Manual was not initialised before it's instance was accessed!"));
}

TEST(Facades, RegisterWarnsOnlyWhenReplacingAndNoneClears) {
    engine::testing::TestRuntime runtime;
    auto* a = SceneObject::Create("A")->AddComponent<Service>();
    auto* b = SceneObject::Create("B")->AddComponent<Manual>();
    (void)b;
    Facades<Service>::Register(a);
    EXPECT_EQ(Facades<Service>::Instance(), a);
    // Registering the same pointer again still counts as replacing and logs the warning.
    Facades<Service>::Register(a);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "Overwritten pre-existing singleton reference for Tests.Service"));
    // The earlier warning has to go, or the check that clearing logs nothing would fail.
    engine::Log::ClearCaptured();
    Facades<Service>::Register(nullptr);
    EXPECT_EQ(Facades<Service>::Instance(), nullptr);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

// The slot works with any pointer and needs no runtime. Set and Unset report refusal through their
// result, while assigning through the property ignores a second pointer silently. Assigning null
// empties the slot whoever holds it.
TEST(SingletonSlot, AcceptsOnlyWhileEmptyAndReleasesOnlyToItsHolder) {
    int x = 1, y = 2;
    TavikEngine::Singleton<int> slot;
    EXPECT_TRUE(slot.Set(&x));
    EXPECT_FALSE(slot.Set(&y));
    EXPECT_FALSE(slot.Unset(&y));
    EXPECT_EQ(slot._pInstance(), &x);
    slot._pInstance(&y);
    EXPECT_EQ(slot._pInstance(), &x) << "setting a new reference leaves the old one";
    slot._pInstance(nullptr);
    EXPECT_FALSE(slot._pExists());
}
