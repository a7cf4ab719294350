/*
 * Calls methods by their registered names, either later through Invoke and InvokeRepeating or at
 * once through SendMessage, SendMessageUpwards and BroadcastMessage. Each test makes its own
 * TestRuntime and advances time by hand, so the number of calls follows from the steps taken. The
 * behaviours only count or note what reached them. Besides timing, the tests cover what happens
 * when a call throws, reschedules itself or changes the receivers, and when the owner dies.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class Bell : public Behaviour {
public:
    int rings = 0;
    int chimes = 0;
    int lastArgument = 0;
    void Ring() { ++rings; }
    void Chime() { ++chimes; }
    void Take(int value) { lastArgument = value; }
};
}  // namespace

// The string is the name callers use; a method that isn't registered, like the "Vanish" used
// below, can't be reached.
ISLE_REGISTER_TYPE(Bell, "Tests.Bell") {
    type.Base<Behaviour>().Method("Ring", &Bell::Ring).Method("Chime", &Bell::Chime).Method("Take", &Bell::Take);
}

TEST(Invoke, CallsByNameAfterTheDelayAndRepeats) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* bell = SceneObject::Create("Bell")->AddComponent<Bell>();
    bell->Invoke("Ring", 0.5f);
    bell->InvokeRepeating("Chime", 0.1f, 0.2f);
    EXPECT_TRUE(bell->IsInvoking("Ring"));
    // Nine steps of 0.05 end at 0.45, just short of Ring's 0.5; the next two pass it.
    runtime.StepSeconds(0.45, 0.05);
    EXPECT_EQ(bell->rings, 0);
    runtime.StepSeconds(0.1, 0.05);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_FALSE(bell->IsInvoking("Ring"));
    EXPECT_EQ(bell->chimes, 3);  // at 0.1, 0.3, 0.5

    bell->CancelInvoke("Chime");
    // Long enough for several more chimes, the next of which was due at 0.7.
    runtime.StepSeconds(1.0, 0.05);
    EXPECT_EQ(bell->chimes, 3);
    EXPECT_FALSE(bell->IsInvoking());
}

TEST(Invoke, CancelAllAndUnknownMethodsAreReported) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* bell = SceneObject::Create("Bell")->AddComponent<Bell>();
    bell->Invoke("Ring", 0.1f);
    bell->Invoke("Chime", 0.1f);
    bell->CancelInvoke();
    // Scheduled after the cancel, so it's the one call left and the error must come from it.
    bell->Invoke("Vanish", 0.0f);
    runtime.StepFrames(10, 0.05);
    EXPECT_EQ(bell->rings + bell->chimes, 0);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "Trying to Invoke method: Bell.Vanish couldn't be called."));
}

TEST(Invoke, TimedCallsDieWithTheirOwner) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* bell = SceneObject::Create("Bell")->AddComponent<Bell>();
    bell->Invoke("Ring", 0.1f);
    Destroy(&bell->sceneObject());
    runtime.StepFrames(10, 0.05);
    // Zero pending means the call was dropped from the schedule, not just skipped when due.
    EXPECT_EQ(Invoker::PendingCount(), 0u);
}

TEST(SendMessage, ReachesRegisteredMethodsUpTheHierarchyWithAnArgument) {
    engine::testing::TestRuntime runtime;
    auto* parent = SceneObject::Create("Parent");
    auto* bell = parent->AddComponent<Bell>();
    auto* child = SceneObject::Create("Child");
    child->transform().SetParent(&parent->transform());

    // The child has no Bell, so the message must climb to the parent to arrive.
    child->SendMessageUpwards("Take", Variant(7));
    EXPECT_EQ(bell->lastArgument, 7);
    child->SendMessage("Ring", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(bell->rings, 0) << "SendMessage stays on its own object";
    child->SendMessage("Ring");
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "SendMessage Ring has no receiver!"));
}

namespace {
// Receivers that note the order they heard a message in; one of them may take a later receiver
// away or add a new one while the message is being delivered.
std::vector<int>* g_heard = nullptr;
// Writes to the list behind g_heard, which the test must set before any message is sent.
class Listener : public Behaviour {
public:
    int id = 0;
    Ref<Component> removeOnHear;
    bool addOnHear = false;
    void Hear() {
        // Noted before the changes below, so the listener that makes a change is still in the
        // record.
        g_heard->push_back(id);
        if (removeOnHear) DestroyImmediate(removeOnHear.get());
        if (addOnHear) sceneObject().AddComponent<Listener>()->id = 1000;
    }
};
}  // namespace

ISLE_REGISTER_TYPE(Listener, "Tests.Listener") { type.Base<Behaviour>().Method("Hear", &Listener::Hear); }

TEST(SendMessage, ReceiversHearInComponentOrderFromTheObjectUpAndChangesWaitForTheNextMessage) {
    // More receivers on one object than fit the delivery's own small list, to cover both.
    engine::testing::TestRuntime runtime;
    std::vector<int> heard;
    g_heard = &heard;
    auto* root = SceneObject::Create("Root");
    auto* middle = SceneObject::Create("Middle");
    auto* leaf = SceneObject::Create("Leaf");
    middle->transform().SetParent(&root->transform());
    leaf->transform().SetParent(&middle->transform());
    std::vector<Listener*> onLeaf;
    for (int i = 0; i < 20; ++i) {
        onLeaf.push_back(leaf->AddComponent<Listener>());
        onLeaf.back()->id = i;
    }
    root->AddComponent<Listener>()->id = 100;
    middle->AddComponent<Bell>();  // no Hear: skipped without complaint
    // Listener 2 removes a receiver whose turn is still to come; listener 17 adds one behind the
    // current last.
    onLeaf[2]->removeOnHear = onLeaf[18];
    onLeaf[17]->addOnHear = true;

    leaf->SendMessageUpwards("Hear");
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) {
        if (i != 18) expected.push_back(i);
    }
    expected.push_back(100);
    EXPECT_EQ(heard, expected) << "removed mid-message: not heard; added mid-message: not yet";

    heard.clear();
    // Both changes are switched off so the later messages leave the set of receivers alone.
    onLeaf[2]->removeOnHear.reset();
    onLeaf[17]->addOnHear = false;
    // The leaf itself stays on but is inactive through its parent, so only the root's id is
    // expected.
    middle->SetActive(false);
    leaf->SendMessageUpwards("Hear");
    EXPECT_EQ(heard, std::vector<int>{100}) << "objects switched off hear nothing; the active root does";

    middle->SetActive(true);
    heard.clear();
    root->BroadcastMessage("Hear", {}, SendMessageOptions::DontRequireReceiver);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), 100);
    // It was added last on the leaf, the deepest object, and a broadcast runs from the root down.
    EXPECT_EQ(heard.back(), 1000) << "the listener added during the first message hears this one";
    // The list is local to this test, so the pointer mustn't outlive it.
    g_heard = nullptr;
}

namespace {
// Timed calls that misbehave: they throw, reschedule themselves, or come from OnDestroy.
class Alarm : public Behaviour {
public:
    int calls = 0;
    void Tick() { ++calls; }
    void Explode() {
        ++calls;
        throw std::runtime_error("kaboom");
    }
    void Again() {
        ++calls;
        if (calls < 100) Invoke("Again", 0.0f);  // bounded, so a spin fails instead of hanging
    }
    // The delay is far longer than the test runs, so the call can vanish only by being cleaned up.
    void OnDestroy() override { InvokeRepeating("Tick", 5.0f, 1.0f); }
};
}  // namespace

ISLE_REGISTER_TYPE(Alarm, "Tests.Alarm") {
    type.Base<Behaviour>().Method("Tick", &Alarm::Tick).Method("Explode", &Alarm::Explode).Method("Again", &Alarm::Again);
}

TEST(Invoke, AThrowingCallIsLoggedAndItsRepeatGoesOn) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* alarm = SceneObject::Create("Alarm")->AddComponent<Alarm>();
    alarm->InvokeRepeating("Explode", 0.1f, 0.1f);
    // The calls fall at 0.1 to 0.5, five within 0.55, and no exception may escape the frame loop.
    EXPECT_NO_THROW(runtime.StepSeconds(0.55, 0.05));
    EXPECT_EQ(alarm->calls, 5);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "Explode of 'Alarm' threw: kaboom"));
}

TEST(Invoke, ACallThatInvokesItselfWithNoDelayRunsOncePerFrame) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* alarm = SceneObject::Create("Alarm")->AddComponent<Alarm>();
    alarm->Invoke("Again", 0.0f);
    // A zero delay set during a call waits for the next frame. If it ran in the same pass, the
    // count would reach 100 in the first frame.
    runtime.StepFrames(3);
    EXPECT_EQ(alarm->calls, 3);
}

TEST(Invoke, RepeatingFasterThanTheFrameRateKeepsItsRate) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* alarm = SceneObject::Create("Alarm")->AddComponent<Alarm>();
    alarm->InvokeRepeating("Tick", 0.005f, 0.01f);  // due at 0.005, 0.015, ... 0.995
    // A frame lasts about 0.0167 and the period is 0.01, so some frames must make two calls to
    // reach 100.
    runtime.StepSeconds(1.0, 1.0 / 60.0);
    EXPECT_EQ(alarm->calls, 100);
}

TEST(Invoke, ACallScheduledByOnDestroyDiesWithItsOwner) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* alarm = SceneObject::Create("Alarm")->AddComponent<Alarm>();
    Destroy(&alarm->sceneObject());
    runtime.StepFrames(1);
    // OnDestroy schedules while the owner is going, so the cleanup has to cover calls made that
    // late.
    EXPECT_EQ(Invoker::PendingCount(), 0u);
}
