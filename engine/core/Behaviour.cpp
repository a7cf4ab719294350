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

// GCC can name the function a virtual call on this object would reach; comparing it with
// Behaviour's own tells whether the object's type overrides the callback.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
std::uint8_t Behaviour::contactCallbacks() const {
    auto* self = const_cast<Behaviour*>(this);
    using OnTrigger = void (*)(Behaviour*, Collider&);
    using OnCollision = void (*)(Behaviour*, const Collision&);
    std::uint8_t mask = 0;
    if ((OnTrigger)(self->*(&Behaviour::OnTriggerEnter)) != (OnTrigger)(&Behaviour::OnTriggerEnter)) mask |= kHearsTriggerEnter;
    if ((OnTrigger)(self->*(&Behaviour::OnTriggerStay)) != (OnTrigger)(&Behaviour::OnTriggerStay)) mask |= kHearsTriggerStay;
    if ((OnTrigger)(self->*(&Behaviour::OnTriggerExit)) != (OnTrigger)(&Behaviour::OnTriggerExit)) mask |= kHearsTriggerExit;
    if ((OnCollision)(self->*(&Behaviour::OnCollisionEnter)) != (OnCollision)(&Behaviour::OnCollisionEnter)) {
        mask |= kHearsCollisionEnter;
    }
    if ((OnCollision)(self->*(&Behaviour::OnCollisionStay)) != (OnCollision)(&Behaviour::OnCollisionStay)) {
        mask |= kHearsCollisionStay;
    }
    if ((OnCollision)(self->*(&Behaviour::OnCollisionExit)) != (OnCollision)(&Behaviour::OnCollisionExit)) {
        mask |= kHearsCollisionExit;
    }
    return mask;
}
#pragma GCC diagnostic pop
#else
std::uint8_t Behaviour::contactCallbacks() const {
    return kHearsTriggerEnter | kHearsTriggerStay | kHearsTriggerExit | kHearsCollisionEnter | kHearsCollisionStay |
           kHearsCollisionExit;
}
#endif

void Behaviour::enabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!HasAwoken() || !sceneObject().activeInHierarchy()) return;
    if (value) {
        ObjectLifecycle::Enable(*this);
    } else {
        ObjectLifecycle::Disable(*this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!routine.IsValid()) return {};
    if (!isActiveAndEnabled() || IsDestroyPending()) {
        Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine coroutine) { RoutineScheduler::Stop(coroutine, this); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::StopAll(*this); }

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

void StartRoutineForCall(Object* instance, Routine routine) {
    auto* behaviour = ObjectCast<Behaviour>(instance);
    if (behaviour == nullptr) {
        Log::Error("A routine method called by name must belong to a behaviour");
        return;
    }
    behaviour->StartCoroutine(std::move(routine));
}

}  // namespace engine
