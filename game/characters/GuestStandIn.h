#pragma once
// Stand-in for the guest and its seat until the club's own classes land: only the fields and
// operations that the stage, the thrower and the stage responses use. The stand-in operations
// are the simplest form of what the guest does (GuestStandIn.cpp); the stage responses
// themselves are the guest's real ones (DatingAIStage.cpp). Goes once Seat and DatingAI exist.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "game/characters/MatchArea.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class DatingAI;

class Seat : public engine::Behaviour {
public:
    /// The guest on (or walking to) this seat.
    engine::Ref<DatingAI> _AI;
    /// The couple point the seat belongs to (a couple point in the club, none on the stage).
    engine::Ref<engine::Behaviour> _parentCoupleArea;
    /// The stage of the seat, or null on a couple point.
    engine::Ref<MatchArea> _parentMatchArea;
};

class DatingAI : public engine::Behaviour {
public:
    enum class AreaType { Default = 0, DanceFloor = 1, VIP = 2, Bar = 3 };
    using MatchResponseType = ::MatchResponseType;

    /// Choreography of the current stage pair.
    static MatchArea::EAnimationDanceType _matchAreaDancingStyle;
    static MatchResponseType _matchResponse;

    // --- Seat and grab (the guest's own side) ---
    bool _seated = false;
    engine::Ref<Seat> _seat;
    bool _canBeGrabbed = false;
    bool _isMale = true;
    bool _isDemon = false;
    AreaType _areaType = AreaType::Default;
    int _interest = 0;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    float _grabAttemptFrac = 0.0f;

    /// Fills the heart dial by 1.236 per second of calls; grabbable once full and seated.
    void AttemptGrabbing();
    void ResetGrabAttempt();
    /// Leaves the seat (tagged "SeatEmpty" again) and stops navigating.
    void Grabbed();
    void Released(bool activeNavAgent = true);
    /// Walks to `seat` and claims it; sitting down happens on arrival.
    void TakeASeat(Seat* seat);
    /// Back to looking for a seat in the club.
    void FindASeat();
    void StopAI();
    void ResumeAI();
    void SetDancing(bool dancing);
    void HideInterest() {}
    /// Sits on the seat it walked to (the guest's arrival step).
    void SitDown();

    // --- On the stage ---
    bool _inMatchArea = false;
    engine::Ref<DatingAI> _matchPartner;
    bool _hasMatched = false;
    bool _rejector = false;
    bool _planLeavingRoute = false;
    bool _leavingDatingArea = false;
    bool _doFart = false;
    /// The response flag this guest raised last.
    std::string _matchFlag;
    float _facePartnerTime = 0.0f;
    float _faceExitTime = 0.0f;
    float _baseFaceYawAngle = 0.0f;
    float _targetFaceYawAngle = 0.0f;
    float _headBoneResizeAnimTime = 0.0f;
    engine::Vector3 _baseHeadBoneScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _startHeadBoneScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _targetHeadBoneScale{1.0f, 1.0f, 1.0f};
    // Scene data of the body.
    engine::Ref<engine::Transform> _animCharacterTransform;
    engine::Ref<engine::Transform> _headBone;
    engine::Ref<engine::SceneObject> _vomit;
    engine::Ref<engine::SceneObject> _fartJet;
    engine::Ref<engine::SceneObject> _tail;
    std::vector<engine::Ref<engine::SceneObject>> _tailParts;

    /// The throw has started: leaves crowd reactions, decides or moves on the pair's choreography.
    void ThrowToMatchArea();
    void LeaveSeatOnNaturalMatch(const engine::Vector3& leavePos);
    /// Pairs this guest (the left person) with `partner` and starts both responses.
    void DoLoveSequenceWithPartner(DatingAI& partner);
    void DoLoveSequence(const engine::Vector3& offset);
    void DOMatchAnimation(bool leftPerson);
    void LeaveDatingArea();
    void SetTailVisible(bool enabled);
    void SetTailActive(bool enabled);
    /// The stage of the guest's seat, else the club's stage.
    [[nodiscard]] MatchArea* GetMatchAreaPoint() const;
    void TurnToMatchPartner();
    void TurnAwayFromMatchPartner();
    void TurnToFaceExit();
    void ShrinkHead();
    /// The stage part of the per-frame step: turns and the head's resize.
    void UpdateStageTimers(float deltaTime);
    /// Timed calls of the stage responses (called by name).
    void Kiss();
    void LovedUp();
    void NoLoveMatch();
    void MatchedLoveHeart();
    void ResetCamera();
    void Fart();
    void ResetFart();
    void ResetVomit();
    void RestoreHeadSize();
    /// Adds the stage responses' timed calls to the guest's registration.
    static void RegisterStageMethods(engine::TypeBuilder<DatingAI>& type);

protected:
    void Update() override;
};
