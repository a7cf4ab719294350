/*
 * Tests the order and timing in which start-up jobs run. A job added to an active object joins the
 * queue of the InitialisationFacade, and the first one creates the facade if none exists. Stepping
 * frames then starts the jobs, polls them and, when the queue is done, fires the finished
 * listeners. CountingJob makes this visible by writing its name and start frame to a journal
 * shared through g_journal, so the tests can compare exact frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestRuntime.h"
#include "framework/InitialisationFacade.h"
#include "framework/InitialisationObject.h"
#include "framework/InitialisationProxy.h"
#include "framework/WebGLBootParams.h"
#include "tests/support/GameTest.h"

using engine::SceneObject;

namespace {
// Null outside the StartupQueue fixture, so the jobs of the GameFixture test record nothing. The
// fixture owns the vector and resets this pointer in TearDown, before the vector goes.
std::vector<std::string>* g_journal = nullptr;

// A start-up job that finishes a set number of polls after it starts.
class CountingJob : public InitialisationObject {
public:
    int pollsToFinish = 0;
    int polls = 0;

protected:
    // With pollsToFinish at 0 the job is finished on starting, and polls stays 0.
    void startInitialising() override {
        if (g_journal != nullptr) g_journal->push_back(name() + " start@" + std::to_string(engine::Time::frameCount()));
        _currentState = pollsToFinish == 0 ? InitialisationState::FINISHED : InitialisationState::INITIALISING;
    }
    InitialisationState updateInitialisation() override {
        // Only polls made while INITIALISING count, because the state is tested before the
        // increment. With pollsToFinish at 2, the first poll compares 1 >= 2 and goes on; the
        // second finishes.
        if (_currentState == InitialisationState::INITIALISING && ++polls >= pollsToFinish) {
            _currentState = InitialisationState::FINISHED;
        }
        return _currentState;
    }
};

class ProxiedService : public engine::Behaviour, public InitialisationProxy::ITarget {
public:
    InitialisationState state = InitialisationState::FINISHED;
    int starts = 0;
    InitialisationState _pInitialisationState() const override { return state; }
    void _pInitialisationState(InitialisationState s) override { state = s; }
    // The first call leaves the state alone, so the proxy has to ask again. From the second on the
    // service is INITIALISING, and its next update finishes it.
    void OnStartInitialising() override {
        ++starts;
        if (starts >= 2) state = InitialisationState::INITIALISING;
    }
    InitialisationState OnUpdateInitialising() override { return state = InitialisationState::FINISHED; }
};

class StartupQueue : public engine::testing::RuntimeTest {
protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override { g_journal = nullptr; }

    // Parent and active flag are set before the component is added, so the job never exists in
    // another place or state. Tests can still set pollsToFinish afterwards, as long as they do so
    // before stepping a frame.
    CountingJob* MakeJob(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        auto* object = SceneObject::Create(name);
        if (parent != nullptr) object->transform().SetParent(&parent->transform());
        if (!active) object->SetActive(false);
        return object->AddComponent<CountingJob>();
    }
    std::vector<std::string> journal;
};
}  // namespace

// Lets scene text create the job by this name and set pollsToFinish; the proxy test also meets the
// name in its error message.
ISLE_REGISTER_TYPE(CountingJob, "Tests.CountingJob") {
    type.Base<InitialisationObject>().Field("pollsToFinish", &CountingJob::pollsToFinish);
}

TEST(NumberPrefix, ComparesDottedNumbersAndLeavesTextAlone) {
    struct Row {
        const char* a;
        const char* b;
        int expected;
    };
    const Row rows[] = {
        {"1.2 Sound", "1.10 Screens", -1},  // 2 is less than 10
        {"2 Music", "10 Shop", -1},         // whole numbers, not text order
        {"1 Loader", "1.1 Data", -1},       // a missing part counts 0
        {"1", "1.0", 0},                    // equal parts, then both end
        {"1 Loader", "1 Data", 0},          // text after the number is not compared
        {"Audio", "3 Ads", -1},             // names without a leading digit come first
        {"3 Ads", "Audio", 1},
        {"Audio", "Bank", 0},
    };
    for (const Row& row : rows) {
        // The result must be exactly -1, 0 or 1, not just have the right sign.
        EXPECT_EQ(InitialisationFacade::CompareByNumberPrefix(row.a, row.b), row.expected) << row.a << " vs " << row.b;
    }
}

TEST_F(StartupQueue, TheFirstJobCreatesTheFacadeAndStartsOnItsFirstFrameAtTheEarliest) {
    EXPECT_FALSE(InitialisationFacade::_pExists());
    MakeJob("Only");
    ASSERT_TRUE(InitialisationFacade::_pExists());
    EXPECT_NE(SceneObject::Find("InitialisationFacade"), nullptr);
    int finishedCalls = 0;
    // Has to be added before the frame is stepped, as the whole cycle ends within that frame.
    InitialisationFacade::_pInstance()->_pOnFinished.Add([&] { ++finishedCalls; });
    EXPECT_TRUE(journal.empty()) << "no job may start before the facade's first frame";
    runtime.StepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Only start@1"}));
    EXPECT_EQ(finishedCalls, 1) << "a job that finishes at once ends the cycle in the same frame";
}

TEST_F(StartupQueue, OneFinishedNoticePerCycleAndALaterSceneStartsANewCycle) {
    CountingJob* first = MakeJob("First");
    first->pollsToFinish = 2;
    InitialisationFacade* facade = InitialisationFacade::_pInstance();
    int calls = 0;
    facade->_pOnFinished.Add([&] { ++calls; });
    runtime.StepFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(facade->_pHasFinished());

    facade->_pOnFinished.Add([&] { calls += 10; });
    runtime.StepFrames(2);
    EXPECT_EQ(calls, 1) << "a listener added after a cycle waits for the next one";

    engine::SceneRegistry::SetActive(engine::SceneRegistry::CreateScene("Later"));
    MakeJob("Later job");
    EXPECT_FALSE(facade->_pHasFinished());
    runtime.StepFrames(1);
    // Only the second listener ran: 1 + 10 = 11. Had the first stayed registered after its cycle,
    // the result would be 12.
    EXPECT_EQ(calls, 11);
}

TEST_F(StartupQueue, DependenciesOrderStartsAndDestroyingADependencyReleasesItsDependents) {
    CountingJob* slow = MakeJob("Slow");
    slow->pollsToFinish = 1000;
    CountingJob* after = MakeJob("After");
    after->_initDepends.emplace_back(slow);
    // MakeJob queued this job before it had a dependency, hence the second call.
    InitialisationFacade::_pInstance()->addToQueue(after);  // the dependency is read when queued
    runtime.StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Slow start@1"}));
    // Slow is far from its 1000 polls, so only its destruction can release After. That happens
    // between frames 3 and 4, and the dependent starts in frame 5.
    engine::Destroy(&slow->sceneObject());
    runtime.StepFrames(2);
    EXPECT_EQ(journal.back(), "After start@5");
}

TEST_F(StartupQueue, NumberPrefixOrderChainsDigitLedChildrenOfTheFacade) {
    auto* facadeObject = SceneObject::Create("Startup");
    // The facade has to exist with its flag set before the first job is made, or that job would
    // create one itself.
    facadeObject->AddComponent<InitialisationFacade>()->_orderByNumberPrefix = true;
    // Created before 2 B, so the journal order below comes from the numbers and not from creation.
    CountingJob* c10 = MakeJob("10 C", facadeObject);
    c10->pollsToFinish = 0;
    CountingJob* b2 = MakeJob("2 B", facadeObject);
    b2->pollsToFinish = 3;
    MakeJob("Audio", facadeObject);
    runtime.StepFrames(8);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "2 B start@1");
    EXPECT_EQ(journal[1], "Audio start@1") << "a name without a leading digit gets no dependency";
    EXPECT_EQ(journal[2], "10 C start@4") << "10 C waits for 2 B";
}

TEST_F(StartupQueue, EqualPrefixesNeverChainIntoACycle) {
    auto* facadeObject = SceneObject::Create("Startup");
    facadeObject->AddComponent<InitialisationFacade>()->_orderByNumberPrefix = true;
    // Equal prefixes, added in several rounds so the list is sorted again each time.
    MakeJob("1 Loader", facadeObject);
    MakeJob("1 Data", facadeObject);
    MakeJob("1 Sound", facadeObject);
    // Added last but sorts first. The other three compare as equal; if a tie made each job depend
    // on the other, both would wait forever and the journal would stay short of 4.
    MakeJob("0 Boot", facadeObject);
    runtime.StepFrames(10);
    EXPECT_EQ(journal.size(), 4u) << "every job must start: no pair may wait for each other";
    EXPECT_TRUE(InitialisationFacade::_pInstance()->_pHasFinished());
}

TEST_F(StartupQueue, AProxyDrivesItsTargetAndRejectsANonTarget) {
    auto* object = SceneObject::Create("Service");
    // Kept inactive until the proxy has its target, because on activation the proxy takes the
    // service over and turns its FINISHED into WAITING_TO_START.
    object->SetActive(false);
    auto* service = object->AddComponent<ProxiedService>();
    auto* proxy = object->AddComponent<InitialisationProxy>();
    proxy->_targetScript = service;
    object->SetActive(true);
    EXPECT_TRUE(InitialisationProxy::IsProxied(service));
    EXPECT_EQ(service->state, InitialisationState::WAITING_TO_START);
    runtime.StepFrames(1);
    EXPECT_EQ(proxy->_pInitialisationState(), InitialisationState::WAITING_TO_START);
    // In this frame the service leaves WAITING_TO_START and is also polled, so the proxy goes from
    // waiting straight to FINISHED.
    runtime.StepFrames(1);
    EXPECT_EQ(service->starts, 2) << "the target is asked again until it leaves WAITING_TO_START";
    EXPECT_EQ(proxy->_pInitialisationState(), InitialisationState::FINISHED);

    auto* other = SceneObject::Create("Other");
    other->SetActive(false);
    // A start-up job in its own right but not an ITarget, so the proxy must turn it down on
    // activation.
    auto* plain = other->AddComponent<CountingJob>();
    auto* badProxy = other->AddComponent<InitialisationProxy>();
    badProxy->_targetScript = plain;
    other->SetActive(true);
    EXPECT_TRUE(engine::Log::HasCaptured(
        engine::LogType::Error,
        "[InitialisationProxy] Target script 'Other (Tests.CountingJob)' does not implement ITarget interface"));
}

TEST_F(StartupQueue, AddingADependencyToAFinishedJobWarns) {
    CountingJob* job = MakeJob("Done");
    runtime.StepFrames(1);
    job->AddInitialisationDependency(MakeJob("Late"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Warning,
                                         "[InitialisationObject] Adding dependency: New dependency will have no "
                                         "effect because initialisaion has already finished"));
    // The warning does not stop the dependency from being recorded.
    EXPECT_EQ(job->_initDepends.size(), 1u);
}

TEST_F(StartupQueue, BootParamsFinishAtOnceAndSurviveSceneChanges) {
    auto* boot = SceneObject::Create("Boot")->AddComponent<WebGLBootParams>();
    runtime.StepFrames(1);
    EXPECT_EQ(boot->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(boot->sceneObject().isKeptAcrossLoads());
}

// The game fixture hands a test a scene whose start-up jobs have all finished.
class GameFixture : public isletest::GameTest {};

TEST_F(GameFixture, LoadingASceneReturnsOnceItsStartUpJobsHaveFinished) {
    LoadSceneText("Jobs", R"({"objects": [
        {"name": "Slow", "components": [{"type": "Tests.CountingJob", "fields": {"pollsToFinish": 30}}]},
        {"name": "Quick", "components": [{"type": "Tests.CountingJob"}]}]})");
    ASSERT_TRUE(InitialisationFacade::_pExists());
    // The test has stepped no frame itself: loading must have run the 30 polls of Slow before it
    // returned.
    EXPECT_TRUE(InitialisationFacade::_pInstance()->_pHasFinished());
    ASSERT_NE(Find("Slow"), nullptr);
    EXPECT_GE(Find("Slow")->GetComponent<CountingJob>()->polls, 30);
    const int frame = engine::Time::frameCount();
    Seconds(1.0);
    // One second of game time is exactly 60 frames here.
    EXPECT_EQ(engine::Time::frameCount(), frame + 60);
}
