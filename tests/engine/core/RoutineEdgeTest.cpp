// Routine edges: routines that end their owner, nested routines that stop, throw or end at
// once, and wait conditions that misbehave.

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
// The counters show how far a routine got: ticks grows once per resumed frame, and resumed grows
// only when an awaited routine has returned normally.
class Worker : public Behaviour {
public:
    int ticks = 0;
    int resumed = 0;
    std::string seen;

    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    // Tick never returns, so this routine stays suspended on it until it is stopped from outside.
    Routine AwaitTicking() {
        co_await Tick();
        ++resumed;
    }
    // Waits a frame before throwing, so the exception surfaces while the scheduler is resuming
    // routines and not inside StartCoroutine.
    Routine Fail() {
        co_await NextFrame();
        throw std::runtime_error("child broke");
    }
    Routine AwaitFailing() {
        co_await Fail();
        ++resumed;
    }
    // The co_return is what makes this a coroutine. It ends without ever suspending.
    Routine Nothing() { co_return; }
    Routine AwaitNothingOften(int times) {
        for (int i = 0; i < times; ++i) co_await Nothing();
        ++resumed;
    }
    // Ends its own owner, then awaits a nested routine: the routine must let go of the owner
    // and free the nested routine it never got to run.
    Routine EndOwner() {
        co_await NextFrame();
        // The owner goes while this routine is still executing, and the frame of a running
        // coroutine can't be freed until it suspends or ends.
        DestroyImmediate(&sceneObject());
        co_await Nothing();
    }
    // The condition is taken by value so that it lives in the coroutine frame. A reference to the
    // caller's temporary would dangle after the first suspension.
    Routine WaitOn(std::function<bool()> condition) { co_await WaitUntil(std::move(condition)); }
};

class RoutineEdgeTest : public engine::testing::RuntimeTest {
protected:
    Worker* NewWorker(const char* name = "Worker") { return SceneObject::Create(name)->AddComponent<Worker>(); }
};
}  // namespace

TEST_F(RoutineEdgeTest, ARoutineThatDestroysItsOwnerEndsWithIt) {
    Worker* worker = NewWorker();
    worker->StartCoroutine(worker->EndOwner());
    runtime.StepFrames(3);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineEdgeTest, StoppingARoutineStopsTheNestedRoutineItAwaits) {
    Worker* worker = NewWorker();
    Coroutine handle = worker->StartCoroutine(worker->AwaitTicking());
    runtime.StepFrames(2);
    // Only the outer routine's handle is given, although the one waiting for a frame is the nested
    // Tick.
    worker->StopCoroutine(handle);
    const int ticks = worker->ticks;
    runtime.StepFrames(3);
    EXPECT_EQ(worker->ticks, ticks);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineEdgeTest, ANestedRoutineThatThrowsStopsTheRoutineAwaitingIt) {
    Worker* worker = NewWorker();
    worker->StartCoroutine(worker->AwaitFailing());
    runtime.StepFrames(3);
    EXPECT_EQ(worker->resumed, 0) << "the awaiting routine must not carry on as if the call had returned";
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "A routine threw and was stopped: child broke"));
}

TEST_F(RoutineEdgeTest, AwaitingManyRoutinesThatEndAtOnceDoesNotDeepenTheStack) {
    Worker* worker = NewWorker();
    // If each finished child resumed its parent by a nested call, 200000 rounds would exhaust the
    // stack. No frame is stepped, so the whole loop has to complete inside StartCoroutine.
    worker->StartCoroutine(worker->AwaitNothingOften(200000));
    EXPECT_EQ(worker->resumed, 1);
}

TEST(RoutineEdge, AWaitConditionThatMisbehavesStopsOnlyItsOwnRoutine) {
    struct Case {
        const char* why;
        // Takes the worker as an argument because the table is built before any worker exists.
        std::function<bool(Worker&)> condition;
        const char* logged;
    };
    const Case cases[] = {
        {"a throwing condition must not escape the frame and drop the other waits",
         [](Worker&) -> bool { throw std::runtime_error("bad condition"); },
         "A routine threw and was stopped: bad condition"},
        {"a condition that destroys its owner must not free itself while it runs",
         [note = std::string("read after the owner went")](Worker& self) {
             // The captured string is read after the owner is destroyed, so the closure must still
             // be alive until the call returns.
             DestroyImmediate(&self.sceneObject());
             return !note.empty();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own runtime, so routines and log entries from one can't affect the
        // counts of the next.
        engine::testing::TestRuntime runtime;
        auto* bystander = SceneObject::Create("Bystander")->AddComponent<Worker>();
        bystander->StartCoroutine(bystander->Tick());
        auto* worker = SceneObject::Create("Worker")->AddComponent<Worker>();
        worker->StartCoroutine(worker->WaitOn([worker, condition = c.condition] { return condition(*worker); }));

        EXPECT_NO_THROW(runtime.StepFrames(3));
        // One tick for each of the three frames shows that the bystander missed none of them, not
        // even the one in which the other routine ended.
        EXPECT_EQ(bystander->ticks, 3);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 1u) << "only the bystander's routine is left";
        if (c.logged != nullptr) {
            EXPECT_TRUE(Log::HasCaptured(LogType::Error, c.logged));
        }
    }
}
