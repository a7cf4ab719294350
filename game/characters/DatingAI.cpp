/*
 * Drives one guest from spawning through seat search, walking, sitting or dancing, being looked at
 * and carried, to its reaction to a stage match. StartDating clears the last visit and calls
 * FindASeat, which repeats by timer until TakeASeat marks a seat as taken and starts the walk.
 * Update then polls for arrival and BecomeSeated raises the pose, while LeaveSeat and Grabbed give
 * the seat back. Poses are animator booleans set through SetFlag, and timers running from 1 to 0
 * blend the seat turn and the model's return to rest. Init comes before StartDating, since it
 * stores the model those resets move.
 */
#include "game/characters/DatingAI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/BonePhysics.h"
#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "framework/Extensions.h"
#include "game/characters/Couple.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MovementAI.h"
#include "game/characters/Seat.h"
#include "game/characters/Tail.h"
#include "game/characters/Player.h"
#include "game/characters/InterestItemData.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/LevelController.h"
#include "game/world/ParticleManager.h"
#include "presentation/HeartDialFill.h"

DatingAI::MatchResponseType DatingAI::_matchResponse = DatingAI::MatchResponseType::NULL_RESPONSE;
MatchArea::EAnimationDanceType DatingAI::_matchAreaDancingStyle = MatchArea::EAnimationDanceType::DEFAULT;

namespace {
// Registers a callback that puts both shared statics back to the values they start with above. A
// new starting value has to be written in both places.
const bool s_registered = engine::Statics::Register([] {
    DatingAI::_matchResponse = DatingAI::MatchResponseType::NULL_RESPONSE;
    DatingAI::_matchAreaDancingStyle = MatchArea::EAnimationDanceType::DEFAULT;
});

// Seconds a seat turn lasts is 1 / this.
constexpr float kSeatTurnRate = 3.0f;
// Model pose reset runs 1 / this seconds.
constexpr float kModelResetRate = 2.0f;
// Carried animation: (|input| + 0.5) x this.
constexpr float kGrabbedAnimSpeedFactor = 1.618f;
// Seat hop for VIP and bar guests: below the seat's "Seat" spot, jump power and length.
constexpr float kSeatHopDrop = 0.18f;
constexpr float kSeatHopPower = 0.618f;
constexpr float kSeatHopTime = 0.45f;
// Get-up hop from a couple point.
constexpr float kGetUpHopHeight = 0.5f;
constexpr float kGetUpHopPower = 1.618f;
constexpr float kGetUpHopTime = 0.45f;
constexpr float kGetUpFindSeatDelay = 2.0f;
// Bubble holder lift for males, and the extra for demons.
constexpr float kMaleBubbleLift = 1.0f;
constexpr float kDemonBubbleLift = 0.182f;

// Decides between a real sitting pose and dancing. Talk, the seated pose and the hop into the seat
// all ask here, so a new sitting area has to be added in this one test.
bool SitsInSeat(DatingAI::AreaType type) { return type == DatingAI::AreaType::VIP || type == DatingAI::AreaType::Bar; }

float YawOf(const engine::Quaternion& rotation) { return rotation.eulerAngles().y; }
}  // namespace

// Invoke and CancelInvoke below pass method names as strings, so renaming a method means changing
// its entry here and those strings together.
ISLE_REGISTER_TYPE(DatingAI, "DatingAI") {
    type.Base<engine::Behaviour>()
        .Field("_movement", &DatingAI::_movement)
        .Field("_animator", &DatingAI::_animator)
        .Field("_bubbleObj", &DatingAI::_bubbleObj)
        .Field("_interestBubble", &DatingAI::_interestBubble)
        .Field("_grabDialFill", &DatingAI::_grabDialFill)
        .Field("_fartJet", &DatingAI::_fartJet)
        .Field("_fartParticleSystemA", &DatingAI::_fartParticleSystemA)
        .Field("_fartParticleSystemB", &DatingAI::_fartParticleSystemB)
        .Method("FindASeat", &DatingAI::FindASeat)
        .Method("ResetGrabAttempt", &DatingAI::ResetGrabAttempt)
        .Method("FinishReactingToMatch", &DatingAI::FinishReactingToMatch)
        .Method("Footstep", &DatingAI::Footstep);
    DatingAI::RegisterStageMethods(type);
}

DatingAI::DatingAI() {
    // Each pair is the left person's flag, then the right person's. NULL_RESPONSE has no row, so a
    // lookup must cope with a missing key.
    _MatchAnimParams = {
        {MatchResponseType::ShyKiss, {"BASHFUL", "BLOWKISS"}},
        {MatchResponseType::PassionateKiss, {"HIGHKISS", "LOWKISS"}},
        {MatchResponseType::Vom, {"VOM", "VOM"}},
        {MatchResponseType::Fart, {"FARTING", "SHOCKED"}},
        {MatchResponseType::Begging, {"ANGRY", "BEG"}},
    };
}

std::string_view DatingAI::AreaTypeName(AreaType type) {
    switch (type) {
        case AreaType::Default: return "Default";
        case AreaType::DanceFloor: return "DanceFloor";
        case AreaType::VIP: return "VIP";
        case AreaType::Bar: return "Bar";
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer.
    return "Default";
}

std::string_view DatingAI::DanceStyleName(MatchArea::EAnimationDanceType style) {
    using Style = MatchArea::EAnimationDanceType;
    switch (style) {
        case Style::DEFAULT: return "DEFAULT";
        case Style::COOL: return "COOL";
        case Style::SILLY_MALE: return "SILLY_MALE";
        case Style::SILLY_FEMALE: return "SILLY_FEMALE";
        case Style::QUIRKY: return "QUIRKY";
        case Style::TWERK: return "TWERK";
    }
    return "DEFAULT";
}

// [SECTION] Arrival ----------------------------------------------------------------------

void DatingAI::Init(engine::SceneObject* model, bool male, bool demon) {
    _modelObj = model;
    sceneObject().SetActive(false);
    _isDemon = demon;
    _isMale = male;
    if (_movement && _movement->GetAnimator() == nullptr) {
        _movement->SetAnimator(GetComponentInChildren<engine::Animator>(true));
    }
    if (male && _bubbleObj) {
        // The lift is added to the current local position, so running Init twice would raise the
        // bubble twice. A male demon gets both lifts and ends 1.182 above where the holder
        // started.
        engine::Transform& bubble = _bubbleObj->transform();
        bubble.localPosition(bubble.localPosition() + engine::Vector3{0.0f, kMaleBubbleLift, 0.0f});
    }
    if (demon) {
        if (_bubbleObj) {
            engine::Transform& bubble = _bubbleObj->transform();
            bubble.localPosition(bubble.localPosition() + engine::Vector3{0.0f, kDemonBubbleLift, 0.0f});
        }
        _tailParts.clear();
        for (engine::BonePhysics* part : GetComponentsInChildren<engine::BonePhysics>(true)) _tailParts.emplace_back(part);
        Tail* tail = GetComponentInChildren<Tail>(true);
        _tail = tail != nullptr ? &tail->sceneObject() : nullptr;
        engine::Log::Info("InitDemon: True : " + engine::Format::ToString(static_cast<int>(_tailParts.size())));
    }
    _headBone = Extensions::FindChildDeep(transform(), "Head");
    _armature = Extensions::FindChildDeep(transform(), "Armature");
    // Without a head bone the guest still has its model, bubble and tail set up, but gets no vomit
    // jet and both head scales stay at 1.
    if (!_headBone) {
        engine::Log::Error("HEADBONE NULL:" + sceneObject().name() + " = ");
        return;
    }
    AddVomitEffect();
    _baseHeadBoneScale = _targetHeadBoneScale = _headBone->localScale();
}

void DatingAI::AddVomitEffect() {
    engine::Template* effect = ParticleManager::Get_ProjectileVOMFX();
    if (effect == nullptr || !_headBone) return;
    engine::SceneObject* vomit = engine::Instantiate(*effect, _headBone.get());
    if (vomit == nullptr) return;
    // The head sits under a scaled armature: undo that scale so the jet keeps its authored size.
    engine::Transform& t = vomit->transform();
    if (_armature) {
        const engine::Vector3 armature = _armature->localScale();
        const engine::Vector3 scale = t.localScale();
        // An armature scale of 100 turns a jet scale of 1 into 0.01, which the parent scale brings
        // back to 1.
        t.localScale({scale.x / armature.x, scale.y / armature.y, scale.z / armature.z});
        // Under an armature scaled below 2 the jet is also pushed along its local z by the
        // armature's z scale: a scale of 1 moves it by 1, a scale of 100 leaves it in place.
        if (armature.x < 2.0f) t.localPosition(t.localPosition() + engine::Vector3{0.0f, 0.0f, armature.z});
    }
    vomit->SetActive(false);
    _vomit = vomit;
}

void DatingAI::SetPosition(const engine::Vector3& pos) {
    if (_movement) {
        _movement->MoveToPosition(pos);
    } else {
        transform().position(pos);
    }
}

void DatingAI::StartDating() {
    // Cached before ResetModel below, which records this transform's angles as the start of its
    // blend.
    if (!_animCharacterTransform) {
        if (engine::Animator* animator = GetComponentInChildren<engine::Animator>(true)) {
            _animCharacterTransform = &animator->transform();
        }
    }
    ResetModel();
    SubscribeToMatches();
    // Must precede the pose calls below: SetFlag does nothing while the animator is null.
    if (!_animator && _movement) _animator = _movement->GetAnimator();
    // Activation has to come before FindASeat, which neither takes a seat nor schedules a retry
    // for an inactive guest.
    sceneObject().SetActive(true);
    SetShowInterestCooldown(4.0f);
    SetMyCouplePointAnimState(false);
    ResetAnimToIdle();
    // These fields and the grab dial are cleared before HideInterest, which returns early for a
    // leaving guest or a focused couple point and keeps the bubble up while the dial holds any
    // fill.
    _planLeavingRoute = false;
    _leavingDatingArea = false;
    _seated = false;
    _seat = nullptr;
    _pendingSeat = nullptr;
    _matchPartner = nullptr;
    ResetGrabAttempt();
    if (_movement) {
        _movement->EnableRotation();
        _movement->MoveToPosition(transform().position());
    }
    HideInterest();
    FindASeat();
}

void DatingAI::FindASeat() {
    Seat* seat = GuestManager::FindEmptySeatForNPC(this);
    // Stored before it is claimed, even when a match keeps the guest from taking it now. Holding a
    // seat here therefore doesn't prove ownership; the seat's _AI does, and UpdateArrival checks
    // that.
    _seat = seat;
    if (seat == nullptr || MatchArea::MATCHING_IN_PROGRESS) {
        engine::Log::Info("SEARCHING FOR EMPTY SEAT");
        // An inactive guest schedules nothing, so its search ends here until FindASeat is called
        // again.
        if (sceneObject().activeSelf()) Invoke("FindASeat", FIND_SEAT_RETRY + FIND_SEAT_RETRY_SPREAD * engine::Random::value());
        return;
    }
    if (sceneObject().activeSelf()) TakeASeat(seat);
}

void DatingAI::TakeASeat(Seat* seat) {
    if (seat == nullptr || MatchArea::MATCHING_IN_PROGRESS) return;
    if (_movement && _movement->GetPathPending()) {
        // The agent is still computing its last path; claim the seat once it has.
        _pendingSeat = seat;
        return;
    }
    _pendingSeat = nullptr;
    if (_movement) {
        _movement->MoveToPosition(transform().position());
        GuestManager::ALL_SEATS_EMPTY = false;
        _movement->SetNavMeshAgentActive(true);
        _movement->SetDestination(seat->transform().position());
    } else {
        GuestManager::ALL_SEATS_EMPTY = false;
    }
    SetMyCouplePointAnimState(false);
    AnimRun(true);
    // The tag and _AI together form the claim. LeaveSeat and Grabbed undo both, and code that
    // frees a seat has to keep the two in step.
    seat->sceneObject().tag("SeatTaken");
    seat->_AI = this;
    _seat = seat;
    _seated = false;
}

void DatingAI::RetryTakeASeat() {
    Seat* seat = _pendingSeat.get();
    if (seat == nullptr || (_movement && _movement->GetPathPending())) return;
    // Cleared before going on, because both FindASeat and TakeASeat may store a new pending seat.
    _pendingSeat = nullptr;
    // A pending seat isn't marked as taken, so another guest can claim it during the wait. Finding
    // this guest itself in _AI is no conflict.
    if (seat->_AI && seat->_AI.get() != this) {
        // Someone claimed it while we waited: look again.
        FindASeat();
        return;
    }
    TakeASeat(seat);
}

// [SECTION] Couple points -----------------------------------------------------------------

void DatingAI::Talk() {
    // VIP and bar guests keep their sitting pose and get no talk flag. StopTalking has no such
    // test, so it also clears the flag for a guest whose area changed in the meantime.
    if (SitsInSeat(_areaType)) return;
    SetFlag(_isMale ? "TALKMALE" : "TALKFEMALE", true);
}

void DatingAI::StopTalking() {
    SetFlag(_isMale ? "TALKMALE" : "TALKFEMALE", false);
    ResetModel();
}

void DatingAI::LeaveSeat(const engine::Vector3& leavePos, bool findSeat) {
    StopTalking();
    FinishReactingToMatch();
    ResetAnimToIdle();
    // Both halves of the claim are released before _seat is dropped, as the seat can't be reached
    // through this guest afterwards.
    if (Seat* seat = _seat.get()) {
        seat->_AI = nullptr;
        seat->sceneObject().tag("SeatEmpty");
    }
    _seat = nullptr;
    _seated = false;
    SetMyCouplePointAnimState(false);
    // The height of leavePos is ignored: with the floor at 0 the guest lands at 0.5, whatever y
    // was passed.
    const engine::Vector3 hop{leavePos.x, LevelController::LEVEL_FLOOR_HEIGHT + kGetUpHopHeight, leavePos.z};
    engine::DOJump(transform(), hop, kGetUpHopPower, 1, kGetUpHopTime);
    if (findSeat) Invoke("FindASeat", kGetUpFindSeatDelay);
    // Comes after _seat is cleared, so a focused couple point no longer keeps the bubble open.
    HideInterest();
}

// [SECTION] Looked at and carried -----------------------------------------------------------

void DatingAI::AttemptGrabbing() {
    TavikEngine::HeartDialFill* dial = _grabDialFill.get();
    if (_grabAttemptFrac <= 0.0f && dial != nullptr) dial->Show();
    if (_grabAttemptFrac < 1.0f) {
        // With a step of 0.02 s each call adds 0.0247, so the dial passes 1 on the 41st call,
        // after about 0.82 s.
        _grabAttemptFrac += GRAB_FILL_RATE * engine::Time::deltaTime();
        if (_grabAttemptFrac > 1.0f) {
            _grabAttemptFrac = 1.0f;
            // Decided once, at the moment the dial fills. A guest that sits down later has to wait
            // until the dial is reset and filled again.
            _canBeGrabbed = _seated;
            if (dial != nullptr) dial->Hide();
        }
    }
    if (dial != nullptr) dial->SetFill(_grabAttemptFrac);
    // Replacing the pending call restarts the delay, so the dial empties one second after the last
    // look and not one second after the first.
    CancelInvoke("ResetGrabAttempt");
    Invoke("ResetGrabAttempt", GRAB_RESET_DELAY);
}

void DatingAI::ResetGrabAttempt() {
    _grabAttemptFrac = 0.0f;
    _canBeGrabbed = false;
    if (TavikEngine::HeartDialFill* dial = _grabDialFill.get()) {
        dial->SetFill(0.0f);
        dial->Hide();
    }
}

// Frees the seat and turns navigation off while the guest is carried. The dial's fill is left to
// the pending ResetGrabAttempt, and until that runs Update keeps calling StopAI.
void DatingAI::Grabbed() {
    HideInterest();
    _canBeGrabbed = false;
    if (Seat* seat = _seat.get()) {
        seat->_AI = nullptr;
        seat->sceneObject().tag("SeatEmpty");
    }
    _seat = nullptr;
    // Otherwise Update would go on to claim the waiting seat while the guest is being carried.
    _pendingSeat = nullptr;
    _seated = false;
    SetFlag("GRABBED", true);
    StopAI();
    // Repeated because the first call may have returned early for a focused couple point; with
    // _seat cleared that test now passes.
    HideInterest();
}

void DatingAI::Released(bool activeNavAgent) {
    SetFlag("GRABBED", false);
    // With false, navigation stays off as Grabbed left it.
    if (activeNavAgent) ResumeAI();
}

// [SECTION] Navigation and seats ------------------------------------------------------------

void DatingAI::StopAI() {
    if (!_movement) return;
    _movement->Stop();
    _movement->SetNavMeshAgentActive(false);
}

void DatingAI::ResumeAI() {
    if (!_movement) return;
    // The body may have been moved while the agent was off, so the agent is brought to it before
    // it starts again.
    _movement->WarpToPos(transform().position());
    _movement->SetNavMeshAgentActive(true);
}

void DatingAI::SetLocalPosition(const engine::Vector3& pos) {
    if (_movement) _movement->SetLocalPosition(pos);
}

Seat* DatingAI::GetSeat() const { return _seat.get(); }

MatchArea* DatingAI::GetMatchAreaPoint() const { return _seat ? _seat->_parentMatchArea.get() : nullptr; }

Couple* DatingAI::GetCouplePoint() const { return _seat ? _seat->_parentCoupleArea.get() : nullptr; }

// [SECTION] Poses ---------------------------------------------------------------------------

void DatingAI::SetMyCouplePointAnimState(bool engaged) {
    if (engaged && SitsInSeat(_areaType)) {
        SetFlag("SIT", true);
    } else if (engaged) {
        SetDancing(true);
    } else {
        // Both poses are cleared whatever the area is now, since the area type may have changed
        // after the pose was raised.
        SetFlag("SIT", false);
        SetDancing(false);
    }
}

void DatingAI::SetDancing(bool dancing) {
    ResetModel();
    if (dancing) {
        ResetAnimToIdle();
        // A matched guest goes back to idle and gets no dance flag at all.
        if (_hasMatched) return;
        // On the stage the shared style's flag replaces "DANCING", and the partner is turned to
        // its own seat's yaw as well, so the pair lines up whichever of them starts.
        if (_inMatchArea) {
            SetMatchDancing(true);
            TurnInSeatToFaceForward();
            if (DatingAI* partner = _matchPartner.get()) {
                partner->TurnInSeatToFaceForward();
                partner->ResetModel();
            }
            return;
        }
    } else {
        SetFlag("DANCING", false);
    }
    // This also clears "DANCING", so that flag can be raised only after the call.
    SetMatchDancing(false);
    // Guests seated on the dance floor and around it dance; the flag also keeps "RUN" off.
    if (dancing) SetFlag("DANCING", true);
}

void DatingAI::SetMatchDancing(bool start) {
    // The order must follow the enum's values, because the style number minus 1 is the index: 3
    // picks entry 2, "MATCH_DANCE_SILLY_FEMALE". A value outside 1 to 5 raises no flag.
    static constexpr const char* kStyleFlags[] = {"MATCH_DANCE_COOL", "MATCH_DANCE_SILLY_MALE",
                                                  "MATCH_DANCE_SILLY_FEMALE", "MATCH_DANCE_QUIRKY",
                                                  "MATCH_DANCE_TWERK"};
    SetFlag("DANCING", false);
    for (const char* flag : kStyleFlags) SetFlag(flag, false);
    if (!start) return;
    StopTalking();
    engine::Log::Info(std::string("SetMatchDancing: True _matchAreaDancingStyle:") +
                      std::string(DanceStyleName(_matchAreaDancingStyle)) + " _hasMatched:" +
                      (_hasMatched ? "True" : "False"));
    const int style = static_cast<int>(_matchAreaDancingStyle);
    if (!_hasMatched && style >= 1 && style <= 5) SetFlag(kStyleFlags[style - 1], true);
}

// Starting to run cuts a crowd reaction short; stopping leaves the reaction flags alone. Update
// calls this every frame for a guest that neither sits nor dances, so a walking guest drops its
// reaction.
void DatingAI::AnimRun(bool run) {
    SetFlag("RUN", run);
    if (!run) return;
    SetFlag("HAPPYCROWD", false);
    SetFlag("SADCROWD", false);
}

void DatingAI::ResetAnimToIdle() {
    // During a crowd reaction clearing the flags is enough, and "Idle" isn't played directly.
    if (Flag("HAPPYCROWD") || Flag("SADCROWD")) {
        FinishReactingToMatch();
        return;
    }
    engine::Animator* animator = _animator.get();
    if (animator == nullptr) return;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) animator->Play("Idle", 0);
}

void DatingAI::ResetModel() {
    // Many pose changes call this, often several in one frame. A running blend keeps its recorded
    // start; restarting it on each call would set the timer back to 1 and could keep it from
    // finishing.
    if (_resetModelTime > 0.0f) return;
    _resetModelTime = 1.0f;
    if (_modelObj) _startResetModelLocalPos = _modelObj->transform().localPosition();
    if (_animCharacterTransform) _startResetModelLocalEulars = _animCharacterTransform->localEulerAngles();
}

void DatingAI::TurnInSeatToFaceForward() {
    Seat* seat = _seat.get();
    if (seat == nullptr) return;
    engine::Transform* spot = Extensions::FindChildDeep(seat->transform(), "Seat");
    if (spot != nullptr && SitsInSeat(_areaType)) {
        // A spot at height 1.0 gives a landing height of 0.82.
        const engine::Vector3 target = spot->position() - engine::Vector3{0.0f, kSeatHopDrop, 0.0f};
        engine::DOJump(transform(), target, kSeatHopPower, 1, kSeatHopTime);
    }
    _turnAnimTime = 1.0f;
    _targetFaceYawAngle = YawOf(seat->transform().rotation());
    _baseFaceYawAngle = transform().localEulerAngles().y;
}

// [SECTION] Crowd reactions ------------------------------------------------------------------

void DatingAI::OnMatch() {
    // VIP and bar guests raise no reaction flag; for them the timed call below just clears flags
    // that are already off and resets the model.
    if (_areaType == AreaType::Default || _areaType == AreaType::DanceFloor) {
        // A guest without a stage counts the result as no match and raises "SADCROWD".
        const bool love = _matchArea && _matchArea->_pIsAMatch();
        SetFlag(love ? "HAPPYCROWD" : "SADCROWD", true);
    }
    Invoke("FinishReactingToMatch", CROWD_REACTION_TIME);
}

void DatingAI::FinishReactingToMatch() {
    SetFlag("HAPPYCROWD", false);
    SetFlag("SADCROWD", false);
    ResetModel();
}

void DatingAI::SubscribeToMatches() {
    // Zero means not subscribed. StartDating runs on every spawn, and this test keeps a reused
    // guest from reacting twice to one match.
    if (_onMatchToken != 0) return;
    // The callback holds a Ref and tests it, so it doesn't rely on a raw pointer to the guest.
    engine::Ref<DatingAI> self = this;
    _onMatchToken = MatchArea::_OnMatch.Add([self] {
        if (DatingAI* guest = self.get()) guest->OnMatch();
    });
}

void DatingAI::UnsubscribeFromMatches() {
    if (_onMatchToken == 0) return;
    MatchArea::_OnMatch.Remove(_onMatchToken);
    _onMatchToken = 0;
}

// [SECTION] Interests ------------------------------------------------------------------------

void DatingAI::SetShowInterestCooldown(float cooldown) {
    _showInterestCooldown = cooldown;
    SetFlag("TALK", false);
}

void DatingAI::UpdateCooldown() { _showInterestCooldown = std::max(0.0f, _showInterestCooldown - engine::Time::deltaTime()); }

void DatingAI::SetInterest(InterestType interest) {
    _interest = interest;
    // The interest is stored even when no item data is found; the bubble then keeps its former
    // icon.
    InterestItemData* data = Player::GetItemDataFromType(interest);
    if (_interestBubble && data != nullptr) _interestBubble->ShowSprite(data->icon, false);
}

void DatingAI::HideInterest() {
    // A guest that is leaving or about to leave keeps its bubble and its "TALK" flag, as does one
    // at a focused couple point.
    if (_planLeavingRoute || _leavingDatingArea) return;
    if (Couple* couple = GetCouplePoint(); couple != nullptr && couple->_focused) return;
    SetFlag("TALK", false);
    // A guest being looked at keeps its bubble while the dial fills.
    if (_interestBubble && _grabAttemptFrac <= 0.0f) _interestBubble->Hide();
}

// [SECTION] Frame ----------------------------------------------------------------------------

void DatingAI::Start() {
    // An assigned stage is kept; otherwise the first one found is used. OnMatch asks it whether
    // the pair was a match.
    if (!_matchArea) {
        const std::vector<MatchArea*> stages = engine::FindObjectsOfType<MatchArea>();
        if (!stages.empty()) _matchArea = stages.front();
    }
}

void DatingAI::OnDestroy() { UnsubscribeFromMatches(); }

void DatingAI::Update() {
    engine::Animator* animator = _animator.get();
    // Without an animator the whole frame is skipped, including cooldown, seat turn, stage timers
    // and arrival.
    if (animator == nullptr) return;
    const float dt = engine::Time::deltaTime();
    UpdateCooldown();
    UpdateSeatTurn(dt);
    UpdateStageTimers(dt);
    if (_pendingSeat) RetryTakeASeat();
    UpdateArrival();
    // Comes after the seat and arrival steps, which may have switched navigation on, so a guest
    // being looked at stays put.
    if (_grabAttemptFrac > 0.0f) StopAI();
    // Sitting and dancing guests are left out so that movement speed can't change their pose. At
    // 0.3 a guest runs, at 0.25 it doesn't.
    if (!Flag("SIT") && !Flag("DANCING")) AnimRun(_movement && _movement->GetMovementVel() > RUN_SPEED);
    // Input of either sign speeds up the struggle: -1 gives 1.5 x 1.618 = 2.427, and no input
    // still gives 0.809.
    if (Flag("GRABBED")) animator->speed = (std::fabs(_grabbedAnimSpeed) + 0.5f) * kGrabbedAnimSpeedFactor;
}

void DatingAI::UpdateArrival() {
    MovementAI* movement = _movement.get();
    if (movement == nullptr) return;
    if (movement->_hasReachedDestination) {
        // Leaving is tested first, so a guest on its way out isn't seated on arrival even if it
        // still holds a seat.
        if (_leavingDatingArea) {
            OnExitClub();
        } else if (_seat && !_seated && _seat->_AI.get() == this) {
            // Only a claimed seat: the search also stores a seat it could not take yet (a match
            // running, a path still computing), and the agent reads as arrived before it walks.
            BecomeSeated();
        }
    } else if (_leavingDatingArea && _areaType != AreaType::DanceFloor) {
        movement->EnableRotation();
    }
}

void DatingAI::BecomeSeated() {
    // Set first, as this flag keeps UpdateArrival from seating the guest again next frame.
    _seated = true;
    SetMyCouplePointAnimState(true);
    AnimRun(false);
    // Navigation goes off before the turn below, which may hop the body into the seat. Dance floor
    // guests keep theirs on.
    if (_areaType != AreaType::DanceFloor && _movement) _movement->SetNavMeshAgentActive(false);
    TurnInSeatToFaceForward();
}

void DatingAI::UpdateSeatTurn(float deltaTime) {
    if (_turnAnimTime <= 0.0f) return;
    _turnAnimTime = std::max(0.0f, _turnAnimTime - kSeatTurnRate * deltaTime);
    engine::Vector3 euler = transform().localEulerAngles();
    // LerpAngle takes the short way round: from 350 to 10 degrees it turns 20 degrees through 0.
    // When the timer reaches 0 the factor is 1 and the yaw lands on the target.
    euler.y = engine::Mathf::LerpAngle(_baseFaceYawAngle, _targetFaceYawAngle, 1.0f - _turnAnimTime);
    transform().localEulerAngles(euler);
}

// Runs after Update, so a reset started there begins to blend in the same frame.
void DatingAI::LateUpdate() { UpdateModelReset(engine::Time::deltaTime()); }

void DatingAI::UpdateModelReset(float deltaTime) {
    if (_resetModelTime <= 0.0f) return;
    _resetModelTime -= kModelResetRate * deltaTime;
    // The last step overshoots zero, so the timer is clamped and the model set to its exact rest
    // pose.
    if (_resetModelTime < 0.0f) {
        _resetModelTime = 0.0f;
        if (_modelObj) _modelObj->transform().localPosition(engine::Vector3{});
        if (_animCharacterTransform) _animCharacterTransform->localRotation(engine::Quaternion::identity());
    }
    // The offset shrinks with the timer: a start of 0.4 is down to 0.2 when the timer reads 0.5.
    if (_modelObj) _modelObj->transform().localPosition(_startResetModelLocalPos * _resetModelTime);
    // While the exit turn's timer runs, the blend leaves the character's rotation alone and slides
    // the position only.
    if (_faceExitTime > 0.0f || !_animCharacterTransform) return;
    const float u = 1.0f - _resetModelTime;
    const engine::Vector3 from = _startResetModelLocalEulars;
    _animCharacterTransform->localEulerAngles({engine::Mathf::LerpAngle(from.x, 0.0f, u),
                                               engine::Mathf::LerpAngle(from.y, 0.0f, u),
                                               engine::Mathf::LerpAngle(from.z, 0.0f, u)});
}

// [SECTION] Animator flags -------------------------------------------------------------------

void DatingAI::SetFlag(std::string_view flag, bool value) {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(flag, value);
}

bool DatingAI::Flag(std::string_view flag) const {
    engine::Animator* animator = _animator.get();
    // A missing animator reads as a flag that is off, which fits SetFlag ignoring writes in that
    // case.
    return animator != nullptr && animator->GetBool(flag);
}
