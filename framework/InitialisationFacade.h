#pragma once
// The start-up queue: a scene singleton that survives scene changes, registers every start-up
// job, advances their job manager every frame and calls its one-shot finished listeners when
// the last job has finished.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/JobManager.h"
#include "framework/TavikMonoSingleton.h"

class InitialisationObject;

class InitialisationFacade : public TavikMonoSingleton<InitialisationFacade>, public JobManager::IOwner {
public:
    static constexpr bool DO_DEBUG = false;

    /// Order the jobs by the number prefixes of their object names and chain them. Editor setting.
    bool _orderByNumberPrefix = false;

    /// Listeners called once, when all jobs have finished, and then dropped.
    engine::Event<> _pOnFinished;
    /// True when there is no job manager yet, else whether all its jobs have finished.
    [[nodiscard]] bool _pHasFinished() const;

    /// Adds a job (again: safe to repeat; re-adding registers dependencies added since).
    void addToQueue(InitialisationObject* obj);
    /// Unregisters the job and forgets it; null or destroyed jobs are ignored.
    void removeFromQueue(InitialisationObject* obj);
    /// The queue's trace; silent while DO_DEBUG is off.
    static void Log(const std::string& message, const engine::Object* o = nullptr);

    /// Compares two jobs by the dotted number prefixes of their object names: -1, 0 or 1.
    static int CompareByNumberPrefix(const std::string& a, const std::string& b);

    [[nodiscard]] std::string _pName() const override { return "InitialisationFacade"; }
    [[nodiscard]] bool _pCanStartJobs() const override { return _queueStartTime > 0.0f; }

    [[nodiscard]] JobManager* jobManager() const { return _jobManager.get(); }
    [[nodiscard]] const std::vector<engine::Ref<InitialisationObject>>& objects() const { return _objects; }

protected:
    void OnInitialise() override;
    void Update() override;

private:
    void ChainByNumberPrefix();
    void OnAllJobsFinished();

    float _queueStartTime = 0.0f;
    std::unique_ptr<JobManager> _jobManager;
    std::vector<engine::Ref<InitialisationObject>> _objects;
};
