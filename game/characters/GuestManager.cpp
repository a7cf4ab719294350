/*
 * Fills the club from a pool of guests that is built once and then reused. LateUpdate builds the
 * pool and starts a countdown; Update runs it down, and each time it ends one inactive guest may
 * be placed and sent in. Whether that happens depends on the guests now active, the number of
 * couple points and the time since the last arrival. A guest becomes free again by going inactive.
 * The static methods work through one registered manager, which is also where seats are chosen and
 * the result screen is cleared up.
 */
#include "game/characters/GuestManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/characters/CameraManager.h"
#include "game/characters/Couple.h"
#include "game/characters/DatingAI.h"
#include "game/characters/MatchArea.h"
#include "game/characters/Player.h"
#include "game/characters/Seat.h"
#include "game/world/CoinExplosion.h"
#include "game/world/HelicopterManager.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/Tutorial.h"

double GuestManager::COINS_PER_MATCH = 15.0;
engine::Ref<GuestManager> GuestManager::_instance;
bool GuestManager::GUESTS_ADDED = false;
bool GuestManager::ALL_SEATS_EMPTY = false;
int GuestManager::MAX_GUESTS = 0;
bool GuestManager::WIN_SEQUENCE_FINISHED = false;

namespace {
// Repeats the initial values above so that they can be restored. A new static needs its value in
// both places.
const bool s_registered = engine::Statics::Register([] {
    GuestManager::COINS_PER_MATCH = 15.0;
    GuestManager::_instance = nullptr;
    GuestManager::GUESTS_ADDED = false;
    GuestManager::ALL_SEATS_EMPTY = false;
    GuestManager::MAX_GUESTS = 0;
    GuestManager::WIN_SEQUENCE_FINISHED = false;
});

// The first tick comes one frame (at 30 fps) after the pool is built.
constexpr float kFirstTickDelay = 1.0f / 30.0f;
// Spawns start this far to the right of the manager and come one unit nearer each time.
constexpr int kSpawnLineLength = 16;
// Models are authored at a quarter of their size in the club.
constexpr float kModelScale = 4.0f;
// Chance that a guest looks first for a seat beside a partner.
constexpr float kPartnerSeatChance = 0.333f;

// Null before a manager has started and after it is destroyed, so callers test it.
GuestManager* Manager() { return GuestManager::_instance.get(); }
}  // namespace

ISLE_REGISTER_TYPE(GuestManager, "GuestManager") {
    type.Base<engine::Behaviour>()
        .Field("_genericBaseGuest", &GuestManager::_genericBaseGuest)
        .Field("_coinExplosionPrefab", &GuestManager::_coinExplosionPrefab)
        .Field("_clubExitObj", &GuestManager::_clubExitObj);
}

// [SECTION] Pacing rules ----------------------------------------------------------------------

float GuestManager::SpawnTickGap(float lifetime, int k) {
    // Arrivals are quicker early on. At a lifetime of 8 s, 8 / 16 = 0.5 is raised to 0.618, so k =
    // 3 gives about 1.85 s; from 16 s on the same k gives 3 s.
    return engine::Mathf::Clamp(lifetime / 16.0f, 0.618f, 1.0f) * static_cast<float>(k);
}

bool GuestManager::SpawnAllowed(int active, int couplePoints, float sinceLastSpawn, float* fillOut) {
    const int total = active + couplePoints;
    // Fill is the active guests' share of guests plus couple points: 2 guests and 2 points give
    // 0.5. The test on total avoids dividing by zero in an empty club.
    const float fill = total > 0 ? 1.0f - static_cast<float>(couplePoints) / static_cast<float>(total) : 0.0f;
    if (fillOut != nullptr) *fillOut = fill;
    // With no couple points this is always false, so nobody is sent in before they are counted.
    const bool room = static_cast<float>(couplePoints) * GUESTS_PER_COUPLE_POINT > static_cast<float>(active);
    // The wait grows with the square of the fill. At 0.5 it is a quarter of
    // SPAWN_FILL_RATE_SECONDS, and with no active guests it is zero.
    return room && sinceLastSpawn > fill * (fill * SPAWN_FILL_RATE_SECONDS);
}

// [SECTION] Static access ---------------------------------------------------------------------

DatingAI* GuestManager::GetGuest(int index, bool init) {
    GuestManager* manager = Manager();
    if (manager == nullptr || index < 0 || index >= static_cast<int>(manager->_guests.size())) {
        engine::Log::Info("GetGuest index out of range for _guests");
        return nullptr;
    }
    DatingAI* guest = manager->_guests[static_cast<std::size_t>(index)].get();
    // Runs Init again with the guest's own model, sex and demon state, so its identity stays the
    // same.
    if (guest != nullptr && init) guest->Init(guest->_pModel(), guest->_pIsMale(), guest->_pIsDemon());
    return guest;
}

engine::SceneObject* GuestManager::GetExit() {
    GuestManager* manager = Manager();
    return manager != nullptr ? manager->_clubExitObj.get() : nullptr;
}

engine::Transform* GuestManager::GetTransform() {
    GuestManager* manager = Manager();
    return manager != nullptr ? &manager->transform() : nullptr;
}

void GuestManager::GuestLeave() {
    if (GuestManager* manager = Manager()) ++manager->_guestLeaveCount;
}

void GuestManager::RefreshCouplePointCount() {
    GuestManager* manager = Manager();
    if (manager == nullptr) return;
    // The count is stored and not kept up to date by itself, so spawning uses the old number until
    // this is called again.
    manager->_couplePointCount = static_cast<int>(Couple::FindAll().size());
    engine::Log::Info("RefreshCouplePointCount:" + engine::Format::ToString(manager->_couplePointCount));
}

Seat* GuestManager::FindEmptySeatForNPC(DatingAI* npc) {
    GuestManager* manager = Manager();
    return manager != nullptr ? manager->ChooseSeat(npc) : nullptr;
}

// Tries choices from best to worst: during the tutorial the nearest free seat, later sometimes one
// beside a suitable partner, then an entirely free pair, then any free seat. Null means the club
// is full.
Seat* GuestManager::ChooseSeat(DatingAI* npc) const {
    const std::vector<Couple*> couples = Couple::FindAll();
    if (!Tutorial::COMPLETE) {
        // During the tutorial every guest takes the free seat nearest the manager (first of equals).
        Seat* nearest = nullptr;
        float nearestDistance = std::numeric_limits<float>::infinity();
        const engine::Vector3 origin = transform().position();
        for (Couple* couple : couples) {
            Seat* seat = couple->GetEmptySeat();
            if (seat == nullptr) continue;
            const float distance = engine::Vector3::Distance(origin, seat->transform().position());
            if (distance < nearestDistance) nearest = seat, nearestDistance = distance;
        }
        return nearest;
    }
    // A null npc skips both the draw and the partner search. When no suitable partner is found,
    // the loops below still look for a seat.
    if (npc != nullptr && engine::Random::value() < kPartnerSeatChance) {
        for (Couple* couple : couples) {
            Seat* seat = couple->GetEmptySeat();
            if (seat != nullptr && couple->GetCompatiblePartner(*npc) != nullptr) return seat;
        }
    }
    // Free pairs come before single seats, which spreads guests over the couple points.
    for (Couple* couple : couples) {
        if (couple->BothSeatsEmpty()) return couple->GetEmptySeat();
    }
    for (Couple* couple : couples) {
        if (Seat* seat = couple->GetEmptySeat()) return seat;
    }
    return nullptr;
}

// [SECTION] Result-screen copy ------------------------------------------------------------------

void GuestManager::StartMatch() {
    if (GuestManager* manager = Manager()) {
        for (const engine::Ref<DatingAI>& guest : manager->_guests) {
            if (guest) guest->FindASeat();
        }
    }
    CameraManager::ResetZoomToDefault(false);
}

void GuestManager::EndMatch() {
    Player::AnimWave();
    WIN_SEQUENCE_FINISHED = true;
    if (GuestManager* manager = Manager()) {
        for (const engine::Ref<DatingAI>& guest : manager->_guests) {
            if (guest) guest->HideInterest();
        }
    }
    HelicopterManager::SetupCamViewHelicopter();
    CameraManager::ResetZoomToDefault(false);
    GuestManager* manager = Manager();
    // Stopping ends the emission, and the object is kept for 5 more seconds so that particles
    // already in the air can finish.
    if (manager != nullptr && manager->_confettiFX && manager->_confettiFX->isPlaying()) {
        manager->_confettiFX->Stop();
        engine::Destroy(&manager->_confettiFX->sceneObject(), 5.0f);
    }
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) {
        for (const char* name : {"ContinueWinButton", "ContinueDrawButton", "ContinueLoseButton"}) {
            // The old listeners are removed so a press on a result button no longer triggers them.
            // A missing button is skipped.
            if (engine::Button* button = groups->GetButton(name).second) button->onClick().RemoveAllListeners();
        }
        for (const char* name : {"PVPWin", "PVPLose", "PVPDraw"}) (void)groups->HideElement(name);
    }
}

void GuestManager::CoinExplode(double gold) {
    engine::Log::Info("WIN CoinExplode " + engine::Format::ToString(gold));
    GuestManager* manager = Manager();
    engine::Transform* player = Player::GetTransform();
    // Without a manager, a prefab or a player there is no burst; the gold amount is only logged.
    if (manager == nullptr || !manager->_coinExplosionPrefab || player == nullptr) return;
    engine::SceneObject* burst = engine::Instantiate(*manager->_coinExplosionPrefab, player->position(), engine::Quaternion::identity());
    if (CoinExplosion* coins = burst != nullptr ? burst->GetComponent<CoinExplosion>() : nullptr) coins->Burst(gold, 10, 1.0f, true, 0.0f);
}

// [SECTION] Pool --------------------------------------------------------------------------------

void GuestManager::AddGuests() {
    if (GUESTS_ADDED) return;
    // Set before the work starts. LateUpdate calls this each frame, so a failed build is not tried
    // again and again.
    GUESTS_ADDED = true;
    _guests.clear();
    const std::vector<engine::Template*> males = engine::Resources::LoadAllTemplates(MALE_FOLDER);
    const std::vector<engine::Template*> females = engine::Resources::LoadAllTemplates(FEMALE_FOLDER);
    // A sex without models is left out of the pool rather than dividing by zero.
    if (males.empty()) engine::Log::Error("GuestManager: no guest templates in \"Guests/Male\"; male guests skipped");
    if (females.empty()) {
        engine::Log::Error("GuestManager: no guest templates in \"Guests/Female\"; female guests skipped");
    }
    // Two guests for each couple point: 3 points give 6 places, taken in turn by male and female
    // guests.
    MAX_GUESTS = 2 * static_cast<int>(Couple::FindAll(true).size());
    if (!_genericBaseGuest) {
        engine::Log::Error("GuestManager: _genericBaseGuest is not set; the club stays empty", this);
        MAX_GUESTS = 0;
    }
    for (int i = 0; i < MAX_GUESTS; ++i) {
        const bool male = i % 2 == 0;
        const std::vector<engine::Template*>& models = male ? males : females;
        // Skips this sex's places, so the pool is smaller than MAX_GUESTS when one folder is
        // empty.
        if (models.empty()) continue;
        engine::SceneObject* body = engine::Instantiate(*_genericBaseGuest);
        if (body == nullptr) continue;
        DatingAI* guest = body->GetComponent<DatingAI>();
        if (guest == nullptr) {
            engine::Log::Error("GuestManager: the guest template has no DatingAI", this);
            engine::Destroy(body);
            // Each pass uses the same body template, so the rest would fail in the same way.
            break;
        }
        const std::size_t n = _guests.size();
        engine::SceneObject* model = engine::Instantiate(*models[n % models.size()], &body->transform());
        if (model != nullptr) {
            engine::Transform& t = model->transform();
            t.localPosition(engine::Vector3{});
            t.localRotation(engine::Quaternion::identity());
            t.localScale(t.localScale() * kModelScale);
        }
        // Only a male model with the demon tag makes a demon; the tag on a female model has no
        // effect.
        const bool demon = male && model != nullptr && model->CompareTag(DEMON_TAG);
        guest->Init(model, male, demon);
        _guests.emplace_back(guest);
    }
    // Starts the spawning, since SpawnTick does nothing while the countdown is at zero.
    _nextGuestCountdown = kFirstTickDelay;
}

// Searches in a circle from the guest after the last one handed out, so guests take turns. With 3
// guests and index 2 the search starts at 0. It looks at each guest once and gives null if none is
// free; an empty pool skips the loop and its modulo.
DatingAI* GuestManager::NextFreeGuest() {
    const int size = static_cast<int>(_guests.size());
    for (int step = 0; step < size; ++step) {
        _guestNextIndex = (_guestNextIndex + 1) % size;
        DatingAI* guest = _guests[static_cast<std::size_t>(_guestNextIndex)].get();
        if (guest != nullptr && !guest->sceneObject().activeSelf()) return guest;
    }
    return nullptr;
}

// [SECTION] Spawning ----------------------------------------------------------------------------

void GuestManager::SpawnTick(float deltaTime) {
    if (_nextGuestCountdown <= 0.0f) return;
    _nextGuestCountdown -= deltaTime;
    // A countdown landing on 0 exactly counts as run out; otherwise spawning would stop for good.
    if (_nextGuestCountdown > 0.0f) return;
    TrySpawn();
    // Set again whether or not a guest came in, so a refused try waits for the next gap. The + 1
    // lets SPAWN_IN_TIME_MAX itself be drawn, as the whole-number Range leaves out its upper end.
    _nextGuestCountdown = SpawnTickGap(_lifetime, engine::Random::Range(SPAWN_IN_TIME_MIN, SPAWN_IN_TIME_MAX + 1));
}

void GuestManager::TrySpawn() {
    if (MatchArea::MATCHING_IN_PROGRESS) return;
    const int c = _couplePointCount;
    float fill = 0.0f;
    if (!SpawnAllowed(ActiveGuestCount(), c, _timeSinceLastSpawn, &fill)) return;
    DatingAI* guest = NextFreeGuest();
    if (guest == nullptr) return;
    // The first guest starts 16 units out, the eleventh 6 units, and from the seventeenth on they
    // start at the manager itself.
    const float offset = static_cast<float>(std::max(0, kSpawnLineLength - _guestSpawnedCount));
    guest->SetPosition(transform().position() + engine::Vector3::right() * offset);
    // Keeps the world position just set while making the guest a child of the manager.
    guest->transform().SetParent(&transform(), true);
    guest->StartDating();
    // Reset only after a real arrival, so refused tries do not lengthen the wait that SpawnAllowed
    // asks for.
    _timeSinceLastSpawn = 0.0f;
    ++_guestSpawnedCount;
    engine::Log::Info("_guestSpawnedCount:" + engine::Format::ToString(_guestSpawnedCount) +
                      " : _couplePointCount:" + engine::Format::ToString(c) +
                      " capacticyFrac:" + engine::Format::ToString(fill));
}

// [SECTION] Frame -------------------------------------------------------------------------------

void GuestManager::Start() {
    // The first manager to start becomes the shared one, and a later one does not replace it.
    if (!_instance) _instance = this;
    ALL_SEATS_EMPTY = true;
    // The level controller also asks for this when it starts; whichever starts first, the count holds.
    if (_instance.get() == this) RefreshCouplePointCount();
}

void GuestManager::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs before the two clocks move on, so pacing uses the times as they stood at the end of the
    // last frame.
    SpawnTick(dt);
    _lifetime += dt;
    _timeSinceLastSpawn += dt;
}

// Called after the frame's Update, so the countdown set with the new pool is first reduced in the
// next frame.
void GuestManager::LateUpdate() { AddGuests(); }

void GuestManager::OnDestroy() {
    // A manager that is not the shared one must not clear the reference or the pool flag of the
    // one still in use.
    if (_instance.get() != this) return;
    _instance = nullptr;
    // The pool went with this manager's scene; the next manager builds its own.
    GUESTS_ADDED = false;
}
