#pragma once
// Runs a set of jobs that depend on one another: a job starts once every job it depends on
// has finished, is polled on every pass until it reports that it has finished, and counts as
// finished only when its dependencies have too. When the last unfinished job finishes the
// manager raises one notice; jobs registered after that start a new cycle.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

class JobManager {
public:
    static constexpr const char* LOG_TAG = "[JobManager] ";

    enum class EJobState { NULL_ = 0, WAITING_TO_START = 1, RUNNING = 2, WAITING_TO_FINISH = 3, FINISHED = 4 };

    /// One job. The manager holds jobs by pointer and never creates or destroys one.
    class IJob {
    public:
        virtual ~IJob() = default;
        [[nodiscard]] virtual std::string _pName() const = 0;
        /// Asked to start; true when started, false to be asked again on the next pass.
        virtual bool Start() = 0;
        /// One poll of a running job.
        virtual void Update() = 0;
        [[nodiscard]] virtual bool _pIsFinished() const = 0;
    };

    /// The party that may hold back job starts.
    class IOwner {
    public:
        virtual ~IOwner() = default;
        [[nodiscard]] virtual std::string _pName() const = 0;
        [[nodiscard]] virtual bool _pCanStartJobs() const = 0;
    };

    /// The manager's record of one job.
    struct JobData {
        EJobState _state = EJobState::NULL_;
        std::vector<JobData*> _dependencies;  ///< No record listed twice.
        [[nodiscard]] bool _pHasUnfinishedDependencies() const;
    };

    /// `owner` may be null: then starts are never held back.
    explicit JobManager(IOwner* owner);

    /// Appends a new job (state NULL); with `enable` also enables it (again, for a known job).
    void RegisterJob(IJob* job, bool enable);
    /// NULL → WAITING_TO_START; other states are left alone.
    void EnableJob(IJob* job);
    /// Forgets the job and strips it from every other job's dependencies.
    void UnregisterJob(IJob* job);
    /// Makes `job` wait for `dep` (registering `dep`, not enabled, when unknown).
    void AddDependency(IJob* job, IJob* dep);
    void RemoveDependency(IJob* job, IJob* dep);
    /// One pass over all jobs.
    void Update();

    [[nodiscard]] bool _pHasAllJobsFinished() const { return _numUnfinishedJobs == 0; }
    /// The state of a registered job, or NULL_ for an unknown one.
    [[nodiscard]] EJobState GetJobState(IJob* job) const;
    [[nodiscard]] const std::vector<IJob*>& jobs() const { return _jobs; }

    engine::Event<IJob*> _pOnJobStarting;
    engine::Event<IJob*> _pOnJobStarted;
    engine::Event<IJob*> _pOnJobFinished;
    engine::Event<> _pOnAllJobsFinished;

private:
    JobData* Find(IJob* job) const;
    void TryStart(IJob* job, JobData& data);
    void TryFinish(IJob* job, JobData& data);

    IOwner* _owner;
    std::string _tag;
    std::vector<IJob*> _jobs;
    std::unordered_map<IJob*, std::unique_ptr<JobData>> _jobDataDict;
    int _numUnfinishedJobs = 0;
};
