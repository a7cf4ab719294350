/*
 * Drives scene objects through stepped frames and compares the callbacks that ran, in order, with
 * exact expected lists. A Recorder component appends "label.callback" strings to a vector owned by
 * the fixture, which it reaches through a static pointer set before each test and cleared after
 * it. Callbacks can run inside AddComponent, SetActive or a frame step, so the place of an
 * expectation between those calls is part of what it checks. The tests on handles, frame lists,
 * searches and scene unloading look at the engine state directly instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// Records every callback it receives into a shared journal.
class Recorder : public Behaviour {
public:
    // Shared by all recorders, so a component needs no link to its test. While it is null, Note
    // drops the entry.
    static inline std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    void Note(const char* what) {
        if (journal != nullptr) journal->push_back(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Overrides nothing per frame, so it must never join the update pass.
class Quiet : public Behaviour {};

class LifecycleTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { Recorder::journal = &journal; }
    // The journal belongs to this derived fixture and so is destroyed before anything its base
    // holds. Clearing the pointer first keeps a callback that runs during that later cleanup from
    // writing into a dead vector.
    void TearDown() override { Recorder::journal = nullptr; }
    std::vector<std::string> journal;
};
}  // namespace

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentAndStartBeforeTheFirstUpdate) {
    auto* object = SceneObject::Create("A");
    object->AddComponent<Recorder>();
    // No frame has been stepped yet, so both entries can only come from inside AddComponent.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    runtime.StepFrames(2);
    // Two frames add one Start but two Update and LateUpdate pairs: 2 + 1 + 2 * 2 = 7 entries.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                 "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeWaitsForTheFirstActivationOfAnInactiveObject) {
    auto* parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    auto* child = SceneObject::Create("Child");
    // Must come before AddComponent: the child's own active flag is still on, and it is the
    // inactive parent that holds Awake back.
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>();
    runtime.StepFrames(3);
    EXPECT_TRUE(journal.empty()) << "nothing may run while the parent is inactive";

    parent->SetActive(true);
    // No frame lies between, so SetActive itself runs the callbacks, down to the child's
    // components. Start is absent from both lists because no frame is stepped while the child is
    // active.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}))
        << "Awake runs once, at the first activation only";
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
    auto* object = SceneObject::Create("A");
    // On an active object AddComponent would run OnEnable at once. Deactivating first leaves room
    // to switch the behaviour off before it wakes.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    recorder->enabled(false);
    object->SetActive(true);
    runtime.StepFrames(2);
    // Awake follows the object's activity and ignores the behaviour's own flag; OnEnable, Start
    // and the frame callbacks need both.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    recorder->enabled(true);
    runtime.StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesReadNullOnlyAfterTheEndOfFrameDestroy) {
    auto* object = SceneObject::Create("Doomed");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<SceneObject> objectRef(object);
    Ref<Recorder> recorderRef(recorder);
    runtime.StepFrames(1);
    // The first frame gets Awake, OnEnable and Start out of the way, so the list below holds the
    // last frame only.
    journal.clear();

    Destroy(object);
    EXPECT_TRUE(objectRef) << "destroy is deferred to the end of the frame";
    EXPECT_TRUE(objectRef->IsDestroyPending());
    runtime.StepFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    // The doomed object still gets its full frame, and OnDisable comes before OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndDelayedDestroyWaits) {
    auto* parent = SceneObject::Create("Parent");
    auto* child = SceneObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    Ref<SceneObject> childRef(child);
    Ref<SceneObject> parentRef(parent);

    // Only the parent is passed to Destroy. After 0.4 s the delay of 0.5 s has not run out; after
    // 0.4 + 0.2 = 0.6 s it has, and the child goes too.
    Destroy(parent, 0.5f);
    runtime.StepSeconds(0.4);
    EXPECT_TRUE(parentRef);
    runtime.StepSeconds(0.2);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideUpdateJoinTheUpdatePass) {
    auto* object = SceneObject::Create("A");
    object->AddComponent<Quiet>();
    object->AddComponent<Recorder>();
    runtime.StepFrames(1);
    // Two behaviours are attached but each of these lists holds one entry, the Recorder. Neither
    // class overrides FixedUpdate, so that list stays empty.
    EXPECT_EQ(FrameLists::Size(FrameLists::Update), 1u);
    EXPECT_EQ(FrameLists::Size(FrameLists::LateUpdate), 1u);
    EXPECT_EQ(FrameLists::Size(FrameLists::FixedUpdate), 0u);
}

TEST_F(LifecycleTest, FindByTypeNameAndTagRespectActivity) {
    auto* a = SceneObject::Create("Alpha");
    a->tag("Player");
    a->AddComponent<Quiet>();
    auto* b = SceneObject::Create("Beta");
    b->AddComponent<Quiet>();
    b->SetActive(false);

    EXPECT_EQ(FindObjectsOfType<Quiet>().size(), 1u);
    // The argument true also counts components on inactive objects, here the one on Beta.
    EXPECT_EQ(FindObjectsOfType<Quiet>(true).size(), 2u);
    EXPECT_EQ(SceneObject::Find("Alpha"), a);
    EXPECT_EQ(SceneObject::Find("Beta"), nullptr) << "Find skips inactive objects";
    EXPECT_EQ(SceneObject::FindWithTag("Player"), a);
}

TEST_F(LifecycleTest, KeptObjectsSurviveUnloadingTheirScene) {
    Scene* first = SceneRegistry::active();
    auto* kept = SceneObject::Create("Kept");
    auto* dropped = SceneObject::Create("Dropped");
    DontDestroyOnLoad(kept);
    Ref<SceneObject> keptRef(kept), droppedRef(dropped);

    Scene* second = SceneRegistry::CreateScene("Second");
    // Both objects were made while the first scene was active. The second takes over as active
    // before the first is unloaded.
    SceneRegistry::SetActive(second);
    SceneRegistry::Unload(first);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(keptRef->isKeptAcrossLoads());
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(SceneRegistry::active(), second);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    SceneObject::Create("Bad")->AddComponent<Thrower>();
    SceneObject::Create("Good")->AddComponent<Recorder>();
    runtime.StepFrames(1);
    // The message carries the object's name and the exception's what() text.
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "A per-frame callback of 'Bad' threw: boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.Update"), journal.end());
}
