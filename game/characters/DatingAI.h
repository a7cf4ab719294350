#pragma once
// One club guest: a pooled body with a model, navigation (`MovementAI`), an animator, a heart
// dial that fills while the character looks at it, and a bubble. The guest arrives, looks for a
// seat, walks there, sits (VIP and bar) or dances (elsewhere), talks with its partner, fills its
// dial while looked at, is carried, and reacts to stage matches.
//
// The source is split by the guest's life: DatingAI.cpp holds arrival, seats, poses, the dial
// and carrying; DatingAIStage.cpp holds being thrown, the stage pair's responses and leaving.
// Both work on the fields below.

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "game/characters/MatchArea.h"

namespace engine {
class Animator;
class BonePhysics;
class ParticleSystem;
class SceneObject;
class Transform;
}  // namespace engine
namespace TavikEngine {
class HeartDialFill;
}

class Couple;
class MovementAI;
class Seat;
class SpeechBubble;

class DatingAI : public engine::Behaviour {
public:
    enum class InterestType { Cats = 0, Food, Games, Ghosts, Gifts, Health, Holidays, Luck, Photography, Riches };
    /// Written by the area perimeters the guest walks through; decides how it sits.
    enum class AreaType { Default = 0, DanceFloor = 1, VIP = 2, Bar = 3 };
    /// The stage pair's response, chosen by the stage's rules.
    using MatchResponseType = ::MatchResponseType;

    [[nodiscard]] static std::string_view AreaTypeName(AreaType type);
    [[nodiscard]] static std::string_view DanceStyleName(MatchArea::EAnimationDanceType style);

    /// Dial fill gained per second of looking; full in about 0.81 s.
    static constexpr float GRAB_FILL_RATE = 1.236f;
    /// Seconds after the last look before the dial empties.
    static constexpr float GRAB_RESET_DELAY = 1.0f;
    /// Seat search retry: 3.25 s plus up to 0.25 s.
    static constexpr float FIND_SEAT_RETRY = 3.25f;
    static constexpr float FIND_SEAT_RETRY_SPREAD = 0.25f;
    /// Speed above which a standing guest runs. [Units: wu/s]
    static constexpr float RUN_SPEED = 0.282f;
    /// How long a crowd reaction to a stage match lasts. [Units: s]
    static constexpr float CROWD_REACTION_TIME = 10.0f;

    // --- Shared by all guests: the current stage pair's choreography ---
    static MatchResponseType _matchResponse;
    static MatchArea::EAnimationDanceType _matchAreaDancingStyle;

    // [SECTION] Arrival (called by the guest manager) -----------------------------------
    /// Once per guest when the pool is built; leaves the guest inactive.
    void Init(engine::SceneObject* model, bool male, bool demon = false);
    /// Teleport through the navigation.
    void SetPosition(const engine::Vector3& pos);
    /// Spawn: activates the guest and sends it looking for a seat.
    void StartDating();
    /// Asks the manager for a seat; retried every 3.25 to 3.5 s while none is free or a match runs.
    void FindASeat();
    /// Walks to `seat` and claims it. A seat that can't be taken now (path still computing) is
    /// tried again a frame later.
    void TakeASeat(Seat* seat);

    // [SECTION] Couple points -------------------------------------------------------------
    void Talk();
    void StopTalking();
    /// Gets up and hops to `leavePos` at floor height; with `findSeat` looks again 2 s later.
    void LeaveSeat(const engine::Vector3& leavePos, bool findSeat = false);

    // [SECTION] Looked at and carried (called by the character) ---------------------------
    /// Every physics step while the character's grab ray rests on this seated guest.
    void AttemptGrabbing();
    /// Empties and hides the dial; the guest can no longer be grabbed.
    void ResetGrabAttempt();
    void Grabbed();
    void Released(bool activeNavAgent = true);
    [[nodiscard]] bool IsBeingGrabbed() const { return _grabAttemptFrac > 0.0f; }

    // [SECTION] Navigation and seats ------------------------------------------------------
    /// Navigation stopped and disabled.
    void StopAI();
    /// Navigation warped to where the guest stands and enabled.
    void ResumeAI();
    void SetLocalPosition(const engine::Vector3& pos);
    [[nodiscard]] Seat* GetSeat() const;
    /// The stage of the guest's seat, or null.
    [[nodiscard]] MatchArea* GetMatchAreaPoint() const;
    /// The couple point of the guest's seat, or null.
    [[nodiscard]] Couple* GetCouplePoint() const;
    void SetAreaType(AreaType type) { _areaType = type; }
    void SetGrabbedAnimSpeed(float speed) { _grabbedAnimSpeed = speed; }
    [[nodiscard]] float GetGrabbedAnimSpeed() const { return _grabbedAnimSpeed; }

    // [SECTION] Poses ---------------------------------------------------------------------
    /// Seated pose on or off: "SIT" in VIP and bar, dancing elsewhere.
    void SetMyCouplePointAnimState(bool engaged);
    void SetDancing(bool dancing);
    /// Stage dance flags off; with `start` raises the current style's flag.
    void SetMatchDancing(bool start = true);
    void AnimRun(bool run);
    /// Ends a crowd reaction, or plays "Idle" when not there already.
    void ResetAnimToIdle();
    /// Slides the model back to its rest pose over 0.5 s.
    void ResetModel();
    /// Turns in the seat to the seat's yaw over 1/3 s (VIP and bar hop into the seat first).
    void TurnInSeatToFaceForward();
    void Footstep() {}

    // [SECTION] Crowd reactions -----------------------------------------------------------
    /// Raised by the stage when a pair's talk ends.
    void OnMatch();
    void FinishReactingToMatch();

    // [SECTION] Interests -----------------------------------------------------------------
    /// Stores the interest and puts its icon on the interest bubble without showing it.
    void SetInterest(InterestType interest);
    /// Stores the cooldown and clears "TALK".
    void SetShowInterestCooldown(float cooldown);
    void UpdateCooldown();
    /// Interests are not shown in this version.
    void ShowInterest(float /*showTime*/, bool /*talk*/ = false) {}
    void HideInterest();

    // [SECTION] Thrown, stage and leaving (DatingAIStage.cpp) ---------------------------
    /// The throw has started: leaves crowd reactions, decides or moves on the pair's choreography.
    void ThrowToMatchArea();
    /// End of the stage talk: frees the seat, keeping the height (VIP and bar hop to `leavePos`).
    void LeaveSeatOnNaturalMatch(const engine::Vector3& leavePos);
    /// Pairs this guest (the left person) with `partner` and starts both responses.
    void DoLoveSequenceWithPartner(DatingAI& partner);
    /// Faces the partner and plays the response; a positive `offset.x` makes the left person.
    void DoLoveSequence(const engine::Vector3& offset);
    void DOMatchAnimation(bool leftPerson);
    void TurnToMatchPartner();
    void TurnAwayFromMatchPartner();
    void TurnToFaceExit();
    /// Shrinks the head to 0.382 for 6 s.
    void ShrinkHead();
    /// Walks out of the club; the first guest of a stage pair ends the matching freeze.
    void LeaveDatingArea();
    /// Reached the exit.
    void OnExitClub();
    /// Back to the pool: timed calls cancelled, inactive, at the manager.
    void RemoveSelf();
    /// The demon tail object on or off.
    void SetTailVisible(bool enabled);
    /// Every tail bone's object and the tail object on or off.
    void SetTailActive(bool enabled);
    // Timed calls of the stage responses, by name.
    void Kiss();
    void LovedUp();
    void NoLoveMatch();
    void MatchedLoveHeart();
    void ResetCamera();
    void Fart();
    void ResetFart();
    void ResetVomit();
    void RestoreHeadSize();
    /// Ends the response: this guest's flags of the shared response, then its partner's.
    void FinishMatchAnimation();
    /// Clears both flags of the shared response; a non-NULL override becomes the shared one first.
    void ClearMatchResponse(MatchResponseType overrideResponse = MatchResponseType::NULL_RESPONSE);
    static void SetMatchResponse(MatchResponseType response) { _matchResponse = response; }
    // The older response flow (only the character's old merge flow calls it) and helpers
    // nothing calls.
    /// "SittingRejectionSlap" when male to female, else "SittingRejection".
    void AnimRejection(bool maleToFemale);
    /// Falls off the seat, is slapped away 0.5 s later and looks for a seat 3 s later.
    void DoRejectionSequence();
    void OnSlapped();
    void KnockedBackLeft();
    void KnockedBackRight();
    /// The first scene object tagged "SeatEmpty", or null.
    [[nodiscard]] static engine::SceneObject* FindEmptySeat();
    void ClearParticleSpawners() { _doFart = false; }
    /// Adds the stage responses' timed calls to the guest's registration.
    static void RegisterStageMethods(engine::TypeBuilder<DatingAI>& type);

    [[nodiscard]] bool _pIsDemon() const { return _isDemon; }
    [[nodiscard]] bool _pIsMale() const { return _isMale; }
    [[nodiscard]] engine::SceneObject* _pModel() const { return _modelObj.get(); }

    // --- Template data ---
    engine::Ref<MovementAI> _movement;
    engine::Ref<engine::Animator> _animator;
    /// Holder of the bubble; raised 1 for males and 0.182 more for demons.
    engine::Ref<engine::SceneObject> _bubbleObj;
    engine::Ref<SpeechBubble> _interestBubble;
    engine::Ref<TavikEngine::HeartDialFill> _grabDialFill;
    engine::Ref<engine::SceneObject> _fartJet;
    engine::Ref<engine::ParticleSystem> _fartParticleSystemA;
    engine::Ref<engine::ParticleSystem> _fartParticleSystemB;

    // --- State ---
    /// Response type -> (left flag, right flag), filled when the guest is made.
    std::map<MatchResponseType, std::pair<const char*, const char*>> _MatchAnimParams;
    bool _seated = false;
    InterestType _interest = InterestType::Cats;
    AreaType _areaType = AreaType::Default;
    /// The dial is full and the guest was seated at that moment.
    bool _canBeGrabbed = false;
    /// Seat turn timer, 1 -> 0.
    float _turnAnimTime = 0.0f;
    float _baseFaceYawAngle = 0.0f;
    float _targetFaceYawAngle = 0.0f;
    /// The seat the guest holds or walks to.
    engine::Ref<Seat> _seat;
    float _grabbedAnimSpeed = 0.0f;
    bool _planLeavingRoute = false;
    bool _hasMatched = false;
    engine::Ref<DatingAI> _matchPartner;
    bool _leavingDatingArea = false;
    float _showInterestCooldown = 0.0f;
    float _facePartnerTime = 0.0f;
    float _faceExitTime = 0.0f;
    /// Grab dial fill, 0..1.
    float _grabAttemptFrac = 0.0f;
    bool _isDemon = false;
    bool _isMale = false;
    /// Thrown onto the stage and not yet leaving.
    bool _inMatchArea = false;
    engine::Ref<MatchArea> _matchArea;
    engine::Ref<engine::Transform> _animCharacterTransform;
    bool _checkForMatchAnimationEnd = false;
    bool _clearOnAnimationEnd = false;
    bool _doFart = false;
    std::vector<engine::Ref<engine::BonePhysics>> _tailParts;
    engine::Ref<engine::SceneObject> _tail;
    bool _rejector = false;
    engine::Ref<engine::Transform> _headBone;
    engine::Ref<engine::Transform> _armature;
    engine::Ref<engine::SceneObject> _vomit;
    engine::Vector3 _baseHeadBoneScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _targetHeadBoneScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startHeadBoneScale{1.0f, 1.0f, 1.0f};
    float _headBoneResizeAnimTime = 0.0f;
    engine::Ref<engine::SceneObject> _modelObj;
    /// Model pose reset timer, 1 -> 0.
    float _resetModelTime = 0.0f;
    engine::Vector3 _startResetModelLocalPos;
    engine::Vector3 _startResetModelLocalEulars;

    DatingAI();

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// The vomit jet under the head bone, made once and left off.
    void AddVomitEffect();
    void UpdateSeatTurn(float deltaTime);
    void UpdateArrival();
    void UpdateModelReset(float deltaTime);
    void BecomeSeated();
    void RetryTakeASeat();
    void SubscribeToMatches();
    void UnsubscribeFromMatches();
    void SetFlag(std::string_view flag, bool value);
    [[nodiscard]] bool Flag(std::string_view flag) const;
    /// Stage timers of the thrown guest (DatingAIStage.cpp): partner and exit turns, head resize,
    /// response end.
    void UpdateStageTimers(float deltaTime);
    /// Heads for the club exit and runs.
    void WalkToExit();

    engine::EventToken _onMatchToken = 0;
    engine::Ref<Seat> _pendingSeat;
};
