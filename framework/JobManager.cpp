/*
 * Moves jobs through their states by polling. Each Update walks the jobs in registration order,
 * tries to start those that wait, polls those that run and retries those held back from finishing.
 * Job code and event listeners may register or unregister jobs in the middle of a pass, so records
 * are looked up again by job pointer after such calls. The unfinished count is raised by EnableJob
 * and recomputed by every Update.
 */
#include "framework/JobManager.h"

#include <algorithm>

bool JobManager::JobData::_pHasUnfinishedDependencies() const {
    return std::any_of(_dependencies.begin(), _dependencies.end(),
                       [](const JobData* dep) { return dep->_state != EJobState::FINISHED; });
}

JobManager::JobManager(IOwner* owner)
    : _owner(owner), _tag(std::string("[JobManager:") + (owner != nullptr ? owner->_pName() : "[no owner]") + "] ") {}

JobManager::JobData* JobManager::Find(IJob* job) const {
    auto it = _jobDataDict.find(job);
    return it == _jobDataDict.end() ? nullptr : it->second.get();
}

void JobManager::RegisterJob(IJob* job, bool enable) {
    if (job == nullptr) return;
    if (Find(job) == nullptr) {
        _jobs.push_back(job);
        // Records live behind unique_ptr, so their addresses survive a rehash of the map; the
        // dependency lists hold raw pointers to them.
        _jobDataDict.emplace(job, std::make_unique<JobData>());
    }
    if (enable) EnableJob(job);
}

void JobManager::EnableJob(IJob* job) {
    JobData* data = Find(job);
    if (data == nullptr || data->_state != EJobState::NULL_) return;
    data->_state = EJobState::WAITING_TO_START;
    ++_numUnfinishedJobs;
}

void JobManager::UnregisterJob(IJob* job) {
    JobData* data = Find(job);
    if (data == nullptr) return;
    // Must come before the record is erased, or other jobs would keep dangling pointers to it. A
    // job that waited only for this one becomes free to start.
    for (auto& [other, otherData] : _jobDataDict) std::erase(otherData->_dependencies, data);
    std::erase(_jobs, job);
    _jobDataDict.erase(job);
}

void JobManager::AddDependency(IJob* job, IJob* dep) {
    if (job == nullptr || dep == nullptr) return;
    JobData* data = Find(job);
    if (data == nullptr) return;
    // A dependency registered here stays in NULL_ until somebody enables it, and the dependent job
    // waits all that time.
    RegisterJob(dep, false);
    JobData* depData = Find(dep);
    if (std::find(data->_dependencies.begin(), data->_dependencies.end(), depData) == data->_dependencies.end()) {
        data->_dependencies.push_back(depData);
    }
}

void JobManager::RemoveDependency(IJob* job, IJob* dep) {
    if (job == nullptr || dep == nullptr) return;
    JobData* data = Find(job);
    JobData* depData = Find(dep);
    if (data == nullptr || depData == nullptr) return;
    std::erase(data->_dependencies, depData);
}

JobManager::EJobState JobManager::GetJobState(IJob* job) const {
    const JobData* data = Find(job);
    return data != nullptr ? data->_state : EJobState::NULL_;
}

void JobManager::TryStart(IJob* job, JobData& data) {
    // Asked for each job, not once per pass. It holds back starts only: jobs already running are
    // still polled and can finish.
    if (_owner != nullptr && !_owner->_pCanStartJobs()) return;
    if (data._state != EJobState::WAITING_TO_START || data._pHasUnfinishedDependencies()) return;
    // Raised before every attempt, so a job whose Start returns false raises it again on the next
    // pass.
    _pOnJobStarting.Invoke(job);
    if (!job->Start()) return;
    // The record may have gone if the job unregistered itself while starting.
    JobData* still = Find(job);
    if (still == nullptr) return;
    still->_state = EJobState::RUNNING;
    _pOnJobStarted.Invoke(job);
}

void JobManager::TryFinish(IJob* job, JobData& data) {
    if (data._state != EJobState::RUNNING && data._state != EJobState::WAITING_TO_FINISH) return;
    // Dependencies can be added after a job has started, so they are checked again here. The job
    // then rests in WAITING_TO_FINISH, where it is no longer polled, until they are done.
    if (data._pHasUnfinishedDependencies()) {
        data._state = EJobState::WAITING_TO_FINISH;
        return;
    }
    data._state = EJobState::FINISHED;
    _pOnJobFinished.Invoke(job);
}

void JobManager::Update() {
    const int previous = _numUnfinishedJobs;
    int count = 0;
    // Re-read the length every step: jobs appended during the pass are visited in it.
    for (std::size_t i = 0; i < _jobs.size(); ++i) {
        IJob* job = _jobs[i];
        JobData* data = Find(job);
        if (data == nullptr || data->_state == EJobState::FINISHED) continue;
        // A job that starts here is also polled in this pass. If B depends on A and A was
        // registered first, A's finish lets B start in the same pass; in the reverse order B waits
        // for the next one.
        TryStart(job, *data);
        if ((data = Find(job)) == nullptr) continue;
        if (data->_state == EJobState::RUNNING) {
            job->Update();
            if ((data = Find(job)) == nullptr) continue;
            if (job->_pIsFinished()) TryFinish(job, *data);
        } else if (data->_state == EJobState::WAITING_TO_FINISH) {
            TryFinish(job, *data);
        }
        // Jobs still in NULL_ count as unfinished too, so one that is registered but not enabled
        // holds back the final notice.
        if ((data = Find(job)) != nullptr && data->_state != EJobState::FINISHED) ++count;
    }
    _numUnfinishedJobs = count;
    // Fires only on the change to zero: 2 before and 0 now raises it, while passes that go from 0
    // to 0 stay silent.
    if (previous != 0 && count == 0) _pOnAllJobsFinished.Invoke();
}
