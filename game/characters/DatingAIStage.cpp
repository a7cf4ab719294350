// The guest once it leaves the seating: its reaction to the throw, its part in the stage pair's
// response once the talk ends (turning, kissing, farting, vomiting, the demon's zap) and its walk
// out of the club. Arrival, seats and talk are in DatingAI.cpp.

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "framework/Easing.h"
#include "game/characters/CameraManager.h"
#include "engine/anim/BonePhysics.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MovementAI.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/world/LevelController.h"
#include "game/world/ParticleManager.h"
#include "game/characters/MatchArea.h"
#include "presentation/SoundFacade.h"

using TavikEngine::SoundFacade;

namespace {

constexpr float kHeadShrink = 0.382f;
constexpr float kHeadShrinkSeconds = 6.0f;
constexpr float kHeadResizeRate = 1.281f;
// Fart and ResetFart use these two in turn, so one full cycle lasts 3.25 + 0.375 = 3.625 s.
constexpr float kFartJetSeconds = 3.25f;
constexpr float kFartPauseSeconds = 0.375f;
constexpr float kVomitSeconds = 5.0f;
// Largest yaw step, in degrees, that settleModel takes in one frame. It is a limit per frame, not
// per second.
constexpr float kModelYawClamp = 0.144f;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Capped at the largest float below 1, so callers get a value in [0, 1) even when the generator
// returns exactly 1.
float Draw() { return std::min(engine::Random::value(), 0.99999994f); }

// Searches the scene again on each call and can return null, so callers have to test the result
// before using it.
MatchArea* Stage() { return engine::FindObjectOfType<MatchArea>(); }

// Effects that the code removes get `lifetime`; the others end by themselves.
void SpawnEffect(engine::Template* effect, const engine::Vector3& position, const engine::Quaternion& rotation,
                 float lifetime, engine::Transform* parent = nullptr, float scale = 1.0f) {
    if (effect == nullptr) return;
    engine::SceneObject* object = engine::Instantiate(*effect, position, rotation, parent);
    if (object == nullptr) return;
    // The scale multiplies the one the template was authored with instead of replacing it.
    if (scale != 1.0f) object->transform().localScale(object->transform().localScale() * scale);
    if (lifetime > 0.0f) engine::Destroy(object, lifetime);
}

// Counts as visible only in the middle half of the screen's width. A target at viewport x = 0.2 is
// on screen but still gives false.
bool IsTransformVisible(const engine::Transform& target) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    const engine::Vector3 point = camera->WorldToViewportPoint(target.position());
    // The z test is needed because a point behind the camera can also project to x and y values
    // inside the range.
    return point.x > 0.25f && point.x < 0.75f && point.y > 0.0f && point.y < 1.0f && point.z > 0.0f;
}

// Yaw in degrees measured from +z towards +x, which is why x comes first in Atan2. A target
// straight along +x gives 90 and one along +z gives 0; height is ignored.
float YawTowards(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 d = to - from;
    return engine::Mathf::Atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

}  // namespace

// Invoke and InvokeRepeating name these methods by string, so a renamed method needs the same
// string here and at its call.
void DatingAI::RegisterStageMethods(engine::TypeBuilder<DatingAI>& type) {
    type.Method("Kiss", &DatingAI::Kiss)
        .Method("LovedUp", &DatingAI::LovedUp)
        .Method("NoLoveMatch", &DatingAI::NoLoveMatch)
        .Method("MatchedLoveHeart", &DatingAI::MatchedLoveHeart)
        .Method("ResetCamera", &DatingAI::ResetCamera)
        .Method("Fart", &DatingAI::Fart)
        .Method("ResetFart", &DatingAI::ResetFart)
        .Method("ResetVomit", &DatingAI::ResetVomit)
        .Method("RestoreHeadSize", &DatingAI::RestoreHeadSize)
        .Method("OnSlapped", &DatingAI::OnSlapped);
}

// [SECTION] Thrown ---------------------------------------------------------------------

void DatingAI::ThrowToMatchArea() {
    // A thrown guest no longer joins the crowd's reactions.
    UnsubscribeFromMatches();
    FinishReactingToMatch();
    SetFlag("SIT", false);
    SetFlag("RUN", false);
    SetDancing(false);
    _inMatchArea = true;

    if (MatchArea* stage = Stage()) {
        // Draws through the stage's own Draw, not the helper at the top of this file. The stage
        // pointer is captured by value and used only within this block.
        const MatchArea::RandomSource random = [stage] { return stage->Draw(); };
        // Has to run before _pIsAMatch is read, as this call may be the one that settles the
        // outcome.
        const bool decided = stage->SetupVenueMatchChance();
        const bool isMatch = stage->_pIsAMatch();
        // When this throw decided the outcome, the guest gets a first style and a response.
        // Otherwise it only moves on from the style it already has, and its _matchResponse is left
        // as it was.
        if (decided) {
            _matchAreaDancingStyle = MatchArea::ChooseFirstStyle(_isMale, _isDemon, isMatch, random);
            _matchResponse = MatchArea::ChooseResponse(isMatch, random);
            engine::Log::Info(std::string("DOMatchAnimation-->SetupVenueMatchChance:") + BoolText(isMatch) +
                              " _matchAreaDancingStyle:" + MatchArea::StyleName(_matchAreaDancingStyle));
        } else {
            _matchAreaDancingStyle = MatchArea::MoveOnStyle(_matchAreaDancingStyle, _isMale, isMatch, random);
        }
    }
    if (_animator) _animator->Play("Fall");
    // Detaches the guest but keeps its world position, so it does not jump when the old parent's
    // transform no longer applies.
    transform().SetParent(nullptr, true);
}

// [SECTION] End of the talk ------------------------------------------------------------

void DatingAI::LeaveSeatOnNaturalMatch(const engine::Vector3& leavePos) {
    // Read before anything moves the guest. The jump takes x and z from leavePos but keeps this
    // height.
    const float y = transform().position().y;
    if (Seat* seat = _seat.get()) {
        // The occupant is cleared only if it is still this guest, so a seat that points at someone
        // else keeps that reference.
        if (seat->_AI.get() == this) seat->_AI.reset();
        // FindEmptySeat searches for this tag.
        seat->sceneObject().tag("SeatEmpty");
    }
    _seat.reset();
    _seated = false;
    SetMyCouplePointAnimState(false);
    // Outside the VIP and bar areas the guest stays where it is and only its navigation is warped
    // to that spot. In those two areas it hops to leavePos.
    if (_areaType != AreaType::VIP && _areaType != AreaType::Bar) {
        if (_movement) _movement->WarpToPos(transform().position());
    } else {
        const engine::Vector3 target{leavePos.x, y, leavePos.z};
        engine::DOJump(transform(), target, 1.618f, 1, 0.75f);
        // Navigation is put at the landing point at once, while the tween needs 0.75 s to bring
        // the body there.
        if (_movement) _movement->WarpToPos(target);
    }
    HideInterest();
}

void DatingAI::DoLoveSequenceWithPartner(DatingAI& partner) {
    // Both links must be set before DoLoveSequence runs, since the turns and the response read
    // _matchPartner.
    _matchPartner = &partner;
    partner._matchPartner = this;
    MatchArea* stage = Stage();
    const bool isMatch = stage != nullptr && stage->_pIsAMatch();
    // Scheduled on this guest alone, so the couple gets one heart and not two.
    if (isMatch) Invoke("MatchedLoveHeart", 1.5f);
    if (stage != nullptr) stage->SetStageBlocked(false);
    ResumeAI();
    // This guest plays the left part and the partner the right one. The choice comes from the sign
    // of x: 1.5 gives left, -2.0 gives right.
    DoLoveSequence(engine::Vector3::right() * 1.5f);
    partner.DoLoveSequence(engine::Vector3::left() * 2.0f);
}

// Only the sign of offset.x matters here; its size moves nobody.
void DatingAI::DoLoveSequence(const engine::Vector3& offset) {
    _seated = false;
    SetDancing(false);
    // Comes before DOMatchAnimation, because a response may replace this turn with one away from
    // the partner.
    TurnToMatchPartner();
    DOMatchAnimation(offset.x > 0.0f);
    MatchArea* stage = Stage();
    // A hop on the spot, as the target is the guest's own position. A missing stage counts as no
    // match.
    if (_areaType == AreaType::DanceFloor && (stage == nullptr || !stage->_pIsAMatch())) {
        engine::DOJump(transform(), transform().position(), 0.618f, 1, 0.75f);
    }
}

void DatingAI::DOMatchAnimation(bool leftPerson) {
    // Kept after the response ends: NoLoveMatch reads it to choose which faces float above the
    // guest.
    _rejector = leftPerson;
    ResetModel();
    DatingAI* partner = _matchPartner.get();
    switch (_matchResponse) {
        case MatchResponseType::Fart:
            if (leftPerson) {
                // Does three jobs: it speeds up the turn in UpdateStageTimers, starts Fart when
                // that turn ends, and keeps the cycle going through ResetFart until
                // LeaveDatingArea clears it.
                _doFart = true;
                TurnAwayFromMatchPartner();
            }
            break;
        case MatchResponseType::Vom:
            // Both guests pass through this case. A demon on the left zaps its partner, a guest
            // whose partner is a demon faces that partner, and anyone else turns to the exit and
            // vomits for five seconds.
            if (leftPerson && _isDemon) {
                MatchArea::ENABLE_SPOTLIGHT = false;
                if (partner != nullptr) {
                    partner->ShrinkHead();
                    if (partner->_headBone) {
                        SpawnEffect(ParticleManager::Get_DemonZappFX(), partner->_headBone->position(),
                                    engine::Quaternion::Euler(0.0f, 90.0f, 0.0f), 4.0f);
                    }
                }
            } else if (partner != nullptr && partner->_isDemon) {
                TurnToMatchPartner();
            } else {
                TurnToFaceExit();
                if (_vomit) _vomit->SetActive(true);
                Invoke("ResetVomit", kVomitSeconds);
            }
            break;
        case MatchResponseType::Begging:
            if (leftPerson) TurnAwayFromMatchPartner();
            break;
        default: break;
    }
    std::string leftFlag;
    std::string rightFlag;
    (void)MatchArea::GetMatchAnimParams(_matchResponse, leftFlag, rightFlag);  // for the log line only
    const std::string flag = MatchArea::ResponseFlag(_matchResponse, leftPerson, _isMale, _isDemon, Draw());
    // The reset comes first and the response flag is set on top of it.
    ResetAnimToIdle();
    engine::Log::Info(std::string("DOMatchAnimation ") + BoolText(leftPerson) + " demon:" + BoolText(_isDemon) +
                      "  :: leftAnimParam:" + leftFlag + " : rightAnimParam" + rightFlag);
    // An empty flag means this side has no animation parameter to set for the response.
    if (!flag.empty()) SetFlag(flag, true);
}

// [SECTION] Turning and the body -------------------------------------------------------

void DatingAI::TurnToMatchPartner() {
    // A turn already running is not restarted. TurnAwayFromMatchPartner has no such test and can
    // take over halfway.
    if (_facePartnerTime > 0.0f) return;
    _facePartnerTime = 1.0f;
    _baseFaceYawAngle = transform().localEulerAngles().y;
    // Without a partner the target equals the start, so the body keeps its yaw while the timer
    // still runs and settles the model.
    _targetFaceYawAngle = _matchPartner ? YawTowards(transform().position(), _matchPartner->transform().position())
                                        : _baseFaceYawAngle;
}

void DatingAI::TurnAwayFromMatchPartner() {
    _facePartnerTime = 1.0f;
    _baseFaceYawAngle = transform().localEulerAngles().y;
    // The sum may pass 180, which LerpAngle handles by going the short way round. With the partner
    // at yaw 90 the target is 270, and from 0 the body turns through -45 to -90, the same heading.
    _targetFaceYawAngle = (_matchPartner ? YawTowards(transform().position(), _matchPartner->transform().position())
                                         : _baseFaceYawAngle) + 180.0f;
}

void DatingAI::TurnToFaceExit() {
    // Calling this again during the turn changes nothing, so the start angle stays the one from
    // the first call.
    if (_faceExitTime > 0.0f) return;
    if (_isDemon) SetFlag("DEMONMAGIC", false);
    _faceExitTime = 1.0f;
    // No target is stored because UpdateStageTimers always turns to 180 for the exit. The start
    // angle field is shared with the partner turns.
    _baseFaceYawAngle = transform().localEulerAngles().y;
}

void DatingAI::ShrinkHead() {
    if (!_headBone) return;
    _startHeadBoneScale = _headBone->localScale();
    // Worked out from the base scale, not the current one, so repeated zaps do not make the target
    // smaller each time. A base of 1 gives 0.382.
    _targetHeadBoneScale = _baseHeadBoneScale * kHeadShrink;
    _headBoneResizeAnimTime = 1.0f;
    // The resize itself takes about 1 / 1.281 = 0.78 s, so the head has long settled when this
    // fires.
    Invoke("RestoreHeadSize", kHeadShrinkSeconds);
}

void DatingAI::RestoreHeadSize() {
    if (!_headBone) return;
    // Starts from whatever size the head has now and, unlike ShrinkHead, aims at the base scale.
    _startHeadBoneScale = _headBone->localScale();
    _targetHeadBoneScale = _baseHeadBoneScale;
    _headBoneResizeAnimTime = 1.0f;
}

// Advances the turns, the check for the end of the response and the head resize. Each timer is set
// to 1 and counts down to 0, so 1 minus the timer is the progress.
void DatingAI::UpdateStageTimers(float deltaTime) {
    // Eases the model's own yaw back to 0 under the turning body. At yaw 350 the difference is
    // +10; with a frame of 1/60 s and rate 45 the step would be 7.5, which the clamp cuts to 0.144
    // degrees.
    const auto settleModel = [&](float rate) {
        if (!_animCharacterTransform) return;
        engine::Vector3 euler = _animCharacterTransform->localEulerAngles();
        const float step = std::clamp(engine::Mathf::DeltaAngle(euler.y, 0.0f) * deltaTime * rate, -kModelYawClamp,
                                      kModelYawClamp);
        euler.y += step;
        _animCharacterTransform->localEulerAngles(euler);
    };
    if (_facePartnerTime > 0.0f) {
        // At 0.618 per second a plain turn takes about 1.6 s; at 4 per second the turn before a
        // fart takes 0.25 s.
        _facePartnerTime -= deltaTime * (_doFart ? 4.0f : 0.618f);
        if (_facePartnerTime < 0.0f) {
            _facePartnerTime = 0.0f;
            // Started when the timer runs past zero, so the jet does not come on while the guest
            // is still turning.
            if (_doFart) Fart();
        }
        engine::Vector3 euler = transform().localEulerAngles();
        euler.y = engine::Mathf::LerpAngle(_baseFaceYawAngle, _targetFaceYawAngle, 1.0f - _facePartnerTime);
        transform().localEulerAngles(euler);
        settleModel(45.0f);
    }
    // Runs after the partner turn, so when both timers are live in one frame the yaw written here
    // is the one that stays. This turn takes half a second.
    if (_faceExitTime > 0.0f) {
        _faceExitTime = std::max(0.0f, _faceExitTime - deltaTime * 2.0f);
        engine::Vector3 euler = transform().localEulerAngles();
        euler.y = engine::Mathf::LerpAngle(_baseFaceYawAngle, 180.0f, 1.0f - _faceExitTime);
        transform().localEulerAngles(euler);
        settleModel(180.0f);
    }
    // The response ends once its clip has played through and the body is back in "Idle".
    if ((_checkForMatchAnimationEnd || _clearOnAnimationEnd) && _animator) {
        const bool inTransition = _animator->IsInTransition(0);
        // A normalizedTime above 1 means the clip has played once. States in transition are
        // skipped, because the current state is then still the one being left.
        if (_checkForMatchAnimationEnd && !inTransition && _animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f) {
            _checkForMatchAnimationEnd = false;
            // Hands over to the test below, which can already succeed in this same frame if the
            // body is in "Idle".
            _clearOnAnimationEnd = true;
        }
        if (_clearOnAnimationEnd && !inTransition && _animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) {
            _clearOnAnimationEnd = false;
            FinishMatchAnimation();
        }
    }
    if (_headBoneResizeAnimTime > 0.0f && _headBone) {
        _headBoneResizeAnimTime = std::max(0.0f, _headBoneResizeAnimTime - deltaTime * kHeadResizeRate);
        const float u = 1.0f - _headBoneResizeAnimTime;
        // The weights 0.82 and 0.18 add up to 1, so the mix of the two curves keeps the range of a
        // single one.
        const float w = 0.82f * Easing::Ease(Easing::EaseType::EaseOutBounce, u, 1.0f, 1.0f, 0.0f) +
                        0.18f * Easing::Ease(Easing::EaseType::EaseOutElastic, u, 1.0f, 1.0f, 0.0f);
        _headBone->localScale(_startHeadBoneScale * w + _targetHeadBoneScale * (1.0f - w));
    }
}

void DatingAI::FinishMatchAnimation() {
    ClearMatchResponse();
    // The partner is given this guest's response, so both clear the flags of the same response
    // even if the partner held a different one.
    if (_matchPartner) _matchPartner->ClearMatchResponse(_matchResponse);
}

void DatingAI::ClearMatchResponse(MatchResponseType overrideResponse) {
    // A passed response replaces the guest's own before the lookup. NULL_RESPONSE means keep the
    // current one.
    if (overrideResponse != MatchResponseType::NULL_RESPONSE) SetMatchResponse(overrideResponse);
    std::string leftFlag;
    std::string rightFlag;
    // A response without parameters leaves the animator flags untouched.
    if (!MatchArea::GetMatchAnimParams(_matchResponse, leftFlag, rightFlag)) return;
    // Both sides' flags are cleared on each guest, so it does not matter which part it played.
    SetFlag(leftFlag, false);
    SetFlag(rightFlag, false);
}

void DatingAI::Fart() {
    if (_fartParticleSystemA) _fartParticleSystemA->Play();
    if (_fartJet) _fartJet->SetActive(true);
    // Fart and ResetFart schedule each other, which makes the cycle repeat until _doFart is
    // cleared or RemoveSelf cancels the pending calls.
    Invoke("ResetFart", kFartJetSeconds);
}

void DatingAI::ResetFart() {
    // The jet goes off even if _doFart was cleared meanwhile, so a guest that starts to leave
    // stops within 3.25 s.
    if (_fartJet) _fartJet->SetActive(false);
    if (_doFart) Invoke("Fart", kFartPauseSeconds);
}

void DatingAI::ResetVomit() {
    if (_vomit) _vomit->SetActive(false);
}

void DatingAI::SetTailVisible(bool enabled) {
    if (_tail) _tail->SetActive(enabled);
}

void DatingAI::SetTailActive(bool enabled) {
    // Unlike SetTailVisible, this also switches the objects that carry the tail's bone physics.
    for (const engine::Ref<engine::BonePhysics>& part : _tailParts) {
        if (part) part->sceneObject().SetActive(enabled);
    }
    if (_tail) _tail->SetActive(enabled);
}

// [SECTION] Leaving --------------------------------------------------------------------

void DatingAI::LeaveDatingArea() {
    MatchArea* stage = Stage();
    // The flag is static, so the first guest to leave resets the stage and the second one skips
    // this block.
    if (MatchArea::MATCHING_IN_PROGRESS) {
        engine::Log::Info("MATCHING_IN_PROGRESS ENDED");
        if (stage != nullptr) stage->ResetMatchArea();
        // While this flag is set, GuestManager::TrySpawn adds no guests, so clearing it lets
        // arrivals go on.
        MatchArea::MATCHING_IN_PROGRESS = false;
    }
    _doFart = false;
    SetDancing(false);
    SetMatchDancing(false);
    TurnToFaceExit();
    // The timed turn to the exit writes the yaw itself, so rotation by the movement component is
    // switched off.
    if (_movement) _movement->DisableRotation();
    // Tells the first LovedUp or NoLoveMatch call to start the walk.
    _planLeavingRoute = true;
    _inMatchArea = false;
    _hasMatched = stage != nullptr && stage->_pIsAMatch();
    _matchPartner.reset();
    ResumeAI();
    if (_hasMatched) {
        Invoke("Kiss", 1.0f);
        // Two draws add up to between 0 and 2, so the first hearts come 1.25 to 1.75 s from now,
        // most often near 1.5 s. The kiss at 1.0 s is therefore always earlier.
        InvokeRepeating("LovedUp", 1.25f + 0.25f * (Draw() + Draw()), 2.5f);
    } else {
        // Guests on either side of x = 0 set off 1.5 s apart, the one on the negative side first.
        InvokeRepeating("NoLoveMatch", transform().position().x < 0.0f ? 0.25f : 1.75f, 3.5f);
    }
    Invoke("ResetCamera", 2.5f);
    if (!_isMale && _areaType != AreaType::DanceFloor && _areaType != AreaType::Bar) SetFlag("TALKFEMALE", false);
    SetMyCouplePointAnimState(false);
    AnimRun(true);
}

void DatingAI::Kiss() {
    // Silent when the guest is outside the middle of the view, as judged by IsTransformVisible.
    if (IsTransformVisible(transform())) SoundFacade::TryPlayOneShotSFX("Kiss", &transform());
}

void DatingAI::LovedUp() {
    // Ranges from 0.382 to just under 1.618 and averages 1, because two draws are added.
    const float scale = 0.382f + 0.618f * (Draw() + Draw());
    SpawnEffect(ParticleManager::Get_FloatingSmileHeartsFX(), transform().position(), engine::Quaternion::identity(),
                4.0f, &transform(), scale);
    // The call repeats every 2.5 s, but only the first one starts the walk; the later ones just
    // add hearts.
    if (!_planLeavingRoute) return;
    WalkToExit();
    SetFlag("JOYJUMP", false);
}

void DatingAI::NoLoveMatch() {
    engine::Template* faces = ParticleManager::Get_FloatingSadFacesFX();
    // The guest that played the left part shows devil faces if it is a demon and mixed faces
    // otherwise. The other guest shows sad faces.
    if (_rejector) faces = _isDemon ? ParticleManager::Get_FloatingDevilFacesFX() : ParticleManager::Get_MultiFacesFX();
    SpawnEffect(faces, transform().position(), engine::Quaternion::identity(), 4.0f, &transform());
    if (!_planLeavingRoute) return;
    WalkToExit();
    // The response flags are dropped together with the start of the walk, so the run is not mixed
    // with a pose from the stage.
    SetFlag("FARTING", false);
    SetFlag("BEG", false);
    SetFlag("SHOCKED", false);
}

void DatingAI::WalkToExit() {
    // Without an exit or a movement component no destination is set, yet the run clip and the
    // leaving state still start.
    if (engine::SceneObject* exit = GuestManager::GetExit(); exit != nullptr && _movement) {
        _movement->SetDestination(exit->transform().position());
    }
    if (_animator) _animator->Play("Run");
    _leavingDatingArea = true;
    // Cleared so that the repeating effect calls do not set the destination again.
    _planLeavingRoute = false;
}

void DatingAI::MatchedLoveHeart() {
    // This runs 1.5 s after it was scheduled, and LeaveDatingArea may have dropped the partner by
    // then.
    if (!_matchPartner) return;
    // Halfway between the two, raised by 1.5. Guests at x = -2 and x = 2 on height 0 give (0, 1.5,
    // 0), and the heart then appears at height 4.882.
    const engine::Vector3 mid =
        (transform().position() + _matchPartner->transform().position()) * 0.5f + engine::Vector3::up() * 1.5f;
    SpawnEffect(ParticleManager::Get_SingleLoveHeartFX(), mid + engine::Vector3::up() * 3.382f + engine::Vector3::back() * 0.5f,
                engine::Quaternion::identity(), 0.0f);
    SpawnEffect(ParticleManager::Get_LoveGlintFX(), mid, engine::Quaternion::identity(), 0.0f);
}

void DatingAI::OnExitClub() {
    RemoveSelf();
    CameraManager::SetSecondaryCamTarget(Player::GetTransform(), 0.0f);
}

void DatingAI::RemoveSelf() {
    // Stops the repeating LovedUp or NoLoveMatch and any fart cycle, which would otherwise carry
    // over into the guest's next visit.
    CancelInvoke();
    _pendingSeat = nullptr;
    // Being inactive is what marks the guest as free: GuestManager::NextFreeGuest picks it up
    // again by this state.
    sceneObject().SetActive(false);
    _hasMatched = false;
    _leavingDatingArea = false;
    if (engine::Transform* manager = GuestManager::GetTransform()) transform().position(manager->position());
    GuestManager::GuestLeave();
    engine::Log::Info("GUEST REMOVED");
}

void DatingAI::ResetCamera() { CameraManager::AUTO_RESET_CAMERA = true; }

// [SECTION] Older response flow --------------------------------------------------------

void DatingAI::AnimRejection(bool maleToFemale) {
    if (_animator) _animator->Play(maleToFemale ? "SittingRejectionSlap" : "SittingRejection");
}

void DatingAI::DoRejectionSequence() {
    SetMyCouplePointAnimState(false);
    if (_animator) _animator->Play("Fall");
    Invoke("OnSlapped", 0.5f);
    // The slap lands at 0.5 s and its hops take 1.25 s, so the guest has been down for 1.25 s when
    // it looks for a seat.
    Invoke("FindASeat", 3.0f);
}

void DatingAI::OnSlapped() {
    // Moves 11.25 units along the world's +z, whichever way the guest faces.
    engine::Vector3 target = transform().position() + engine::Vector3::forward() * (15.0f * 0.75f);
    target.y = LevelController::LEVEL_FLOOR_HEIGHT;
    // Three hops within 1.25 s in total. Navigation is warped to the end point right away, ahead
    // of the body.
    engine::DOJump(transform(), target, 3.0f, 3, 1.25f);
    if (_movement) _movement->WarpToPos(target);
    SoundFacade::TryPlayOneShotSFX("Slap", &transform());
}

void DatingAI::KnockedBackLeft() {
    // The secondary camera follows the guest while it flies 8 units along the world axis, not its
    // own left.
    CameraManager::SetSecondaryCamTarget(&transform(), 1.5f);
    engine::DOJump(transform(), transform().position() + engine::Vector3::left() * 8.0f, 4.618f, 1, 2.0f);
}

void DatingAI::KnockedBackRight() {
    CameraManager::SetSecondaryCamTarget(&transform(), 1.5f);
    engine::DOJump(transform(), transform().position() + engine::Vector3::right() * 8.0f, 4.618f, 1, 2.0f);
}

engine::SceneObject* DatingAI::FindEmptySeat() { return engine::SceneObject::FindWithTag("SeatEmpty"); }
