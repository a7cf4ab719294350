/*
 * Passes a behaviour's public calls on to the engine's static services: enabled-state changes go
 * to ObjectLifecycle, routines to RoutineScheduler and timed calls to Invoker, with the behaviour
 * itself as the owner. The checks that need the behaviour's own state, such as whether it is
 * active, are made here before the call is handed over.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Invoker.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace engine {

ISLE_REGISTER_TYPE(Behaviour, "engine.Behaviour") {
    type.Base<Component>();
}

Behaviour::~Behaviour() {
    // The lifecycle normally lets go first; an object freed without it (one made while its
    // scene was being torn down) must not leave its address in the frame lists or scheduler.
    FrameLists::Leave(*this);
    if (!_routines.empty()) RoutineScheduler::StopAll(*this);
}

void Behaviour::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // The flag is already stored, so a change made before Awake or on an inactive object is
    // remembered, but this setter raises no callback for it.
    if (!HasAwoken() || !sceneObject().activeInHierarchy()) return;
    if (value) {
        ObjectLifecycle::Enable(*this);
    } else {
        ObjectLifecycle::Disable(*this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!routine.IsValid()) return {};
    // An invalid routine has returned silently above; a valid one on a behaviour that can't run it
    // is reported.
    if (!isActiveAndEnabled() || IsDestroyPending()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine coroutine) { RoutineScheduler::Stop(coroutine, this); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(*this); }

// The negative repeat rate marks a single call. InvokeRepeating refuses rates of 0 or less, so it
// can't pass this marker by accident.
void Behaviour::Invoke(std::string_view methodName, float seconds) { Invoker::Schedule(*this, methodName, seconds, -1.0f); }

void Behaviour::InvokeRepeating(std::string_view methodName, float seconds, float repeatRate) {
    if (repeatRate <= 0.0f) {
        Log::Error("InvokeRepeating: repeat rate must be above 0 (" + std::string(methodName) + ")");
        return;
    }
    Invoker::Schedule(*this, methodName, seconds, repeatRate);
}

void Behaviour::CancelInvoke() { Invoker::Cancel(*this, {}); }
void Behaviour::CancelInvoke(std::string_view methodName) { Invoker::Cancel(*this, methodName); }
bool Behaviour::IsInvoking() const { return Invoker::IsInvoking(*this, {}); }
bool Behaviour::IsInvoking(std::string_view methodName) const { return Invoker::IsInvoking(*this, methodName); }

// The handle from StartCoroutine is dropped, so the caller gets nothing with which to stop this
// one routine.
void StartRoutineForCall(Object* instance, Routine routine) {
    auto* behaviour = ObjectCast<Behaviour>(instance);
    if (behaviour == nullptr) {
        Log::Error("A routine method called by name must belong to a behaviour");
        return;
    }
    behaviour->StartCoroutine(std::move(routine));
}

}  // namespace engine
