/*
 * Carries a guest through being picked up, put down and seated. TakeASeat claims a seat and sends
 * the guest there, SitDown completes the arrival, and Grabbed gives the seat up and switches
 * navigation off until Released or ResumeAI turns it on again. Guest and seat point at each other,
 * so claims and releases have to change both ends. The per-frame Update only drives the stage
 * timers.
 */
#include "game/characters/GuestStandIn.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace {
constexpr float kDialFillRate = 1.236f;
constexpr float kDialResetAfter = 1.0f;
}  // namespace

ISLE_REGISTER_TYPE(Seat, "Seat") {
    type.Base<engine::Behaviour>()
        .Field("_parentCoupleArea", &Seat::_parentCoupleArea)
        .Field("_parentMatchArea", &Seat::_parentMatchArea);
}

// ResetGrabAttempt has to be registered because AttemptGrabbing schedules it by name.
ISLE_REGISTER_TYPE(DatingAI, "DatingAI") {
    type.Base<engine::Behaviour>()
        .Field("_isMale", &DatingAI::_isMale)
        .Field("_isDemon", &DatingAI::_isDemon)
        .Field("_animator", &DatingAI::_animator)
        .Field("_navMeshAgent", &DatingAI::_navMeshAgent)
        .Field("_tail", &DatingAI::_tail)
        .Field("_animCharacterTransform", &DatingAI::_animCharacterTransform)
        .Field("_headBone", &DatingAI::_headBone)
        .Field("_vomit", &DatingAI::_vomit)
        .Field("_fartJet", &DatingAI::_fartJet)
        .Method("ResetGrabAttempt", &DatingAI::ResetGrabAttempt);
    DatingAI::RegisterStageMethods(type);
}

void DatingAI::AttemptGrabbing() {
    // Each call adds one fixed step: at 0.02 s that is 0.0247, so the dial is full on the 41st
    // call, after about 0.8 s.
    _grabAttemptFrac = std::min(1.0f, _grabAttemptFrac + kDialFillRate * engine::Time::fixedDeltaTime());
    if (_grabAttemptFrac >= 1.0f && _seated) _canBeGrabbed = true;
    // Dropping the pending reset first restarts the one-second wait, so the dial empties only once
    // calls stop.
    CancelInvoke("ResetGrabAttempt");
    Invoke("ResetGrabAttempt", kDialResetAfter);
}

void DatingAI::ResetGrabAttempt() {
    _grabAttemptFrac = 0.0f;
    _canBeGrabbed = false;
}

MatchArea* DatingAI::GetMatchAreaPoint() const { return _seat ? _seat->_parentMatchArea.get() : nullptr; }

void DatingAI::Update() { UpdateStageTimers(engine::Time::deltaTime()); }

void DatingAI::Grabbed() {
    if (Seat* seat = _seat.get()) {
        seat->sceneObject().tag("SeatEmpty");
        // A claim made since by another guest is left alone.
        if (seat->_AI.get() == this) seat->_AI.reset();
    }
    _seat.reset();
    _seated = false;
    if (_animator) _animator->SetBool("GRABBED", true);
    StopAI();
}

void DatingAI::Released(bool activeNavAgent) {
    if (_animator) _animator->SetBool("GRABBED", false);
    if (!activeNavAgent || !_navMeshAgent) return;
    _navMeshAgent->enabled(true);
    // The body may have moved while the agent was off, so the agent is put where the guest now
    // stands before it may walk.
    _navMeshAgent->Warp(transform().position());
    _navMeshAgent->isStopped(false);
}

void DatingAI::TakeASeat(Seat* seat) {
    if (seat == nullptr) return;
    _seat = seat;
    seat->_AI = this;
    seat->sceneObject().tag("SeatTaken");
    // With the agent off the seat is still claimed, but no walk starts.
    if (_navMeshAgent && _navMeshAgent->enabled()) _navMeshAgent->SetDestination(seat->transform().position());
}

void DatingAI::FindASeat() {
    _seat.reset();
    _seated = false;
    ResumeAI();
}

void DatingAI::SitDown() {
    if (!_seat) return;
    _seated = true;
    SetDancing(true);
}

void DatingAI::StopAI() {
    if (!_navMeshAgent) return;
    _navMeshAgent->isStopped(true);
    _navMeshAgent->enabled(false);
}

void DatingAI::ResumeAI() {
    if (!_navMeshAgent) return;
    _navMeshAgent->enabled(true);
    _navMeshAgent->isStopped(false);
}

void DatingAI::SetDancing(bool dancing) {
    if (_animator) _animator->SetBool("DANCING", dancing);
}
