/*
 * Checks when suspended routines resume within a frame and what stops them. A behaviour writes an
 * entry to its log at each resume and each Update, and the tests step a runtime by hand and
 * compare the resulting order. Most tests step one frame before creating objects, so the clock is
 * already running when a routine starts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    // These entries mark where Update falls, so a resume can be placed before or after it in the
    // same frame.
    void Update() override { log.push_back("Update@" + std::to_string(Time::frameCount())); }

    // Passes through four kinds of wait in turn and notes the frame number after each, so one log
    // shows both the frame and the position of every resume.
    Routine Waits() {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        log.push_back("end@" + std::to_string(Time::frameCount()));
        co_await WaitForFixedUpdate();
        log.push_back("fixed@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }

    // The label is taken by value because it is read after the wait, when a reference to the
    // caller's temporary would be dead.
    Routine Seconds(float s, std::string label) {
        co_await WaitForSeconds(s);
        log.push_back(label);
    }

    Routine Child() {
        co_await NextFrame();
        log.push_back("child done");
    }

    Routine Parent() {
        co_await Child();
        log.push_back("parent resumed");
    }

    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

// Finish calls the inherited Complete, which lets a test choose the exact moment at which the
// operation ends.
class FakeOperation : public AsyncOperation {
public:
    void Finish() { Complete(); }
};
}  // namespace

TEST(Routine, WaitsResumeAtTheirPointsInTheFrame) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);  // frame 1
    auto* runner = SceneObject::Create("R")->AddComponent<Runner>();
    runner->StartCoroutine(runner->Waits());
    runtime.StepFrames(3);  // frames 2..4
    // Set between frames 4 and 5. The condition has been waiting since frame 3, so it first holds
    // in frame 5.
    runner->flag = true;
    runtime.StepFrames(1);  // frame 5
    // The first entry carries frame 1 because StartCoroutine runs the body at once up to its first
    // wait. Next-frame and until waits resume after Update, while the fixed wait resumes before
    // it. Frame 2 brings only about 0.017 s, and frame 3 raises that to about 0.033 s, past the
    // 0.02 s step.
    const std::vector<std::string> expected = {
        "begin@1", "Update@2", "next@2", "end@2", "fixed@3", "Update@3", "Update@4", "Update@5", "until@5"};
    // Frames are 1/60 s, so the first 0.02 s fixed step falls due in frame 3, before its Update.
    std::vector<std::string> got;
    for (const auto& e : runner->log) got.push_back(e);
    EXPECT_EQ(got, expected);
}

TEST(Routine, SecondsFollowScaledTimeInOrderOfDueTime) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* runner = SceneObject::Create("R")->AddComponent<Runner>();
    // The longer wait is started first, so the expected order can only come from the due times and
    // not from the order of starting.
    runner->StartCoroutine(runner->Seconds(0.5f, "half"));
    runner->StartCoroutine(runner->Seconds(0.25f, "quarter"));
    auto waits = [&] {
        std::vector<std::string> done;
        for (const auto& e : runner->log) {
            if (!e.starts_with("Update")) done.push_back(e);
        }
        return done;
    };
    // Three steps of 0.1 s reach 0.3 s, past 0.25 but short of 0.5. The second call brings the
    // total to 0.6 s.
    runtime.StepSeconds(0.3, 0.1);
    EXPECT_EQ(waits(), (std::vector<std::string>{"quarter"}));
    runtime.StepSeconds(0.3, 0.1);
    EXPECT_EQ(waits(), (std::vector<std::string>{"quarter", "half"}));
}

TEST(Routine, ANestedRoutineResumesItsParentWhenItEnds) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* runner = SceneObject::Create("R")->AddComponent<Runner>();
    runner->log.clear();
    runner->StartCoroutine(runner->Parent());
    // A single frame is enough: the parent resumes in the same frame in which its child ends, not
    // one later.
    runtime.StepFrames(1);
    std::erase_if(runner->log, [](const std::string& s) { return s.starts_with("Update"); });
    EXPECT_EQ(runner->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST(Routine, StopsWhenStoppedDisabledOrDestroyed) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* runner = SceneObject::Create("R")->AddComponent<Runner>();
    auto countTicks = [&] { return std::count(runner->log.begin(), runner->log.end(), "tick"); };

    Coroutine handle = runner->StartCoroutine(runner->Forever());
    runtime.StepFrames(2);
    // Two frames give two ticks, because the routine waits before it first logs and so starting it
    // adds none.
    EXPECT_EQ(countTicks(), 2);
    runner->StopCoroutine(handle);
    // The handle reports the stop at once, with no frame stepped in between.
    EXPECT_FALSE(handle.IsRunning());
    runtime.StepFrames(2);
    EXPECT_EQ(countTicks(), 2);

    runner->StartCoroutine(runner->Forever());
    runner->enabled(false);
    runtime.StepFrames(2);
    EXPECT_EQ(countTicks(), 2) << "disabling a behaviour stops its routines";

    runner->enabled(true);
    runner->StartCoroutine(runner->Forever());
    DestroyImmediate(&runner->sceneObject());
    runtime.StepFrames(2);
    // The runner is destroyed by now, so its log can't be read and the scheduler is asked instead.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST(Routine, AwaitsAnAsyncOperation) {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    auto* runner = SceneObject::Create("R")->AddComponent<Runner>();
    auto operation = std::make_shared<FakeOperation>();
    bool resumed = false;
    struct Awaiter : Behaviour {
        // Both the operation and the flag come in as parameters. The shared pointer keeps the
        // operation alive during the wait, and the flag belongs to the test, so it must outlive
        // the routine.
        Routine Run(std::shared_ptr<FakeOperation> op, bool* done) {
            co_await Await(op);
            *done = true;
        }
    };
    auto* awaiter = runner->sceneObject().AddComponent<Awaiter>();
    awaiter->StartCoroutine(awaiter->Run(operation, &resumed));
    runtime.StepFrames(3);
    EXPECT_FALSE(resumed);
    operation->Finish();
    // The check follows one more frame, so the routine has to notice the completion within that
    // frame.
    runtime.StepFrames(1);
    EXPECT_TRUE(resumed);
}

TEST(Routine, StartingOnAnInactiveObjectLogsAnError) {
    engine::testing::TestRuntime runtime;
    auto* object = SceneObject::Create("Sleeper");
    auto* runner = object->AddComponent<Runner>();
    object->SetActive(false);
    // A refused start still returns a handle. It reports that it is not running, and the reason
    // goes to the log.
    Coroutine handle = runner->StartCoroutine(runner->Forever());
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "Coroutine couldn't be started because the game object 'Sleeper' is inactive!"));
}
