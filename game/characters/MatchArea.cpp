/*
 * Runs the stage where two guests dance and find out whether they match. Once both are seated,
 * Update blocks the stage, stops the guests and counts the talk up to MATCH_TIME; then it
 * schedules coins for a match, starts the pair's response and sends both away a few seconds later.
 * The outcome is fixed beforehand by SetupVenueMatchChance, while the static choosers turn it into
 * dance styles and response flags. The matching, spotlight and forced-match flags are static and
 * so shared by all stages. Delayed steps run by name through Invoke.
 */
#include "game/characters/MatchArea.h"

#include <algorithm>

#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/ui/Image.h"
#include "game/characters/CameraManager.h"
#include "game/characters/DatingAI.h"
#include "game/characters/Seat.h"
#include "game/characters/Player.h"
#include "game/world/CheatController.h"
#include "game/world/CoinExplosion.h"
#include "presentation/FadeMaterial.h"
#include "presentation/HeartDialFill.h"

bool MatchArea::MATCHING_IN_PROGRESS = false;
bool MatchArea::ENABLE_SPOTLIGHT = false;
bool MatchArea::FORCE_MATCH = false;
int MatchArea::INCORRECT_MATCH_COUNT = 0;
engine::Event<> MatchArea::_OnMatch;

namespace {

// Puts the shared state back to its starting values and drops the listeners of _OnMatch. A new
// static member needs a line here too, or its value outlives the reset.
const bool s_registered = engine::Statics::Register([] {
    MatchArea::MATCHING_IN_PROGRESS = false;
    MatchArea::ENABLE_SPOTLIGHT = false;
    MatchArea::FORCE_MATCH = false;
    MatchArea::INCORRECT_MATCH_COUNT = 0;
    MatchArea::_OnMatch.Clear();
});

constexpr int kCoinsPerMatch = 15;  // the guest manager's coins per match
constexpr float kCoinBurstDelay = 3.0f;
constexpr int kCoinShare = 2;
constexpr float kCoinScale = 1.382f;
constexpr float kCoinCollectDelay = 0.684f;
constexpr float kSpotlightSmoothTime = 0.125f;
constexpr float kSelectionDialRate = 1.182f;
// The pair steps off the stage toward the audience.
const engine::Vector3 kLeaveOffset{0.0f, 0.0f, -0.82f};

// A missing seat and a free seat both give null, so BothSeatsEmpty also holds for a stage with no
// seats set, while GetEmptySeat checks the seat itself as well.
DatingAI* Occupant(const engine::Ref<Seat>& seat) { return seat ? seat->_AI.get() : nullptr; }

}  // namespace

// The two methods are registered because Invoke finds them by name; renaming one means changing
// its string here and at the Invoke call.
ISLE_REGISTER_TYPE(MatchArea, "MatchArea") {
    type.Base<engine::Behaviour>()
        .Field("_matchPointA", &MatchArea::_matchPointA)
        .Field("_matchPointB", &MatchArea::_matchPointB)
        .Field("_selectionHeart", &MatchArea::_selectionHeart)
        .Field("_highlightRing", &MatchArea::_highlightRing)
        .Field("_coinExplosionPreFab", &MatchArea::_coinExplosionPreFab)
        .Field("_coinExplosionPoint", &MatchArea::_coinExplosionPoint)
        .Field("_spotLightFill", &MatchArea::_spotLightFill)
        .Field("_stageBlocker", &MatchArea::_stageBlocker)
        .Field("_camTargetTransform", &MatchArea::_camTargetTransform)
        .Method("DelayedCoinExplode", &MatchArea::DelayedCoinExplode)
        .Method("NaturalMatchedCoupleLeave", &MatchArea::NaturalMatchedCoupleLeave);
}

// [SECTION] Seats ----------------------------------------------------------------------

Seat* MatchArea::GetEmptySeat() const {
    // Point A fills first. A seat whose guest is still walking to it already counts as taken.
    if (_matchPointA && Occupant(_matchPointA) == nullptr) return _matchPointA.get();
    if (_matchPointB && Occupant(_matchPointB) == nullptr) return _matchPointB.get();
    return nullptr;
}

bool MatchArea::BothSeatsEmpty() const { return Occupant(_matchPointA) == nullptr && Occupant(_matchPointB) == nullptr; }

bool MatchArea::BothSeatsOccupied() const {
    return Occupant(_matchPointA) != nullptr && Occupant(_matchPointB) != nullptr;
}

// Stricter than BothSeatsOccupied: both guests must have sat down, not just claimed their seats.
bool MatchArea::BothSeatsSeated() const {
    const DatingAI* a = Occupant(_matchPointA);
    const DatingAI* b = Occupant(_matchPointB);
    return a != nullptr && b != nullptr && a->_seated && b->_seated;
}

// [SECTION] Outcome --------------------------------------------------------------------

float MatchArea::Draw() const {
    // An injected source replaces the shared stream and must itself stay in [0, 1), since its
    // value is not capped here.
    if (_random) return _random();
    // The shared stream includes 1; the rules want [0, 1).
    return std::min(engine::Random::value(), 0.99999994f);
}

// Decides the outcome once per configuration: later calls return false and leave it alone until
// _matchConfigured is cleared. Returns true only when this call made the decision.
bool MatchArea::SetupVenueMatchChance() {
    if (_matchConfigured) return false;
    if (FORCE_MATCH) {
        FORCE_MATCH = false;
        _isMatch = true;
    } else {
        _isMatch = Draw() < _venueMatchFrac;
        // Misses add up even with matches between them. The third one resets the count and forces
        // the next decision to be a match, so draws of 0.7, 0.2, 0.8 and 0.9 against a fraction of
        // 0.5 give miss, match, miss, miss, and then a sure match.
        if (!_isMatch && ++INCORRECT_MATCH_COUNT > 2) {
            INCORRECT_MATCH_COUNT = 0;
            FORCE_MATCH = true;
        }
    }
    // Applied last, so the override beats both the draw and a forced match. The forced flag and
    // the miss count have already moved by then, whatever the override says.
    switch (CheatController::GetMatchOverride()) {
        case CheatController::MATCH_FORCE_TYPE::SUCCESS: _isMatch = true; break;
        case CheatController::MATCH_FORCE_TYPE::FAIL: _isMatch = false; break;
        case CheatController::MATCH_FORCE_TYPE::NONE: break;
    }
    _matchConfigured = true;
    return true;
}

bool MatchArea::_pStageBlocked() const { return _stageBlocker && _stageBlocker->enabled(); }

void MatchArea::SetStageBlocked(bool blocked) {
    if (_stageBlocker) _stageBlocker->enabled(blocked);
}

// [SECTION] Choreography ---------------------------------------------------------------

MatchArea::EAnimationDanceType MatchArea::ChooseFirstStyle(bool isMale, bool isDemon, bool isMatch,
                                                           const RandomSource& random) {
    if (isMale) {
        // A matched man gets his style without using a draw. Otherwise each test below takes a
        // fresh draw, so their order matters to a scripted source.
        if (isMatch) return EAnimationDanceType::QUIRKY;
        if (random() >= CHOICE_FRAC) return EAnimationDanceType::TWERK;
        if (random() >= CHOICE_FRAC) return EAnimationDanceType::QUIRKY;
        return isDemon ? EAnimationDanceType::TWERK : EAnimationDanceType::SILLY_MALE;
    }
    // The draw comes before the isMatch test, so it is used up even on a miss; swapping the two
    // would shift all later draws of a seeded sequence.
    if (random() < CHOICE_FRAC && isMatch) return EAnimationDanceType::COOL;
    if (random() < CHOICE_FRAC) return EAnimationDanceType::QUIRKY;
    return random() < CHOICE_FRAC ? EAnimationDanceType::SILLY_FEMALE : EAnimationDanceType::TWERK;
}

MatchArea::EAnimationDanceType MatchArea::MoveOnStyle(EAnimationDanceType current, bool isMale, bool isMatch,
                                                      const RandomSource& random) {
    // On a miss the current style plays no part and may come up again. A draw of 0.5 gives 1 + 2 =
    // 3, and 0.99 gives 1 + 4 = 5; the cap keeps a draw of 1 inside the enum.
    if (!isMatch) {
        // COOL to TWERK, evenly.
        const int style = 1 + std::min(4, static_cast<int>(random() * 5.0f));
        return static_cast<EAnimationDanceType>(style);
    }
    // A matched pair keeps its style on a high draw, else moves one step along COOL, QUIRKY,
    // TWERK, and from there to the silly dance of the guest's sex.
    if (random() >= CHOICE_FRAC) return current;
    switch (current) {
        case EAnimationDanceType::COOL: return EAnimationDanceType::QUIRKY;
        case EAnimationDanceType::QUIRKY: return EAnimationDanceType::TWERK;
        default: return isMale ? EAnimationDanceType::SILLY_MALE : EAnimationDanceType::SILLY_FEMALE;
    }
}

// A match takes one draw. A miss takes a second one unless the first already chose Fart.
MatchResponseType MatchArea::ChooseResponse(bool isMatch, const RandomSource& random) {
    const float v = random();
    if (isMatch) return v < CHOICE_FRAC ? MatchResponseType::ShyKiss : MatchResponseType::PassionateKiss;
    if (v < CHOICE_FRAC) return MatchResponseType::Fart;
    return random() < CHOICE_FRAC ? MatchResponseType::Vom : MatchResponseType::Begging;
}

// Gives the default animator flags for the left and right person. Any other response clears both
// strings and returns false, which ResponseFlag turns into an empty flag.
bool MatchArea::GetMatchAnimParams(MatchResponseType response, std::string& leftFlag, std::string& rightFlag) {
    switch (response) {
        case MatchResponseType::ShyKiss: leftFlag = "BASHFUL"; rightFlag = "BLOWKISS"; return true;
        case MatchResponseType::PassionateKiss: leftFlag = "HIGHKISS"; rightFlag = "LOWKISS"; return true;
        case MatchResponseType::Vom: leftFlag = "VOM"; rightFlag = "VOM"; return true;
        case MatchResponseType::Fart: leftFlag = "FARTING"; rightFlag = "SHOCKED"; return true;
        case MatchResponseType::Begging: leftFlag = "ANGRY"; rightFlag = "BEG"; return true;
        default: leftFlag.clear(); rightFlag.clear(); return false;
    }
}

std::string MatchArea::ResponseFlag(MatchResponseType response, bool leftPerson, bool isMale, bool isDemon, float v) {
    std::string left;
    std::string right;
    if (!GetMatchAnimParams(response, left, right)) return {};
    switch (response) {
        case MatchResponseType::ShyKiss:
            if (v < 0.25f && leftPerson) return "JOYJUMP";
            if (v >= 0.25f && v < 0.5f) return "JOYJUMP";
            break;
        // Chosen by sex and not by side, so the man gets LOWKISS wherever he stands.
        case MatchResponseType::PassionateKiss: return isMale ? "LOWKISS" : "HIGHKISS";
        case MatchResponseType::Vom:
            if (leftPerson && isDemon) return "DEMONMAGIC";
            break;
        default: break;
    }
    return leftPerson ? left : right;
}

const char* MatchArea::StyleName(EAnimationDanceType style) {
    switch (style) {
        case EAnimationDanceType::DEFAULT: return "DEFAULT";
        case EAnimationDanceType::COOL: return "COOL";
        case EAnimationDanceType::SILLY_MALE: return "SILLY_MALE";
        case EAnimationDanceType::SILLY_FEMALE: return "SILLY_FEMALE";
        case EAnimationDanceType::QUIRKY: return "QUIRKY";
        case EAnimationDanceType::TWERK: return "TWERK";
    }
    return "DEFAULT";
}

// [SECTION] Life -----------------------------------------------------------------------

void MatchArea::Start() {
    _showInterestCountdown = Draw() * (_interestTimeMax - _interestTimeMin) + _interestTimeMin +
                             Draw() * (_interestTimeMax - _interestTimeMin) + _interestTimeMin;
    // Every stage start opens with a love match.
    _venueMatchFrac = 0.5f;
    FORCE_MATCH = true;
}

void MatchArea::Update() {
    const float deltaTime = engine::Time::deltaTime();
    UpdateSeatedMatch(deltaTime);
    UpdateMatchAreaVisual(deltaTime);
}

// Steps the talk while both guests are seated and ends it on the frame that reaches MATCH_TIME.
// The stage blocker follows the seats: on with both seated, off as soon as one is not.
void MatchArea::UpdateSeatedMatch(float deltaTime) {
    if (!BothSeatsSeated()) {
        SetStageBlocked(false);
        return;
    }
    SetStageBlocked(true);
    if (_seatedMatchTalkLength >= MATCH_TIME) return;
    DatingAI* a = Occupant(_matchPointA);
    DatingAI* b = Occupant(_matchPointB);
    // Runs once at the start of a talk, as the raised flag keeps it out on later frames. Raising
    // both flags together lets UpdateMatchAreaVisual light the spotlight in the same frame.
    if (!MATCHING_IN_PROGRESS) {
        MATCHING_IN_PROGRESS = true;
        ENABLE_SPOTLIGHT = true;
        Player::GRABBING_BLOCKED = true;
        a->StopAI();
        b->StopAI();
    }
    // Reaching the length ends the talk: a total landing exactly on it must not stall here.
    _seatedMatchTalkLength += deltaTime;
    if (_seatedMatchTalkLength < MATCH_TIME) return;

    // Zeroed so that the next pair starts a full talk.
    _seatedMatchTalkLength = 0.0f;
    if (_isMatch) {
        // Looked up before the guests are told to leave, because GetMatchAreaPoint goes through
        // the guest's seat. Without a stage there, this one pays.
        MatchArea* stage = a->GetMatchAreaPoint();
        (stage != nullptr ? stage : this)->CoinExplode(kCoinsPerMatch, kCoinBurstDelay);
    }
    // Kept apart from the seats, so NaturalMatchedCoupleLeave can still find the pair after they
    // have left them.
    _naturalMatchedPersonA = a;
    _naturalMatchedPersonB = b;
    a->LeaveSeatOnNaturalMatch(a->transform().position() + kLeaveOffset);
    b->LeaveSeatOnNaturalMatch(b->transform().position() + kLeaveOffset);
    a->DoLoveSequenceWithPartner(*b);
    // Two draws add up to a wait of 3 to 5 seconds, with values near 4 the likeliest.
    Invoke("NaturalMatchedCoupleLeave", 3.0f + Draw() + Draw());
    if (!_OnMatch.IsEmpty()) _OnMatch.Invoke();
}

void MatchArea::UpdateMatchAreaVisual(float deltaTime) {
    // The target is worked out again when matching starts or stops, and on each frame with the
    // spotlight disabled, so clearing ENABLE_SPOTLIGHT fades the light even in the middle of a
    // match. The camera's mode follows matching alone.
    if (MATCHING_IN_PROGRESS != _prevMatchingState || !ENABLE_SPOTLIGHT) {
        if (CameraManager::_instance) CameraManager::SetSpotLightMode(MATCHING_IN_PROGRESS);
        _targetSpotlightFillAmount = MATCHING_IN_PROGRESS && ENABLE_SPOTLIGHT ? 1.0f : 0.0f;
    }
    _prevMatchingState = MATCHING_IN_PROGRESS;
    if (_spotLightFill) {
        // The fill eases toward its target; spotlightFillVel carries the speed between frames, and
        // resetting it would make the motion jerk.
        _spotLightFill->fillAmount(engine::Mathf::SmoothDamp(_spotLightFill->fillAmount(), _targetSpotlightFillAmount,
                                                             spotlightFillVel, kSpotlightSmoothTime,
                                                             engine::Mathf::Infinity, deltaTime));
    }
    if (_selectedCountDown > 0.0f && !_selectedCouple) {
        // The heart fills as the countdown falls: 0.25 left shows it three quarters full. At a
        // rate of 1.182, a countdown of 1 lasts about 0.85 s.
        if (_selectionHeart) _selectionHeart->SetFill(1.0f - _selectedCountDown);
        _selectedCountDown -= deltaTime * kSelectionDialRate;
        if (_selectedCountDown < 0.0f) {
            if (_selectionHeart) _selectionHeart->Hide();
            _selectedCouple = true;
        }
    }
}

// [SECTION] Rewards and exit -----------------------------------------------------------

void MatchArea::CoinExplode(double coins, float delay) {
    engine::Log::Info("CoinExplode:" + engine::Format::ToString(coins));
    // One amount is held per stage, so a second call before the burst replaces the coins of the
    // first.
    _coinsToExplode = coins;
    Invoke("DelayedCoinExplode", delay);
}

void MatchArea::DelayedCoinExplode() {
    if (!_coinExplosionPreFab) {
        engine::Log::Error("MatchArea: no coin burst template on " + sceneObject().name(), this);
        return;
    }
    // The burst appears at the stage's own position when no burst point is set.
    const engine::Vector3 point =
        _coinExplosionPoint ? _coinExplosionPoint->transform().position() : transform().position();
    engine::SceneObject* burst = engine::Instantiate(*_coinExplosionPreFab, point, engine::Quaternion::identity());
    auto* explosion = burst != nullptr ? burst->GetComponent<CoinExplosion>() : nullptr;
    if (explosion == nullptr) {
        engine::Log::Error("MatchArea: the coin burst template has no CoinExplosion", this);
        return;
    }
    explosion->Burst(_coinsToExplode, kCoinShare, kCoinScale, true, kCoinCollectDelay);
}

void MatchArea::NaturalMatchedCoupleLeave() {
    // Each guest is checked on its own, since one may be gone by the time the delay has passed.
    if (DatingAI* a = _naturalMatchedPersonA.get()) a->LeaveDatingArea();
    if (DatingAI* b = _naturalMatchedPersonB.get()) b->LeaveDatingArea();
}

void MatchArea::SetHighlighted(bool visible) {
    if (_highlightRing) {
        if (visible) {
            _highlightRing->FadeIn();
        } else {
            _highlightRing->FadeOut();
        }
    }
    _focused = visible;
}

// [SECTION] Interests ------------------------------------------------------------------

bool MatchArea::SeatedCoupleMatched() const {
    // Compares interests only; the drawn outcome in _isMatch is separate and is what decides the
    // coins.
    return BothSeatsSeated() && Occupant(_matchPointA)->_interest == Occupant(_matchPointB)->_interest;
}

// Point A wins when both occupants share the interest. The occupant need not have sat down yet.
DatingAI* MatchArea::GetCompatiblePartner(const DatingAI& potentialMatch) const {
    for (const engine::Ref<Seat>* seat : {&_matchPointA, &_matchPointB}) {
        DatingAI* occupant = Occupant(*seat);
        if (occupant != nullptr && occupant->_interest == potentialMatch._interest) return occupant;
    }
    return nullptr;
}

// A guest's interest display does nothing on the stage, so there is nothing to show.
void MatchArea::ShowInterests() {}

// Picks the occupant whose direction from the stage's centre lies closest to the way the player
// faces, or null without a player or a fitting guest.
DatingAI* MatchArea::GetTargetSeatedPartner() const {
    engine::Transform* player = Player::GetTransform();
    if (player == nullptr) return nullptr;
    DatingAI* best = nullptr;
    float bestDot = 2.0f;
    const auto score = [&](DatingAI* guest, const char* label) {
        if (guest == nullptr) return;
        const engine::Vector3 toGuest = (guest->transform().position() - transform().position()).normalized();
        // Runs from 0, straight along the player's facing, through 1 at a right angle to 2 for the
        // opposite way, so the lowest score wins.
        const float d = 1.0f - engine::Vector3::Dot(player->forward(), toGuest);
        engine::Log::Info(std::string(label) + engine::Format::ToString(d));
        // The strict comparison keeps A on a tie, as A is scored first.
        if (d < bestDot) {
            bestDot = d;
            best = guest;
        }
    };
    score(Occupant(_matchPointA), "GetTargetSeatedPartner A :");
    score(Occupant(_matchPointB), "GetTargetSeatedPartner B :");
    return best;
}
