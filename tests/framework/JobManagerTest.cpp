/*
 * Drives a job manager with scripted jobs and checks when it starts, polls and finishes them. Each
 * FakeJob writes its Start and Update calls to a journal owned by the fixture, and Watch adds the
 * manager's own notices to the same list, so one comparison proves how the two interleave. Tests
 * register jobs, add dependencies, call Update once per pass and look at the journal or at
 * GetJobState between passes. Within a pass, jobs are visited in the order they were registered,
 * and several expectations rest on that.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/JobManager.h"

namespace {
// A job that records what the manager asks of it.
class FakeJob : public JobManager::IJob {
public:
    FakeJob(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    std::string _pName() const override { return _name; }
    bool Start() override {
        _journal.push_back(_name + ".Start");
        return startAnswer;
    }
    void Update() override {
        _journal.push_back(_name + ".Update");
        // With finishOnPoll set, the first poll completes the job, so it can start and finish in
        // one pass. Tests clear it to keep a job running until they set finished by hand.
        if (finishOnPoll) finished = true;
    }
    bool _pIsFinished() const override { return finished; }

    bool startAnswer = true;
    bool finishOnPoll = true;
    bool finished = false;

private:
    std::string _name;
    // Held by reference, so the journal must outlive the job.
    std::vector<std::string>& _journal;
};

class Owner : public JobManager::IOwner {
public:
    std::string _pName() const override { return "Owner"; }
    bool _pCanStartJobs() const override { return canStart; }
    bool canStart = true;
};

struct JobManagerFixture : ::testing::Test {
    std::vector<std::string> journal;
    int allFinished = 0;
    // There is no owner here, and jobs still start, so a null owner holds nothing back.
    JobManager manager{nullptr};
    void Watch(JobManager& m) {
        m._pOnJobStarting.Add([this](JobManager::IJob* j) { journal.push_back(j->_pName() + ".starting"); });
        m._pOnJobStarted.Add([this](JobManager::IJob* j) { journal.push_back(j->_pName() + ".started"); });
        m._pOnJobFinished.Add([this](JobManager::IJob* j) { journal.push_back(j->_pName() + ".finished"); });
        m._pOnAllJobsFinished.Add([this] { ++allFinished; });
    }
};
}  // namespace

TEST_F(JobManagerFixture, AnEmptyManagerHasFinishedAndRaisesNothing) {
    Watch(manager);
    manager.Update();
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    EXPECT_EQ(allFinished, 0);
}

TEST_F(JobManagerFixture, AJobCanStartAndFinishWithinOnePass) {
    Watch(manager);
    FakeJob a("A", journal);
    manager.RegisterJob(&a, true);
    EXPECT_FALSE(manager._pHasAllJobsFinished());
    manager.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.starting", "A.Start", "A.started", "A.Update", "A.finished"}));
    EXPECT_EQ(allFinished, 1);
}

TEST_F(JobManagerFixture, AJobThatDeclinesToStartIsAskedEveryPass) {
    Watch(manager);
    FakeJob a("A", journal);
    a.startAnswer = false;
    manager.RegisterJob(&a, true);
    manager.Update();
    manager.Update();
    // A refused start repeats the starting notice on the next pass, but gives neither a started
    // notice nor a poll.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.starting", "A.Start", "A.starting", "A.Start"}));
    EXPECT_FALSE(manager._pHasAllJobsFinished());
}

TEST_F(JobManagerFixture, DependentsStartInTheSamePassOnlyWhenTheyComeLater) {
    // A before B: B starts in the pass in which A finishes.
    {
        JobManager m(nullptr);
        FakeJob a("A", journal), b("B", journal);
        m.RegisterJob(&a, true);
        m.RegisterJob(&b, true);
        // The first argument is the job that waits, the second the one it waits for.
        m.AddDependency(&b, &a);
        m.Update();
        EXPECT_EQ(m.GetJobState(&b), JobManager::EJobState::FINISHED);
    }
    // B before A: B waits for the next pass.
    {
        JobManager m(nullptr);
        FakeJob a("A", journal), b("B", journal);
        m.RegisterJob(&b, true);
        m.RegisterJob(&a, true);
        m.AddDependency(&b, &a);
        m.Update();
        EXPECT_EQ(m.GetJobState(&b), JobManager::EJobState::WAITING_TO_START);
        m.Update();
        EXPECT_EQ(m.GetJobState(&b), JobManager::EJobState::FINISHED);
    }
}

TEST_F(JobManagerFixture, AJobWaitsToFinishForADependencyAddedWhileRunning) {
    FakeJob a("A", journal), b("B", journal);
    a.finishOnPoll = false;
    manager.RegisterJob(&a, true);
    manager.Update();
    manager.RegisterJob(&b, true);
    b.startAnswer = true;
    a.finished = true;
    // A is already running and its own work is done, but B has not even started, so A can only
    // move on to waiting to finish.
    manager.AddDependency(&a, &b);
    b.finishOnPoll = false;
    manager.Update();
    EXPECT_EQ(manager.GetJobState(&a), JobManager::EJobState::WAITING_TO_FINISH);
    b.finished = true;
    manager.Update();  // B finishes after A was visited in this pass...
    EXPECT_EQ(manager.GetJobState(&a), JobManager::EJobState::WAITING_TO_FINISH);
    manager.Update();  // ...so A finishes in the next one
    EXPECT_EQ(manager.GetJobState(&a), JobManager::EJobState::FINISHED);
}

TEST_F(JobManagerFixture, EachCycleEndsWithOneNoticeAndUnregisteringTheLastJobEndsIt) {
    Watch(manager);
    FakeJob a("A", journal), b("B", journal), c("C", journal);
    manager.RegisterJob(&a, true);
    manager.Update();
    // A further pass with nothing new must not repeat the notice, so the count stays at 1.
    manager.Update();
    EXPECT_EQ(allFinished, 1);

    manager.RegisterJob(&b, true);
    EXPECT_FALSE(manager._pHasAllJobsFinished()) << "enabling a job opens a new cycle at once";
    manager.Update();
    EXPECT_EQ(allFinished, 2);

    c.startAnswer = false;
    manager.RegisterJob(&c, true);
    manager.Update();
    // C never started, so removing it leaves nothing unfinished, and the next pass closes the
    // cycle that C had opened.
    manager.UnregisterJob(&c);
    manager.Update();
    EXPECT_EQ(allFinished, 3);
}

TEST_F(JobManagerFixture, AnOwnerThatHoldsBackStartsStillLetsRunningJobsBePolled) {
    Owner owner;
    JobManager m(&owner);
    Watch(m);
    FakeJob a("A", journal), b("B", journal);
    a.finishOnPoll = false;
    m.RegisterJob(&a, true);
    m.Update();
    owner.canStart = false;
    m.RegisterJob(&b, true);
    // Drops the entries from A's start. A "B.starting" entry would show up below if the manager
    // announced a start before asking the owner.
    journal.clear();
    m.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Update"}));
}

TEST_F(JobManagerFixture, JobsThatWaitForEachOtherNeverStartAndNeverEndTheCycle) {
    FakeJob a("A", journal), b("B", journal);
    manager.RegisterJob(&a, true);
    manager.RegisterJob(&b, true);
    manager.AddDependency(&a, &b);
    manager.AddDependency(&b, &a);
    // Each job waits for the other to finish, so none of the three passes may call Start on
    // either.
    for (int i = 0; i < 3; ++i) manager.Update();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(manager._pHasAllJobsFinished());
}
