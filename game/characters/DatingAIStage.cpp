// The guest once it leaves the seating: the stage pair's side and the walk out of the club.
// Arrival, seats and talk are in DatingAI.cpp.

#include "engine/anim/BonePhysics.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MovementAI.h"

// [SECTION] Leaving ---------------------------------------------------------------------------

void DatingAI::LeaveDatingArea() {
    if (MatchArea::MATCHING_IN_PROGRESS) {
        engine::Log::Info("MATCHING_IN_PROGRESS ENDED");
        MatchArea::MATCHING_IN_PROGRESS = false;
    }
    _doFart = false;
    SetDancing(false);
    SetMatchDancing(false);
    _inMatchArea = false;
    _matchPartner = nullptr;
    ResumeAI();
    SetMyCouplePointAnimState(false);
    AnimRun(true);
    if (engine::SceneObject* exit = GuestManager::GetExit(); exit != nullptr && _movement) {
        _movement->SetDestination(exit->transform().position());
        _leavingDatingArea = true;
    }
}

void DatingAI::OnExitClub() { RemoveSelf(); }

void DatingAI::RemoveSelf() {
    CancelInvoke();
    _pendingSeat = nullptr;
    sceneObject().SetActive(false);
    _hasMatched = false;
    _leavingDatingArea = false;
    if (engine::Transform* manager = GuestManager::GetTransform()) transform().position(manager->position());
    GuestManager::GuestLeave();
    engine::Log::Info("GUEST REMOVED");
}

// [SECTION] Demon tail ------------------------------------------------------------------------

void DatingAI::SetTailVisible(bool enabled) {
    if (_tail) _tail->SetActive(enabled);
}

void DatingAI::SetTailActive(bool enabled) {
    for (const engine::Ref<engine::BonePhysics>& part : _tailParts) {
        if (part) part->sceneObject().SetActive(enabled);
    }
    if (_tail) _tail->SetActive(enabled);
}

// [SECTION] Stage timers ----------------------------------------------------------------------

void DatingAI::UpdateStageTimers(float /*deltaTime*/) {}
