// Player: the grab gesture. Looking at a seated guest fills its heart dial; touching its seat
// once the dial is full lifts it overhead, and a quarter second later it is thrown in a double
// bounce onto a free stage seat, where it gets up and walks to that seat.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CameraManager.h"
#include "game/characters/CameraShake.h"
#include "game/characters/Couple.h"
#include "game/characters/GuestManager.h"
#include "game/characters/DatingAI.h"
#include "game/characters/Seat.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/world/ParticleManager.h"
#include "game/world/Tutorial.h"
#include "presentation/FadeMaterial.h"
#include "presentation/SoundFacade.h"
#include "services/HapticManager.h"

using TavikEngine::SoundFacade;

namespace {

// 512 is 1 << 9, so the rays test layer 9 alone.
constexpr int kGuestLayerMask = 512;
constexpr float kRayAOffsetUp = 3.5f;
constexpr float kRayALength = 4.0f;
// Added on top of ray A's offset, which puts the two side rays 3.75 units up.
constexpr float kRayBCOffsetUp = 0.25f;
constexpr float kRayBCLength = 5.528f;
// The rates below are divided into timers that start at 1 unless noted, giving the length of a
// stage in seconds: lift 1 / 2.18, about 0.46 before the turn factor; settle 0.42; back swing
// 0.35; getting up 2.
constexpr float kLiftRate = 2.18f;
constexpr float kSettleRate = 2.375f;
// The release timer starts at 1.25 and falls by 5 per second, which makes the quarter second
// between grab and throw.
constexpr float kReleaseCountdown = 1.25f;
constexpr float kReleaseRate = 5.0f;
constexpr float kBackSwingRate = 2.868f;
constexpr float kGetUpRate = 0.5f;
constexpr float kGrabCooldown = 4.0f;
// Overhead height above the character, and landing height above the seat, by sex.
constexpr float kLiftHeightMale = 6.2f;
constexpr float kLiftHeightFemale = 4.2f;
constexpr float kLandHeightMale = 6.0f;
constexpr float kLandHeightFemale = 5.0f;
constexpr float kThrowJumpPower = 2.618f;
constexpr int kThrowJumps = 2;
constexpr float kFirstThrowCameraHold = 2.25f;
// Long enough to hold the camera on the stage until something else moves it.
constexpr float kPairCameraHold = 99999.0f;

// Effects the code does not remove (lifetime 0) end by themselves.
void SpawnEffect(engine::Template* effect, const engine::Vector3& position, const engine::Quaternion& rotation,
                 float lifetime) {
    if (effect == nullptr) return;
    engine::SceneObject* object = engine::Instantiate(*effect, position, rotation);
    if (object != nullptr && lifetime > 0.0f) engine::Destroy(object, lifetime);
}

}  // namespace

// True from the grab until the guest has finished getting up, since _grabbedNPC is kept through
// the throw. The animator flag also counts, for a lift pose without a recorded guest.
bool Player::IsHoldingNPC() {
    Player* player = _instance.get();
    if (player == nullptr) return false;
    if (player->_grabbedNPC) return true;
    // Only a controller that has the lift gesture can be in it; asking others would warn.
    engine::Animator* animator = player->_animator.get();
    if (animator == nullptr) return false;
    for (const auto& parameter : animator->parameters()) {
        if (parameter.name == "LIFTING") return animator->GetBool("LIFTING");
    }
    return false;
}

// [SECTION] Choosing and grabbing ------------------------------------------------------

void Player::SelectNPCToGrabUpdate() {
    // Finds the guest the character looks at and lets it work towards being grabbed. Nothing is
    // lifted here; that waits for GrabOnContact, which checks _canBeGrabbed.
    if (MatchArea::MATCHING_IN_PROGRESS || GRABBING_BLOCKED) return;
    if (_matchArea && _matchArea->BothSeatsOccupied()) return;
    const engine::Vector3 p = transform().position();
    const engine::Vector3 f = transform().forward();
    const engine::Vector3 r = transform().right();
    const engine::Vector3 u = engine::Vector3::up();
    // Starts one unit behind the character, so ray A's 4 units reach 3 units in front of it.
    const engine::Vector3 origin = p - f + u * kRayAOffsetUp;
    const auto trigger = engine::QueryTriggerInteraction::Collide;

    engine::RaycastHit hit;
    bool found = engine::Physics::Raycast(origin, f, hit, kRayALength, kGuestLayerMask, trigger);
    if (!found) {
        // The side rays lean about 12 degrees left, then right (0.18 sideways to 0.82 ahead). Each
        // is cast only if the rays before it missed, so a guest straight ahead wins.
        found = engine::Physics::Raycast(origin + u * kRayBCOffsetUp, f * 0.82f - r * 0.18f, hit, kRayBCLength,
                                         kGuestLayerMask, trigger);
    }
    if (!found) {
        found = engine::Physics::Raycast(origin + u * kRayBCOffsetUp, f * 0.82f + r * 0.18f, hit, kRayBCLength,
                                         kGuestLayerMask, trigger);
    }
    if (!found || hit.collider == nullptr) return;
    DatingAI* guest = hit.collider->sceneObject().GetComponent<DatingAI>();
    if (guest == nullptr || !guest->_seated) return;
    // During the tutorial, guests on other seats are ignored here, and GrabOnContact applies the
    // same test to the seat touched.
    if (!Tutorial::COMPLETE && guest->_seat.get() != Tutorial::GetCurrentGrabSeat()) return;
    // One guest at a time: no new one is prepared while another is held, in the back swing or in
    // flight.
    if (_grabbedNPC || _throwBackSwingTime > 0.0f || _throwAnimTime > 0.0f) return;
    guest->AttemptGrabbing();
}

// Turns contact with a seat into a grab of the guest on it. The guest must be seated and ready,
// the hands empty, and the cooldown started by ThrowNPC over.
void Player::GrabOnContact(engine::Collider& seatCollider) {
    Seat* seat = seatCollider.sceneObject().GetComponent<Seat>();
    if (seat == nullptr) return;
    if (!Tutorial::COMPLETE && seat != Tutorial::GetCurrentGrabSeat()) return;
    DatingAI* guest = seat->_AI.get();
    if (guest == nullptr || !guest->_seated || _grabCooldownTime > 0.0f || _grabbedNPC || !guest->_canBeGrabbed) return;

    // Set before GrabNPCFX, which calls Grabbed on this reference.
    _grabbedNPC = guest;
    // Uses up the guest's readiness, so one filled dial allows one grab.
    guest->_canBeGrabbed = false;
    _grabbedDir = transform().forward();
    _lastSeatGrab = seat;
    _lastMergeAreaGrab = seat->_parentCoupleArea;
    if (_grabNPCAnimTime <= 0.75f && &seat->sceneObject() != _grabNPCObj.get()) {
        engine::Log::Info("Player GRAB " + seatCollider.tag());
        // Starts the countdown that UpdateThrowIntoMatchArea runs down; the throw follows without
        // further input.
        _throwToMatchAreaTime = kReleaseCountdown;
        GrabNPCFX(&guest->sceneObject());
    } else {
        engine::Log::Info("Player GRAB, _grabNPCAnimTime:" + engine::Format::ToString(_grabNPCAnimTime));
    }
}

// Starts the lift: plays its effects, sets the animator flags and records the pose
// UpdateGrabNPCAnim interpolates from. An object that is already being lifted is ignored, or its
// timer and start pose would be reset in mid-air.
void Player::GrabNPCFX(engine::SceneObject* guestObject) {
    if (guestObject == nullptr || guestObject == _grabNPCObj.get()) return;
    _heavyFootStepCountdown = 0.5f;
    _timeSinceLastGrab = 0.0f;
    if (CameraManager::_instance) CameraManager::ShakeCamera(1.0f, 0.125f, 5.0f);
    SoundFacade::TryPlayOneShotSFX("Lift", &transform());
    if (_animator) {
        _animator->SetBool("LIFTING", true);
        _animator->SetBool("RUN", false);
    }
    if (_grabbedNPC) _grabbedNPC->Grabbed();

    _grabNPCAnimTime = 1.0f;
    _grabNPCObj = guestObject;
    engine::Transform& guest = guestObject->transform();
    _grabbedNPStartEularAngles = guest.localEulerAngles();
    _grabbedNPCStartPos = guest.localPosition();
    // A guest facing away from the character swings further, so it is lifted faster.
    const float turn = engine::Mathf::DeltaAngle(guest.eulerAngles().y, transform().eulerAngles().y);
    // The factor scales the lift rate: a turn of 90 gives 1.5, about 0.31 seconds, while -90 would
    // give 0.5 and is raised to 0.618, about 0.74 seconds. The floor keeps the lift from crawling
    // or standing still.
    _grabbedAngleDeltaFrac = std::max(0.618f, turn / 180.0f + 1.0f);
    engine::Log::Info("_grabbedAngleDeltaFrac:" + engine::Format::ToString(_grabbedAngleDeltaFrac));
    // Besides being the start of the lift, this height is where ReleaseNPCIntoMatchArea sets the
    // guest down if there is no free seat.
    _collectItemBasePos = guest.position();
    _collectItemBaseScale = guest.localScale();
}

// [SECTION] Lift and hold --------------------------------------------------------------

void Player::UpdateGrabNPCAnim(float deltaTime) {
    if (_grabNPCAnimTime > 0.0f) {
        _grabNPCAnimTime -= deltaTime * kLiftRate * _grabbedAngleDeltaFrac;
        if (engine::SceneObject* object = _grabNPCObj.get()) {
            engine::Transform& guest = object->transform();
            // The timer is clamped at 0, so q ends at exactly 1 when the last step overshoots. The
            // ease does most of the work early: with half the timer left the guest is already
            // about 97 % of the way up.
            const float q = engine::EaseEvaluate(engine::Ease::OutQuint, 1.0f - std::max(0.0f, _grabNPCAnimTime));
            const engine::Vector3 current = guest.localEulerAngles();
            // Tipped over onto its back above the character's head.
            guest.localEulerAngles({engine::Mathf::LerpAngle(_grabbedNPStartEularAngles.x, transform().eulerAngles().x - 90.0f, q),
                                    engine::Mathf::LerpAngle(_grabbedNPStartEularAngles.y, 0.0f, q), current.z});
            // Without a recorded guest the male height is used.
            const bool male = !_grabbedNPC || _grabbedNPC->_isMale;
            // Taken from the character's present height in each step, so the target follows it
            // over uneven ground. x and z are left as they are.
            const float overhead = transform().position().y + (male ? kLiftHeightMale : kLiftHeightFemale);
            engine::Vector3 position = guest.position();
            position.y = (1.0f - q) * _collectItemBasePos.y + q * overhead;
            guest.position(position);
        }
        // TWEENING stays set until the punch reports its end, so a second punch cannot stack on a
        // scale that is still moving.
        if (_grabItemAnimTime < 0.618f && !TWEENING) {
            TWEENING = true;
            engine::DOPunchScale(transform(), engine::Vector3::up() * 0.182f, 0.618f, 1, 1.382f).OnComplete([] {
                TWEENING = false;
            });
            if (_grabNPCObj) {
                engine::DOPunchScale(_grabNPCObj->transform(), engine::Vector3::up() * (0.382f * 0.75f), 0.07585f, 1, 1.382f);
            }
        }
        if (_grabNPCAnimTime < 0.0f) {
            _grabNPCAnimTime = 0.0f;
            // Hands over to the settle stage below.
            _grabItemAnimTime = 1.0f;
            if (_grabNPCObj) _grabbedHoldPos = _grabNPCObj->transform().position();
        }
    }
    if (_grabItemAnimTime > 0.0f) {
        _grabItemAnimTime -= deltaTime * kSettleRate;
        // Fires once, about 0.26 seconds after the lift ends (0.618 / 2.375), because the timer is
        // set to 0 straight away.
        if (_grabNPCObj && _grabItemAnimTime < 0.382f && _grabItemAnimTime != 0.0f) {
            _grabItemAnimTime = 0.0f;
            const float height = _characterController ? _characterController->height() : 2.0f;
            // Points the effect back at the character; dropping y keeps it upright when the
            // character is tilted.
            engine::Vector3 facing = -transform().forward();
            facing.y = 0.0f;
            SpawnEffect(ParticleManager::Get_CollectItemFX(),
                        transform().position() + transform().forward() + engine::Vector3::up() * (0.618f * height),
                        engine::Quaternion::LookRotation(facing), 1.5f);
        }
    }
}

// Plays footsteps while the lift pose is on. The countdown starts at 0.5 in GrabNPCFX and is set
// anew after each sound.
void Player::UpdateHoldingNPCFX(float deltaTime) {
    if (!_animator || !_animator->GetBool("LIFTING")) return;
    _timeSinceLastGrab += deltaTime;
    if (_heavyFootStepCountdown <= 0.0f) return;
    _heavyFootStepCountdown -= deltaTime;
    if (_heavyFootStepCountdown >= 0.0f) return;
    // The heavy step is chosen 38 % of the time; the other two share the rest equally, about 31 %
    // each.
    if (engine::Random::value() < 0.382f) {
        SoundFacade::TryPlayOneShotSFX("HeavyFootstep", &transform());
    } else {
        SoundFacade::TryPlayOneShotSFX(engine::Random::value() < 0.5f ? "Footsteps" : "FootstepsGrassRight", &transform());
    }
    // The sum of two draws lies between 0.5 and 1.5, so steps come 0.15 to 0.45 seconds apart,
    // mostly near 0.3, which sounds less regular than a fixed interval.
    _heavyFootStepCountdown = (engine::Random::Range(0.25f, 0.75f) + engine::Random::Range(0.25f, 0.75f)) * 0.3f;
}

// [SECTION] Release and throw ----------------------------------------------------------

void Player::UpdateThrowIntoMatchArea(float deltaTime) {
    if (_throwToMatchAreaTime <= 0.0f) return;
    _throwToMatchAreaTime -= deltaTime * kReleaseRate;
    if (_throwToMatchAreaTime >= 0.0f) return;
    _throwToMatchAreaTime = 0.0f;
    ReleaseNPCIntoMatchArea();
}

void Player::ReleaseNPCIntoMatchArea() {
    if (_matchArea && _grabbedNPC) _grabbedNPC->transform().SetParent(nullptr, true);
    // The free seat decides between throwing the guest and putting it down.
    if (_matchArea && _matchArea->GetEmptySeat() != nullptr) {
        ThrowNPC();
    } else if (DatingAI* guest = _grabbedNPC.get()) {
        // Nowhere to throw it: set it down where it was grabbed, let it look for a seat again and
        // free the character's hands, or it would hang overhead for good.
        engine::Vector3 position = guest->transform().position();
        position.y = _collectItemBasePos.y;
        guest->transform().position(position);
        // The release comes a quarter second after the grab, when the lift may still be running;
        // zeroing its timer stops that lift and keeps the settle stage from starting.
        _grabNPCAnimTime = 0.0f;
        // DropGrabbedNPC works on _grabbedNPC, so the reference is cleared after it; the local
        // pointer serves the last call.
        DropGrabbedNPC(true);
        _grabbedNPC.reset();
        if (_animator) _animator->SetBool("LIFTING", false);
        guest->FindASeat();
    }
    if (_matchArea) {
        // The stage's highlight goes out whether the guest was thrown or set down.
        if (_matchArea->_highlightRing) _matchArea->_highlightRing->FadeOut();
        _matchArea->_focused = false;
    }
}

// Begins the throw by starting the back swing; the guest leaves the hands later, in
// UpdateThrownNPCAnim. The guards keep a throw under way from being restarted.
void Player::ThrowNPC() {
    if (!_grabbedNPC || _grabCooldownTime > 0.0f || _throwBackSwingTime > 0.0f || _throwAnimTime > 0.0f) return;
    _throwBackSwingTime = 1.0f;
    // Counted from the start of the throw, and checked by GrabOnContact before the next guest is
    // taken.
    _grabCooldownTime = kGrabCooldown;
    if (_grabbedNPC->_isDemon) _grabbedNPC->SetTailActive(false);
    engine::Log::Info("ThrowNPC");
    if (_animator) _animator->Play("Throw");
}

// Three timers form a chain: back swing, flight, getting up. Each stage starts the next by setting
// its timer to 1, and since the blocks stand in that order, the next one takes its first step in
// the same call.
void Player::UpdateThrownNPCAnim(float deltaTime) {
    if (_throwBackSwingTime > 0.0f) {
        _throwBackSwingTime -= deltaTime * kBackSwingRate;
        if (_throwBackSwingTime < 0.0f) {
            _throwBackSwingTime = 0.0f;
            _throwAnimTime = 1.0f;
            // The guest leaves the hands here.
            if (_animator) _animator->SetBool("LIFTING", false);
            if (MatchArea* stage = _matchArea.get()) {
                // Asked before the thrown guest sits down, so the first of a pair holds the camera
                // for 2.25 seconds and the second keeps it on the stage.
                CameraManager::SetSecondaryCamTarget(stage->_camTargetTransform.get(),
                                                     stage->BothSeatsEmpty() ? kFirstThrowCameraHold : kPairCameraHold);
                Seat* seat = stage->GetEmptySeat();
                if (DatingAI* guest = _grabbedNPC.get(); guest != nullptr && seat != nullptr) {
                    const engine::Vector3 seatPos = seat->transform().position();
                    const float height = guest->_isMale ? kLandHeightMale : kLandHeightFemale;
                    // Takes x and z from the seat but the height from the stage, plus the landing
                    // offset for the guest's sex.
                    const engine::Vector3 target =
                        engine::Vector3{seatPos.x, stage->transform().position().y, seatPos.z} + engine::Vector3::up() * height;
                    engine::DOJump(guest->transform(), target, kThrowJumpPower, kThrowJumps, _thrownBounceTime);
                    guest->ThrowToMatchArea();
                }
            }
        }
    }
    if (_throwAnimTime > 0.0f) {
        // Dividing by the jump's duration makes the timer run from 1 to 0 in the time the tween
        // takes, so the landing below coincides with the end of the flight.
        _throwAnimTime -= deltaTime / _thrownBounceTime;
        if (_grabbedNPC && _throwAnimTime < 0.0f) {
            _throwAnimTime = 0.0f;
            TavikEngine::HapticManager::DoHaptic(TavikEngine::eHapticType::MEDIUM_IMPACT);
            SpawnEffect(ParticleManager::Get_ThrownImpactFX(), _grabbedNPC->transform().position(),
                        engine::Quaternion::identity(), 4.0f);
            // The flight ends above the seat; set the guest down on the stage so its navigation
            // can take it from there.
            if (_matchArea) {
                // The tween must end before the position is written, or a jump with a moment left
                // would go on moving the guest.
                engine::Tweens::Kill(&_grabbedNPC->transform(), true);
                engine::Vector3 landed = _grabbedNPC->transform().position();
                // Changes the height alone; x and z stay where the jump ended, at the seat.
                landed.y = _matchArea->transform().position().y;
                _grabbedNPC->transform().position(landed);
            }
            // Frees the object but keeps _grabbedNPC, which the getting-up stage needs and which
            // blocks another grab until then.
            DropGrabbedNPC(true);
            _NPCGetUpAnimTime = 1.0f;
        }
    }
    if (_NPCGetUpAnimTime > 0.0f) {
        _NPCGetUpAnimTime -= deltaTime * kGetUpRate;
        if (_NPCGetUpAnimTime < 0.0f) {
            _NPCGetUpAnimTime = 0.0f;
            if (DatingAI* guest = _grabbedNPC.get()) {
                if (guest->_isDemon) guest->SetTailActive(true);
                // The seat is asked for again here and not remembered from the throw, so the guest
                // heads for whichever one is free after the flight and the two seconds of getting
                // up.
                if (_matchArea) guest->TakeASeat(_matchArea->GetEmptySeat());
            }
            // Ends the whole grab: from here on SelectNPCToGrabUpdate can prepare another guest.
            _grabbedNPC.reset();
        }
    }
}

void Player::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("CouplingPoint")) return;
    Couple* couple = other.sceneObject().GetComponent<Couple>();
    if (couple == nullptr) return;
    // The highlight is switched off here only while a guest is held; the focus is dropped in
    // either case.
    if (IsHoldingNPC()) couple->SetHighlighted(false);
    couple->SetPlayerFocus(false);
}

// Hands the guest back to itself: detached, upright and released, with the flag passed on to
// Released. _grabbedNPC stays set, so callers that are finished with the guest clear it
// themselves.
void Player::DropGrabbedNPC(bool activeNavAgent) {
    DatingAI* guest = _grabbedNPC.get();
    if (guest == nullptr) return;
    guest->transform().SetParent(nullptr, true);
    _grabNPCObj.reset();
    // Undoes the tipped pose of the lift. Done after detaching, when the local angles are no
    // longer relative to a parent.
    guest->transform().localEulerAngles({});
    guest->Released(activeNavAgent);
}

// [SECTION] Older merge flow -----------------------------------------------------------

void Player::OldMatchingAnimFlow() {
    engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 cameraForward = camera != nullptr ? camera->transform().forward() : engine::Vector3::forward();
    DatingAI* held = _grabbedNPC.get();
    DatingAI* partner = _mergePartnerNPC.get();
    if (_mergedMatched && partner != nullptr) {
        SoundFacade::TryPlayOneShotSFX("PositiveMatch", &transform());
        // Subtracting the camera's forward direction moves the effect one unit towards the viewer,
        // in front of the couple.
        MatchFX(partner->transform().position() - cameraForward);
        if (Couple* couple = partner->GetCouplePoint()) couple->CoinExplode(GuestManager::COINS_PER_MATCH);
        if (held != nullptr) {
            // The partner is sent to a point 2.618 units along +z from the held guest, so the two
            // do not end up on the same spot.
            partner->LeaveSeat(held->transform().position() + engine::Vector3::forward() * 2.618f);
            held->DoLoveSequenceWithPartner(*partner);
        }
    } else if (partner != nullptr) {
        SoundFacade::TryPlayOneShotSFX("NegativeMatch", &transform());
        IncorrectMatchFX(partner->transform().position() - cameraForward * 0.382f);
        DropGrabbedNPC(false);
        if (held != nullptr) held->DoRejectionSequence();
        partner->HideInterest();
        partner->SetShowInterestCooldown(8.0f);
        // Decided by the object names: the flag is true when the held one contains "Boy" and the
        // partner's contains "Girl".
        const bool boyToGirl = held != nullptr && held->sceneObject().name().find("Boy") != std::string::npos &&
                               partner->sceneObject().name().find("Girl") != std::string::npos;
        partner->AnimRejection(boyToGirl);
    } else {
        DropGrabbedNPC(false);
    }
    // Also reached when a match is flagged without a partner: the held guest has then just been
    // dropped and still leaves the area.
    if (_mergedMatched) {
        if (held != nullptr) held->LeaveDatingArea();
        if (partner != nullptr) partner->LeaveDatingArea();
    }
}

void Player::MatchFX(const engine::Vector3& pos) {
    const engine::Vector3 up = engine::Vector3::up();
    const engine::Quaternion none = engine::Quaternion::identity();
    const float height = _characterController ? _characterController->height() : 2.0f;
    SpawnEffect(ParticleManager::Get_FloatingHeartsFX(), pos + up * (5.0f * 0.618f), none, 0.0f);
    // The offset works out at 6.18 units up and about 2.47 back.
    SpawnEffect(ParticleManager::Get_MatchCoupleFX(), pos + (up * 5.0f + engine::Vector3::back() * 2.0f) * 1.236f, none, 0.0f);
    // This one scales with the character's height: at the fallback of 2 it sits about 3.7 units up
    // and 1.85 forward.
    SpawnEffect(ParticleManager::Get_MatchCloudFX(), pos + (up * (3.0f * height) + engine::Vector3::forward() * 3.0f) * 0.618f,
                none, 0.0f);
    CameraShake::Shake(0.1875f, 0.25f, 2.0f);
}

void Player::IncorrectMatchFX(const engine::Vector3& pos) {
    const engine::Vector3 up = engine::Vector3::up();
    const engine::Quaternion none = engine::Quaternion::identity();
    SpawnEffect(ParticleManager::Get_FloatingSadFacesFX(), pos + up * (5.0f * 0.618f), none, 0.0f);
    // Invoke passes nothing but a method name, so the position is stored for SlapFX to read 0.75
    // seconds later. Another call within that time moves the pending slap as well.
    _fxPos = pos;
    Invoke("SlapFX", 0.75f);
    SpawnEffect(ParticleManager::Get_incorrectMatchImpactFX(), pos + (up * 5.0f + engine::Vector3::back() * 2.0f) * 1.236f,
                none, 0.0f);
}

void Player::SlapFX() {
    // The same offset as the impact effect in IncorrectMatchFX, so the slap lands on the spot
    // where that effect appeared.
    const engine::Vector3 offset = (engine::Vector3::up() * 5.0f + engine::Vector3::back() * 2.0f) * 1.236f;
    SpawnEffect(ParticleManager::Get_FinalBlowHitFX(), _fxPos + offset, engine::Quaternion::identity(), 0.0f);
    CameraShake::Shake(0.375f, 0.5f, 0.5f);
}
