#pragma once
// Base of a start-up job placed in a scene. It registers itself with the start-up queue when
// it is created; the queue starts it once the jobs in `_initDepends` have finished.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/InitialisationTypes.h"
#include "framework/JobManager.h"

class InitialisationObject : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[InitialisationObject] ";

    /// Jobs that must finish before this one starts; empty entries are skipped. Set in the editor.
    std::vector<engine::Ref<InitialisationObject>> _initDepends;

    [[nodiscard]] InitialisationState _pInitialisationState() const { return _currentState; }

    /// Adds `newDep` to `_initDepends` unless listed. It takes effect only when the job is
    /// added to the queue again; on a finished job a warning says it has no effect.
    void AddInitialisationDependency(InitialisationObject* newDep);

    /// This job as the job manager sees it.
    [[nodiscard]] JobManager::IJob& AsJob() { return _job; }
    /// The start-up job behind a job-manager job, or null for other jobs.
    [[nodiscard]] static InitialisationObject* FromJob(JobManager::IJob* job);

protected:
    /// The creation hook: queues the job. Overrides call the base.
    void Awake() override;
    /// The destruction hook: finishes the job and releases the jobs waiting for it.
    void OnDestroy() override;
    /// The job's start; must move `_currentState` on, or it is asked again next frame.
    virtual void startInitialising() {}
    /// The job's per-frame poll while it runs; returns the new state.
    virtual InitialisationState updateInitialisation() { return _currentState; }

    InitialisationState _currentState = InitialisationState::WAITING_TO_START;

private:
    // The job interface lives on a member so its Start/Update don't collide with the
    // behaviour's lifecycle callbacks of the same names.
    class Job final : public JobManager::IJob {
    public:
        explicit Job(InitialisationObject& owner) : _owner(owner) {}
        [[nodiscard]] std::string _pName() const override { return _owner.name(); }
        bool Start() override;
        void Update() override { _owner._currentState = _owner.updateInitialisation(); }
        [[nodiscard]] bool _pIsFinished() const override {
            return _owner._currentState == InitialisationState::FINISHED;
        }
        InitialisationObject& _owner;
    };
    Job _job{*this};
};
