// Lifecycle edges: callbacks that destroy, deactivate or add to the object they run on,
// objects made while their scene goes, and what a reset or the process exit leaves behind.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Points at the running test's journal. While it is null Note does nothing, so callbacks outside a
// test's own span write nowhere.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& entry) {
    if (g_journal != nullptr) g_journal->push_back(entry);
}

// Counts exact matches, so the label is part of the entry: "t.OnEnable" and "d.OnEnable" are
// counted apart.
long Count(const std::vector<std::string>& journal, const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

// Journals its callbacks and keeps a routine running while enabled, so anything that frees it
// without the lifecycle leaves a routine behind.
class Tracked : public Behaviour {
public:
    // Prefixes each entry so that several tracked behaviours can be told apart in one journal.
    std::string label = "t";
    void Awake() override { Note(label + ".Awake"); }
    void OnEnable() override {
        Note(label + ".OnEnable");
        // Nothing here stops the routine; the tests rely on the lifecycle doing so on disable or
        // destroy, and RunningCount shows it.
        StartCoroutine(Spin());
    }
    void OnDisable() override { Note(label + ".OnDisable"); }
    void OnDestroy() override { Note(label + ".OnDestroy"); }
    Routine Spin() {
        // Never finishes by itself, but gives control back each frame.
        for (;;) co_await NextFrame();
    }
};

enum class Moment { Awake, OnEnable, Start, Update, OnDisable, OnDestroy };

// DestroyImmediate on its own object from inside one of its callbacks.
class SelfDestroyer : public Behaviour {
public:
    Moment when = Moment::Update;
    void Awake() override { Act(Moment::Awake, "Awake"); }
    void OnEnable() override { Act(Moment::OnEnable, "OnEnable"); }
    void Start() override { Act(Moment::Start, "Start"); }
    void Update() override { Act(Moment::Update, "Update"); }
    void OnDisable() override { Act(Moment::OnDisable, "OnDisable"); }
    void OnDestroy() override { Act(Moment::OnDestroy, "OnDestroy"); }

private:
    // Notes the callback first and touches no member after DestroyImmediate, because the behaviour
    // may already be freed when that returns.
    void Act(Moment moment, const char* name) {
        Note(std::string("d.") + name);
        if (moment == when) DestroyImmediate(&sceneObject());
    }
};

class LifecycleEdgeTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { g_journal = &journal; }
    // The journal belongs to this class and is destroyed before the base class's runtime, so the
    // pointer must be cleared while both still exist.
    void TearDown() override { g_journal = nullptr; }
    std::vector<std::string> journal;
};
}  // namespace

TEST(LifecycleEdge, AnObjectDestroyingItselfInsideItsOwnCallbackGoesOnceAndCleanly) {
    struct Case {
        Moment when;
        const char* why;
    };
    // The object is woken inactive so Awake and OnEnable run inside SetActive, the path that
    // keeps walking the object after each callback.
    const Case cases[] = {
        {Moment::Awake, "the enable that follows Awake must see the object gone"},
        {Moment::OnEnable, "activation reads the behaviour and the object after OnEnable"},
        {Moment::Start, "the start pass must not put a freed behaviour in the update list"},
        {Moment::Update, "the update pass walks on past a freed receiver"},
        {Moment::OnDisable, "deactivation stops routines and walks children after OnDisable"},
        {Moment::OnDestroy, "destroying what is already going must not start over (endless recursion)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> journal;
        g_journal = &journal;
        {
            // Lives in an inner block so that its own teardown has been journaled before the
            // counts below are read.
            engine::testing::TestRuntime runtime;
            auto* object = SceneObject::Create("Doomed");
            object->SetActive(false);
            object->AddComponent<SelfDestroyer>()->when = c.when;
            auto* child = SceneObject::Create("Child");
            child->transform().SetParent(&object->transform());
            child->AddComponent<Tracked>();
            // Turns false once the object is gone; a raw pointer couldn't be asked.
            Ref<SceneObject> ref(object);

            object->SetActive(true);
            // Two frames give Start and Update their chance to run for the cases that act there.
            runtime.StepFrames(2);
            // Objects that survived so far are switched off, which triggers the OnDisable case,
            // and then destroyed for the OnDestroy case. The reference is tested again in between
            // because switching off may already have freed the object.
            if (ref) ref->SetActive(false);
            if (ref) Destroy(ref.get());
            runtime.StepFrames(1);

            EXPECT_FALSE(ref);
            EXPECT_EQ(RoutineScheduler::RunningCount(), 0u) << "the child's routine goes with it";
        }
        EXPECT_EQ(Count(journal, "d.OnDestroy"), 1);
        // Compared with each other rather than with 1, since an object destroyed in Awake is never
        // enabled: both counts are then 0, and OnDestroy must still have run once.
        EXPECT_EQ(Count(journal, "d.OnEnable"), Count(journal, "d.OnDisable"));
        EXPECT_EQ(Count(journal, "t.OnEnable"), Count(journal, "t.OnDisable"));
    }
    g_journal = nullptr;
}

// The parent's OnEnable runs while the activation is still on its way to the child. Activation
// must look at the parent again afterwards, or it would wake the child under an object that is
// off.
TEST_F(LifecycleEdgeTest, DeactivatingInsideOnEnableLeavesTheChildrenInactive) {
    struct Hider : Behaviour {
        void OnEnable() override { sceneObject().SetActive(false); }
    };
    auto* parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    parent->AddComponent<Hider>();
    auto* child = SceneObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Tracked>();

    parent->SetActive(true);
    EXPECT_FALSE(parent->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    // Not even Awake may have run, so the journal has to be empty and not merely balanced.
    EXPECT_TRUE(journal.empty()) << "nothing under an inactive parent may wake";
}

TEST_F(LifecycleEdgeTest, WhatOnDestroyAddsToItsObjectIsTornDownWithIt) {
    struct Late : Tracked {
        // Set in the constructor because AddComponent wakes the behaviour before it returns; a
        // label assigned afterwards would miss the Awake and OnEnable entries.
        Late() { label = "late"; }
    };
    struct Heir : Tracked {
        Heir() { label = "heir"; }
    };
    // Adds a component to the dying object and a child beneath it, the two places where a teardown
    // that listed its work beforehand would miss something.
    struct Mourner : Behaviour {
        void OnDestroy() override {
            sceneObject().AddComponent<Late>();
            auto* heir = SceneObject::Create("Heir");
            heir->transform().SetParent(&transform());
            heir->AddComponent<Heir>();
        }
    };
    auto* object = SceneObject::Create("Mourned");
    object->AddComponent<Mourner>();
    Destroy(object);
    runtime.StepFrames(2);

    // Both newcomers wake in full while OnDestroy is running, then go in order, the added
    // component before the child. Each enable is matched by a disable.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable", "heir.Awake", "heir.OnEnable",
                                                 "late.OnDisable", "late.OnDestroy", "heir.OnDisable",
                                                 "heir.OnDestroy"}));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(LifecycleEdgeTest, AnObjectMadeWhileItsSceneUnloadsLeavesNoRoutineBehind) {
    struct Litterer : Behaviour {
        void OnDestroy() override { SceneObject::Create("Litter")->AddComponent<Tracked>(); }
    };
    Scene* doomed = SceneRegistry::CreateScene("Doomed");
    // Makes Doomed the scene where Create puts new objects, both the litterer and what it leaves.
    SceneRegistry::SetActive(doomed);
    SceneObject::Create("Litterer")->AddComponent<Litterer>();
    SceneRegistry::Unload(doomed);  // the litter lands in the scene being unloaded
    runtime.StepFrames(2);
    // Tracked started a routine as it was enabled during the unload, so a scene that merely freed
    // the object would leave one running.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

// The switch takes each counter out of the pass and puts it back. Before has had its turn and
// mustn't get a second one; After is still waiting and mustn't lose its own.
TEST_F(LifecycleEdgeTest, SwitchingAnObjectOffAndOnMidPassUpdatesItOncePerFrame) {
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Resetter : Behaviour {
        std::vector<Ref<SceneObject>> targets;
        void Update() override {
            for (auto& target : targets) {
                target->SetActive(false);
                target->SetActive(true);
            }
        }
    };
    // One counter updates before the resetter in the pass, one after it.
    auto* before = SceneObject::Create("Before")->AddComponent<Counter>();
    auto* resetter = SceneObject::Create("Resetter")->AddComponent<Resetter>();
    auto* after = SceneObject::Create("After")->AddComponent<Counter>();
    resetter->targets = {&before->sceneObject(), &after->sceneObject()};

    runtime.StepFrames(3);
    // Three frames, three updates. A double call would give up to 6, a skipped one fewer than 3.
    EXPECT_EQ(before->updates, 3);
    EXPECT_EQ(after->updates, 3);
}

TEST_F(LifecycleEdgeTest, ResettingStaticsDropsAnAwakeSuspensionLeftByAnInterruptedLoad) {
    // Deliberately left without its counterpart, as a load that was cut short would leave it.
    ObjectLifecycle::SuspendAwake();
    Statics::ResetAll();
    SceneObject::Create("Fresh")->AddComponent<Tracked>();
    // Waking right inside AddComponent shows the suspension is gone; were it still held, the
    // journal would be empty here.
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

// The block runs in a child process, so std::exit ends only that one. Static destructors run
// during the exit with a live object and its routine still in the scene; a crash there changes the
// exit status and fails the test. The clock is fixed so that the two frames don't depend on real
// time.
TEST(LifecycleEdgeDeathTest, TheProcessExitsCleanlyWithObjectsStillInTheScene) {
    // Scenes are static and freed at exit after the object table would have been.
    EXPECT_EXIT(
        {
            Time::SetClock([] { return 1.0; });
            SceneObject::Create("Left")->AddComponent<Tracked>();
            Runtime::Frame();
            Runtime::Frame();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
