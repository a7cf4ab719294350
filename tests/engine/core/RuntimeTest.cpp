// The frame's phases and the hooks within each run in their declared order, whatever order
// the engine modules were first used in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSettings.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/net/WebRequest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"

namespace {

using engine::FramePhase;
using engine::HookOrder;
using engine::Runtime;
using RuntimeTest = engine::testing::RuntimeTest;

// Indexed by the value of FramePhase, so the names must stay in the enum's order. They serve both
// as failure messages and as the expected sequence of a frame.
const char* const kPhaseNames[] = {"Input",     "Services", "Physics",  "Tweens",   "Navigation",
                                   "Animation", "Cameras",  "Audio",    "Render",   "GuiBegin",
                                   "GuiEnd",    "SceneLoads", "Quit"};
// Catches a phase added without a name. It compares counts only, so two swapped names would get
// past it.
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(FramePhase::Count));

// Puts every engine module's hooks in, last phase first, so first use runs against frame order.
void UseEveryModuleBackwards(engine::testing::TestRuntime& runtime) {
    // The database goes into the runtime's own data folder, apart from any real preferences. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(engine::Prefs::Open(runtime.dataFolder() + "/prefs.sqlite"));  // Quit and Services
    // Has to come before the scene load below, which looks for its scene under this path.
    engine::Application::dataPath(ISLE_TEST_DATA_DIR);
    (void)engine::SceneManager::LoadSceneAsync("Level");                                   // SceneLoads
    engine::GUI::Install();                                                                // GuiEnd, GuiBegin
    engine::RenderPipeline::Install();                                                     // Render
    engine::AudioSettings::Install();                                                      // Audio
    auto* object = engine::SceneObject::Create("Everything");
    object->AddComponent<engine::VirtualCamera>();                                // Cameras
    object->AddComponent<engine::Animator>();                                              // Animation
    engine::NavMesh::Rebuild();                                                            // Navigation
    engine::DOMove(object->transform(), engine::Vector3(1, 0, 0), 1.0f);                   // Tweens
    object->AddComponent<engine::BoxCollider>();                                           // Physics
    // The target need not exist, because sending is enough to put the hook in and the answer is
    // never looked at.
    engine::WebRequest::Get("file:///nonexistent")->Send();                                // Services
    object->AddComponent<engine::EventSystem>();                                           // Input (the event system)
    // Comes after the event system although its hook must run before it, which puts the order
    // within the Input phase to the test.
    engine::Input::Install();                                                              // Input (devices), last
}

TEST_F(RuntimeTest, HooksRunInDeclaredOrderWhateverOrderModulesWereFirstUsed) {
    UseEveryModuleBackwards(runtime);
    // The outer index is the phase and the inner list is the order of running. Input and Services
    // hold two hooks each, and both pairs were installed in the opposite order or by a single
    // call.
    const std::vector<std::vector<HookOrder>> expected = {
        {HookOrder::InputDevices, HookOrder::EventSystem},
        {HookOrder::WebRequests, HookOrder::PrefsCommit},
        {HookOrder::PhysicsStep},
        {HookOrder::Tweens},
        {HookOrder::NavAgents},
        {HookOrder::Animators},
        {HookOrder::VirtualCameras},
        {HookOrder::AudioVoices},
        {HookOrder::RenderPass},
        {HookOrder::GuiEvents},
        {HookOrder::GuiSubmit},
        {HookOrder::SceneManagerLoads},
        {HookOrder::PrefsClose},
    };
    for (int phase = 0; phase < static_cast<int>(FramePhase::Count); ++phase) {
        // Compares the registered keys without running a frame, so a failure names the phase
        // directly.
        EXPECT_EQ(Runtime::HookOrders(static_cast<FramePhase>(phase)), expected[phase]) << kPhaseNames[phase];
    }
}

TEST_F(RuntimeTest, OneFrameRunsEveryPhaseInFrameOrderAndEachPhasesHooksByKey) {
    UseEveryModuleBackwards(runtime);
    runtime.StepFrames(1);  // the first frame starts the clock
    std::vector<std::string> ran;
    // Within one phase, hooks added against their keys' order still run by key.
    for (int phase = static_cast<int>(FramePhase::Count) - 1; phase >= 0; --phase) {
        const std::string name = kPhaseNames[phase];
        // The two named keys are borrowed for their positions, one sorting before the default key
        // and one after it. The name is copied into each closure because the loop variable is gone
        // when the hook runs, while ran is shared by reference and must outlive the hooks.
        Runtime::AddHook(static_cast<FramePhase>(phase), HookOrder::PrefsClose, [&ran, name] { ran.push_back(name + " last"); });
        Runtime::AddHook(static_cast<FramePhase>(phase), [&ran, name] { ran.push_back(name); });
        Runtime::AddHook(static_cast<FramePhase>(phase), HookOrder::InputDevices, [&ran, name] { ran.push_back(name + " first"); });
    }
    runtime.StepFrames(1, 0.02);  // one fixed step, so Physics runs once
    // Quit is not part of an ordinary frame, so its three entries appear only through this call,
    // at the end of the list.
    runtime.Quit();
    std::vector<std::string> expected;
    for (const char* name : kPhaseNames) {
        expected.push_back(std::string(name) + " first");
        expected.push_back(name);
        expected.push_back(std::string(name) + " last");
    }
    // The whole sequence is compared, so a phase that ran twice or not at all fails just as a
    // wrong order does.
    EXPECT_EQ(ran, expected);
}

TEST_F(RuntimeTest, HookAddedWhileItsPhaseRunsWaitsForTheNextFrame) {
    int late = 0;
    bool added = false;
    Runtime::AddHook(FramePhase::Tweens, [&] {
        // The hook runs every frame, and without this guard it would add another counter each
        // time.
        if (added) return;
        added = true;
        // This key sorts ahead of the hook that is running, so the new entry lands before the
        // current position in the list. It must neither run in this pass nor disturb it.
        Runtime::AddHook(FramePhase::Tweens, HookOrder::InputDevices, [&late] { ++late; });
    });
    runtime.StepFrames(1);
    EXPECT_EQ(late, 0);
    runtime.StepFrames(1);
    EXPECT_EQ(late, 1);
    // The late hook now stands first, and the hook added without a key is listed under Default.
    EXPECT_EQ(Runtime::HookOrders(FramePhase::Tweens), (std::vector<HookOrder>{HookOrder::InputDevices, HookOrder::Default}));
}

TEST_F(RuntimeTest, RemovedHookStopsRunningAtOnce) {
    int runs = 0;
    // Declared before the first hook because that closure captures it by reference. The real token
    // is filled in once the second hook has been added.
    engine::EventToken second = 0;
    // Both hooks have the default key and run in the order they were added, so the removal happens
    // in the same pass, just before the second would have had its turn.
    Runtime::AddHook(FramePhase::Render, [&] { Runtime::RemoveHook(FramePhase::Render, second); });
    second = Runtime::AddHook(FramePhase::Render, [&runs] { ++runs; });
    // In the second frame the remover runs again with a token that is already gone, which has to
    // be harmless.
    runtime.StepFrames(2);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(Runtime::HookOrders(FramePhase::Render).size() == 1);
}

}  // namespace
