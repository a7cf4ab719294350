#pragma once
// Owns the club's guests: builds a fixed pool once, paces arrivals so the club follows the
// number of open couple points, picks the seat a guest walks to, counts guests that leave, and
// offers the club exit. One lives in the hub scene; others reach it through static calls.

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class Template;
class Transform;
}  // namespace engine

class DatingAI;
class Seat;

class GuestManager : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[GuestManager] ";
    /// Range of the spawn tick multiplier k, both ends included.
    static constexpr int SPAWN_IN_TIME_MIN = 1;
    static constexpr int SPAWN_IN_TIME_MAX = 3;
    /// Factor of the minimum gap after a spawn: gap = f x (f x 0.75), f the club's fill.
    static constexpr float SPAWN_FILL_RATE_SECONDS = 0.75f;
    /// Guests the club holds per open couple point (the spawn that crosses it is allowed).
    static constexpr float GUESTS_PER_COUPLE_POINT = 1.5f;
    /// Resource folders of the guest models.
    static constexpr std::string_view MALE_FOLDER = "Guests/Male";
    static constexpr std::string_view FEMALE_FOLDER = "Guests/Female";
    /// Tag of a male model that makes a demon.
    static constexpr std::string_view DEMON_TAG = "DemonGuest";

    /// Coins a love match pays; read by the stage.
    static double COINS_PER_MATCH;
    /// The manager other code reaches; the first to start wins.
    static engine::Ref<GuestManager> _instance;
    /// The pool has been built. Cleared when the manager holding it goes, so a later load of
    /// the scene builds its own.
    static bool GUESTS_ADDED;
    /// Set when a manager starts, cleared when any guest takes a seat.
    static bool ALL_SEATS_EMPTY;
    /// Pool size: 2 x the couple points in the scene, open or not.
    static int MAX_GUESTS;
    static bool WIN_SEQUENCE_FINISHED;

    /// Seconds until the next spawn tick for a manager that has run `lifetime` seconds and drew
    /// `k` (1..3): clamp(lifetime / 16, 0.618, 1) x k.
    [[nodiscard]] static float SpawnTickGap(float lifetime, int k);
    /// Whether a spawn try may spawn with `active` guests in the club, `couplePoints` open and
    /// `sinceLastSpawn` seconds since the last spawn; `fillOut` receives the capacity fraction.
    [[nodiscard]] static bool SpawnAllowed(int active, int couplePoints, float sinceLastSpawn, float* fillOut = nullptr);

    // --- Static access (acts on _instance) ---
    /// The pool entry at `index`, or null (logged) when out of range; `init` re-initialises it.
    [[nodiscard]] static DatingAI* GetGuest(int index, bool init = false);
    [[nodiscard]] static engine::SceneObject* GetExit();
    [[nodiscard]] static engine::Transform* GetTransform();
    /// A guest removed itself at the exit.
    static void GuestLeave();
    /// Counts the open couple points; called when the level starts and when a tile opens.
    static void RefreshCouplePointCount();
    /// The seat `npc` should walk to, or null when none is free.
    [[nodiscard]] static Seat* FindEmptySeatForNPC(DatingAI* npc);
    /// Every pool guest looks for a seat and the camera zoom resets.
    static void StartMatch();
    /// The continue buttons' handler: the player waves, the result panels and confetti go.
    static void EndMatch();
    /// A coin burst of `gold` at the player, collected on its own.
    static void CoinExplode(double gold);

    // --- Scene data ---
    engine::Ref<engine::Template> _genericBaseGuest;
    engine::Ref<engine::Template> _coinExplosionPrefab;
    engine::Ref<engine::SceneObject> _clubExitObj;

    // --- State ---
    std::vector<engine::Ref<DatingAI>> _guests;
    /// The result's celebration confetti, while it plays.
    engine::Ref<engine::ParticleSystem> _confettiFX;
    float _nextGuestCountdown = 0.0f;
    int _guestNextIndex = 0;
    int _guestSpawnedCount = 0;
    int _guestLeaveCount = 0;
    int _couplePointCount = 0;
    float _lifetime = 0.0f;
    float _timeSinceLastSpawn = 0.0f;

    [[nodiscard]] int ActiveGuestCount() const { return _guestSpawnedCount - _guestLeaveCount; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AddGuests();
    void SpawnTick(float deltaTime);
    void TrySpawn();
    [[nodiscard]] DatingAI* NextFreeGuest();
    [[nodiscard]] Seat* ChooseSeat(DatingAI* npc) const;
};
