/*
 * Connects a scene object's lifecycle to the start-up queue: Awake queues it, the nested Job
 * passes the manager's calls on to its virtual methods, and OnDestroy takes it out again.
 * _currentState is the shared link, read by the adapter to tell whether the job has started or
 * finished.
 */
#include "framework/InitialisationObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/InitialisationFacade.h"

ISLE_REGISTER_TYPE(InitialisationObject, "InitialisationObject") {
    type.Base<engine::Behaviour>().Field("_initDepends", &InitialisationObject::_initDepends);
}

bool InitialisationObject::Job::Start() {
    _owner.startInitialising();
    // Success is judged by the state alone, so startInitialising has to leave WAITING_TO_START.
    return _owner._currentState != InitialisationState::WAITING_TO_START;
}

InitialisationObject* InitialisationObject::FromJob(JobManager::IJob* job) {
    auto* adapter = dynamic_cast<Job*>(job);
    return adapter != nullptr ? &adapter->_owner : nullptr;
}

void InitialisationObject::AddInitialisationDependency(InitialisationObject* newDep) {
    if (_currentState == InitialisationState::FINISHED) {
        engine::Log::Warning(std::string(LOG_TAG) +
                             "Adding dependency: New dependency will have no effect because initialisaion has already finished");
    }
    const bool listed = std::any_of(_initDepends.begin(), _initDepends.end(),
                                    [newDep](const auto& dep) { return dep.get() == newDep; });
    if (!listed) _initDepends.emplace_back(newDep);
}

void InitialisationObject::Awake() {
    InitialisationFacade* facade = InitialisationFacade::_pInstance();
    // Without a facade the object is simply not queued.
    if (facade != nullptr) facade->addToQueue(this);
    _currentState = InitialisationState::WAITING_TO_START;
}

void InitialisationObject::OnDestroy() {
    // Set before leaving the queue, so the job already counts as finished while it is being
    // unregistered.
    _currentState = InitialisationState::FINISHED;
    if (InitialisationFacade::_pExists()) InitialisationFacade::_pInstance()->removeFromQueue(this);
}
