/*
 * Runs the timers of a two-seat couple point and answers who sits there. Occupancy is read from
 * the seats' _AI at each question, so nothing here needs updating when a guest comes or goes.
 * Update advances the talk cycle, the time the point has been occupied, the selection dial and the
 * get-up check, in that order. The dial starts through a delayed call from SetHighlighted, and the
 * get-up check may send one guest off its seat.
 */
#include "game/characters/Couple.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "presentation/FadeMaterial.h"
#include "presentation/HeartDialFill.h"

ISLE_REGISTER_TYPE(Couple, "Couple") {
    type.Base<engine::Behaviour>()
        .Field("_seatA", &Couple::_seatA)
        .Field("_seatB", &Couple::_seatB)
        .Field("_selectionHeart", &Couple::_selectionHeart)
        .Field("_highlightRing", &Couple::_highlightRing)
        .Field("_coinExplosionPreFab", &Couple::_coinExplosionPreFab)
        .Field("_coinExplosionPoint", &Couple::_coinExplosionPoint)
        .Method("ShowHeartDialFill", &Couple::ShowHeartDialFill)
        .Method("NaturalMatchedCoupleLeave", &Couple::NaturalMatchedCoupleLeave);
}

namespace {
// Seconds after a get-up before the guest looks for a new seat, and how far forward it hops.
constexpr float kGetUpFindSeatDelay = 2.0f;
constexpr float kGetUpHopForward = 2.82f;

// An unset seat and a free one both give null, so the queries count a missing seat as empty.
// GetEmptySeat tests the seat reference as well, so it does not offer a seat that is not there.
DatingAI* OccupantOf(const engine::Ref<Seat>& seat) { return seat ? seat->_AI.get() : nullptr; }
}  // namespace

// [SECTION] Finding ---------------------------------------------------------------------

std::vector<Couple*> Couple::FindAll(bool includeInactive) { return engine::FindObjectsOfType<Couple>(includeInactive); }

// [SECTION] Seats ----------------------------------------------------------------------

Seat* Couple::GetEmptySeat() const {
    if (_seatA && OccupantOf(_seatA) == nullptr) return _seatA.get();
    if (_seatB && OccupantOf(_seatB) == nullptr) return _seatB.get();
    return nullptr;
}

bool Couple::BothSeatsEmpty() const { return OccupantOf(_seatA) == nullptr && OccupantOf(_seatB) == nullptr; }

bool Couple::BothSeatsOccupied() const { return OccupantOf(_seatA) != nullptr && OccupantOf(_seatB) != nullptr; }

bool Couple::BothSeatsSeated() const {
    // The occupancy test comes first because it guards the two dereferences after it.
    return BothSeatsOccupied() && OccupantOf(_seatA)->_seated && OccupantOf(_seatB)->_seated;
}

bool Couple::SeatedCoupleMatched() const {
    return BothSeatsSeated() && OccupantOf(_seatA)->_interest == OccupantOf(_seatB)->_interest;
}

DatingAI* Couple::GetCompatiblePartner(const DatingAI& potentialMatch) const {
    DatingAI* a = OccupantOf(_seatA);
    if (a != nullptr && a->_interest == potentialMatch._interest) return a;
    DatingAI* b = OccupantOf(_seatB);
    if (b != nullptr && b->_interest == potentialMatch._interest) return b;
    return nullptr;
}

DatingAI* Couple::GetTargetSeatedPartner() const {
    engine::Transform* player = Player::GetTransform();
    if (player == nullptr) return nullptr;
    const engine::Vector3 facing = player->forward();
    const engine::Vector3 centre = transform().position();
    // The score is 0 for a guest straight along the character's facing, 1 for one at the side and
    // 2 for one directly opposite. Directions run from the couple point's centre, not from the
    // character, so two guests facing each other across it score about 0 and 2 when the character
    // looks along their line.
    auto score = [&](const DatingAI& guest) {
        return 1.0f - engine::Vector3::Dot(facing, (guest.transform().position() - centre).normalized());
    };
    DatingAI* best = nullptr;
    // Scores must be below 2 to count, so a guest exactly opposite the facing is not picked. On
    // equal scores A wins.
    float bestScore = 2.0f;
    if (DatingAI* a = OccupantOf(_seatA)) {
        const float d = score(*a);
        engine::Log::Info("GetTargetSeatedPartner A :" + engine::Format::ToString(d));
        if (d < bestScore) best = a, bestScore = d;
    }
    if (DatingAI* b = OccupantOf(_seatB)) {
        const float d = score(*b);
        engine::Log::Info("GetTargetSeatedPartner B :" + engine::Format::ToString(d));
        if (d < bestScore) best = b;
    }
    return best;
}

// [SECTION] Highlight and selection dial -------------------------------------------------

void Couple::SetHighlighted(bool visible) {
    _focused = visible;
    if (visible) {
        // The delay lets a character pass by without the dial flashing up, as losing the highlight
        // cancels the call. Invoke and CancelInvoke go by this string, so both must use the same
        // name.
        Invoke("ShowHeartDialFill", 0.125f);
    } else {
        HideBar();
    }
}

void Couple::HideBar() {
    // Without the cancel, a call still pending would show the dial after the highlight is gone.
    CancelInvoke("ShowHeartDialFill");
    if (_selectionHeart) _selectionHeart->Hide();
    _selectedCouple = false;
    _selectedCountDown = 0.0f;
}

void Couple::ShowHeartDialFill() {
    if (_selectedCountDown > 0.0f || _selectedCouple) return;
    if (_selectionHeart) _selectionHeart->Show();
    _selectedCountDown = 1.0f;
}

// [SECTION] Older matching flow ---------------------------------------------------------

void Couple::CoinExplode(double COINS) {
    engine::Log::Info("CoinExplode:" + engine::Format::ToString(COINS));
    if (!_coinExplosionPreFab || !_coinExplosionPoint) return;
    engine::Instantiate(*_coinExplosionPreFab, _coinExplosionPoint->transform().position(),
                        engine::Quaternion::identity());
}

// Works on the pair noted at the end of the last talk cycle, which may differ from the guests
// seated now. Either may be null.
void Couple::NaturalMatchedCoupleLeave() {
    if (DatingAI* a = _naturalMatchedPersonA.get()) a->LeaveDatingArea();
    if (DatingAI* b = _naturalMatchedPersonB.get()) b->LeaveDatingArea();
}

// [SECTION] Frame -----------------------------------------------------------------------

void Couple::Start() {
    // Two draws are added for the first check, so it comes after 5.5 to 8 s; later ones follow at
    // 2.75 to 4 s.
    _showInterestCountdown = engine::Random::Range(_interestTimeMin, _interestTimeMax) +
                             engine::Random::Range(_interestTimeMin, _interestTimeMax);
}

void Couple::Update() {
    const float dt = engine::Time::deltaTime();
    UpdateTalkCycle(dt);
    // Counts only while someone occupies a seat. An empty point pauses the time and does not reset
    // it.
    if (!BothSeatsEmpty()) _lastPersonLeaveTime += dt;
    UpdateSelectionDial(dt);
    UpdateGetUpCheck(dt);
}

void Couple::UpdateTalkCycle(float deltaTime) {
    // A cycle ends on the first frame whose total reaches its length: waiting for the total to
    // pass 3 would stall for good on a total that lands on 3 exactly.
    _seatedMatchTalkLength += deltaTime;
    if (_seatedMatchTalkLength < NATURAL_MATCH_TIME) return;
    // Starts again from 0 and drops the surplus, so a cycle runs up to a frame longer than its
    // length.
    _seatedMatchTalkLength = 0.0f;
    _naturalMatchedPersonA = OccupantOf(_seatA);
    _naturalMatchedPersonB = OccupantOf(_seatB);
    DatingAI* a = _naturalMatchedPersonA.get();
    DatingAI* b = _naturalMatchedPersonB.get();
    // Both occupants are known to be non-null inside this branch. Otherwise a guest left alone, or
    // one whose partner has not reached the seat yet, stops talking.
    if (BothSeatsSeated()) {
        a->Talk();
        b->Talk();
        return;
    }
    if (a != nullptr) a->StopTalking();
    if (b != nullptr) b->StopTalking();
}

void Couple::UpdateSelectionDial(float deltaTime) {
    if (_selectedCountDown <= 0.0f || _selectedCouple) return;
    // The countdown runs from 1 to 0 and the fill from 0 to 1. At 1.182 a second the dial takes
    // about 0.85 s.
    if (_selectionHeart) _selectionHeart->SetFill(1.0f - _selectedCountDown);
    _selectedCountDown -= SELECTION_RATE * deltaTime;
    if (_selectedCountDown < 0.0f) {
        if (_selectionHeart) _selectionHeart->Hide();
        // Stays set until HideBar clears it, which keeps the finished dial from starting again.
        _selectedCouple = true;
    }
}

void Couple::UpdateGetUpCheck(float deltaTime) {
    if (_showInterestCountdown <= 0.0f) return;
    _showInterestCountdown -= deltaTime;
    if (_showInterestCountdown >= 0.0f) return;
    GetUpCheck();
    _showInterestCountdown = engine::Random::Range(_interestTimeMin, _interestTimeMax);
}

void Couple::GetUpCheck() {
    // The draw lets half of the otherwise allowed checks through, and a second draw below picks
    // the seat. With a single guest at the point, a check therefore gets that guest up one time in
    // four at best.
    const bool canGetUp = !MatchArea::MATCHING_IN_PROGRESS && !Player::IsHoldingNPC() &&
                          engine::Random::value() < 0.5f && _lastPersonLeaveTime > INCOMPATIBLE_LEAVE_SEAT_TIME;
    if (!canGetUp) {
        ShowInterests();
        return;
    }
    // Taken before anyone is sent off, because the last line needs to know whether the pair
    // matched before the seat was given up.
    const bool matched = SeatedCoupleMatched();
    const engine::Ref<Seat>& seat = engine::Random::value() < 0.5f ? _seatA : _seatB;
    DatingAI* guest = OccupantOf(seat);
    // The chosen seat may be empty. Its guest stays put while still on the way to the seat, during
    // a grab attempt, or outside the dance floor.
    if (guest != nullptr && guest->_seated && guest->_grabAttemptFrac <= 0.0f &&
        guest->_areaType == DatingAI::AreaType::DanceFloor) {
        // The hop goes along the world's forward axis, whichever way the guest faces.
        guest->LeaveSeat(guest->transform().position() + engine::Vector3::forward() * kGetUpHopForward, true);
        // Reset only when a guest really gets up. If the chosen seat had nobody to send, the time
        // stands and the next check can try again.
        _lastPersonLeaveTime = 0.0f;
    }
    if (matched) ShowInterests();
}
