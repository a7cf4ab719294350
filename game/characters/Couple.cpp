#include "game/characters/Couple.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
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

DatingAI* OccupantOf(const engine::Ref<Seat>& seat) { return seat ? seat->_AI.get() : nullptr; }

// Every couple point that exists, in no particular order. Guests look for seats about once a
// frame in a full club, and walking the whole scene for the few couple points each time cost
// more than the rest of the club together. Never destroyed: components freed during static
// destruction at exit still leave it.
std::vector<Couple*>& AllCouples() {
    static std::vector<Couple*>& couples = *new std::vector<Couple*>;
    return couples;
}

// Where a couple point comes in a walk of the loaded scenes: its scene's place (loaded scenes
// in load order, then the kept-objects scene) and the sibling index of each object from the
// root down; ties (one object) go by the order of the object's components.
struct WalkPlace {
    Couple* couple = nullptr;
    std::vector<int> path;
};

int SceneIndexInWalk(const engine::Scene* scene) {
    const auto& loaded = engine::SceneRegistry::loaded();
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i].get() == scene) return static_cast<int>(i);
    }
    return scene != nullptr && scene == engine::SceneRegistry::keptScene() ? static_cast<int>(loaded.size()) : -1;
}

// False when the walk would not reach the couple point: not in a walked scene, inactive (unless
// counted), or it or an object above it destroyed or about to be.
bool PlaceInWalk(Couple& couple, bool includeInactive, std::vector<int>& path) {
    path.clear();
    if (!couple.IsAlive() || couple.IsDestroyPending()) return false;
    const engine::SceneObject& object = couple.sceneObject();
    if (!includeInactive && !object.activeInHierarchy()) return false;
    const engine::SceneObject* root = &object;
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (!o->IsAlive() || o->IsDestroyPending()) return false;
        root = o;
    }
    const int scene = SceneIndexInWalk(root->scene());
    if (scene < 0) return false;
    for (const engine::SceneObject* o = &object; o != nullptr; o = o->parent()) path.push_back(o->siblingIndex());
    path.push_back(scene);
    std::reverse(path.begin(), path.end());
    return true;
}

// Two couple points on one object come in the order of the object's components.
int ComponentIndex(const Couple& couple) {
    const std::vector<engine::Component*> components = couple.sceneObject().components();
    const auto it = std::find(components.begin(), components.end(), &couple);
    return static_cast<int>(it - components.begin());
}

bool WalkedBefore(const WalkPlace& a, const WalkPlace& b) {
    // A strict prefix is an object above the other, which the walk reaches first.
    if (a.path != b.path) return a.path < b.path;
    return ComponentIndex(*a.couple) < ComponentIndex(*b.couple);
}
}  // namespace

// [SECTION] Registry -------------------------------------------------------------------

Couple::Couple() { AllCouples().push_back(this); }

Couple::~Couple() { std::erase(AllCouples(), this); }

std::vector<Couple*> Couple::FindAll(bool includeInactive) {
    static std::vector<WalkPlace> places;  // kept between calls for its buffers
    std::size_t count = 0;
    for (Couple* couple : AllCouples()) {
        if (places.size() <= count) places.emplace_back();
        WalkPlace& place = places[count];
        if (!PlaceInWalk(*couple, includeInactive, place.path)) continue;
        place.couple = couple;
        ++count;
    }
    // Couple points join in the order they are made, which is nearly always the walk's order.
    std::stable_sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(count), WalkedBefore);
    std::vector<Couple*> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) result.push_back(places[i].couple);
    return result;
}

// [SECTION] Seats ----------------------------------------------------------------------

Seat* Couple::GetEmptySeat() const {
    if (_seatA && OccupantOf(_seatA) == nullptr) return _seatA.get();
    if (_seatB && OccupantOf(_seatB) == nullptr) return _seatB.get();
    return nullptr;
}

bool Couple::BothSeatsEmpty() const { return OccupantOf(_seatA) == nullptr && OccupantOf(_seatB) == nullptr; }

bool Couple::BothSeatsOccupied() const { return OccupantOf(_seatA) != nullptr && OccupantOf(_seatB) != nullptr; }

bool Couple::BothSeatsSeated() const {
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
    auto score = [&](const DatingAI& guest) {
        return 1.0f - engine::Vector3::Dot(facing, (guest.transform().position() - centre).normalized());
    };
    DatingAI* best = nullptr;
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
        Invoke("ShowHeartDialFill", 0.125f);
    } else {
        HideBar();
    }
}

void Couple::HideBar() {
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

void Couple::NaturalMatchedCoupleLeave() {
    if (DatingAI* a = _naturalMatchedPersonA.get()) a->LeaveDatingArea();
    if (DatingAI* b = _naturalMatchedPersonB.get()) b->LeaveDatingArea();
}

// [SECTION] Frame -----------------------------------------------------------------------

void Couple::Start() {
    _showInterestCountdown = engine::Random::Range(_interestTimeMin, _interestTimeMax) +
                             engine::Random::Range(_interestTimeMin, _interestTimeMax);
}

void Couple::Update() {
    const float dt = engine::Time::deltaTime();
    UpdateTalkCycle(dt);
    if (!BothSeatsEmpty()) _lastPersonLeaveTime += dt;
    UpdateSelectionDial(dt);
    UpdateGetUpCheck(dt);
}

void Couple::UpdateTalkCycle(float deltaTime) {
    // A cycle ends on the first frame whose total reaches its length: waiting for the total to
    // pass 3 would stall for good on a total that lands on 3 exactly.
    _seatedMatchTalkLength += deltaTime;
    if (_seatedMatchTalkLength < NATURAL_MATCH_TIME) return;
    _seatedMatchTalkLength = 0.0f;
    _naturalMatchedPersonA = OccupantOf(_seatA);
    _naturalMatchedPersonB = OccupantOf(_seatB);
    DatingAI* a = _naturalMatchedPersonA.get();
    DatingAI* b = _naturalMatchedPersonB.get();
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
    if (_selectionHeart) _selectionHeart->SetFill(1.0f - _selectedCountDown);
    _selectedCountDown -= SELECTION_RATE * deltaTime;
    if (_selectedCountDown < 0.0f) {
        if (_selectionHeart) _selectionHeart->Hide();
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
    const bool canGetUp = !MatchArea::MATCHING_IN_PROGRESS && !Player::IsHoldingNPC() &&
                          engine::Random::value() < 0.5f && _lastPersonLeaveTime > INCOMPATIBLE_LEAVE_SEAT_TIME;
    if (!canGetUp) {
        ShowInterests();
        return;
    }
    const bool matched = SeatedCoupleMatched();
    const engine::Ref<Seat>& seat = engine::Random::value() < 0.5f ? _seatA : _seatB;
    DatingAI* guest = OccupantOf(seat);
    if (guest != nullptr && guest->_seated && guest->_grabAttemptFrac <= 0.0f &&
        guest->_areaType == DatingAI::AreaType::DanceFloor) {
        guest->LeaveSeat(guest->transform().position() + engine::Vector3::forward() * kGetUpHopForward, true);
        _lastPersonLeaveTime = 0.0f;
    }
    if (matched) ShowInterests();
}
