/*
 * Runs an animal from spawn to death and replacement. StartBrain prepares the body and either
 * calls Init or leaves a hidden body whose delay Update counts down; Init starts Brain, which
 * picks destinations or starts the slot walk MoveToGroupTarget. TakeDamage flashes the animal or
 * starts DeathSequence, which trades steps with Update through _animalExplodeAnimTime and
 * _explodeAnimal. Die clones the replacement before the original is destroyed. The home tile
 * supplies random destinations and, through its missing neighbours, the direction drops are thrown
 * from.
 */
#include "game/characters/AnimalAI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/base/Statics.h"
#include "engine/core/Format.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector4.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Sprite.h"
#include "presentation/HealthBar.h"
#include "presentation/SoundFacade.h"
#include "game/characters/AnimalNavigation.h"
#include "game/characters/CameraManager.h"
#include "game/characters/CameraShake.h"
#include "game/characters/CharacterHitAnim.h"
#include "game/characters/Player.h"
#include "game/characters/SpeechBubble.h"
#include "game/world/CoinExplosion.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "game/world/ParticleManager.h"
#include "game/world/XPExplosion.h"

using engine::Vector3;

// Static, so the animals share one countdown to the camera's zoom reset. The hook registered below
// puts the same 4 seconds back on a statics reset, so the two values must stay equal.
float AnimalAI::_restoreCameraCountdown = 4.0f;

using TavikEngine::SoundFacade;

namespace {

// Returned as the distance when there is no player, so that a missing player reads as far away.
constexpr float kNoPlayerDistance = 1000000.0f;
constexpr float kNoPlayerWait = 0.125f;
constexpr float kRespawnPunchDistance = 45.0f;
constexpr float kTileRayHeight = 30.0f;
constexpr float kTileRayLength = 90.0f;
constexpr float kRespawnDelay = 10.0f;
// Effects of the registry are removed after this long.
constexpr float kEffectLifetime = 2.0f;

const bool s_registered = engine::Statics::Register([] { AnimalAI::_restoreCameraCountdown = 4.0f; });

// Sum of two uniform draws less one: a jitter in [-1, 1] that favours the middle.
float Jitter() { return engine::Random::value() + engine::Random::value() - 1.0f; }

// An effect of the registry, unrotated; left alone when the registry has none.
void SpawnEffect(engine::Template* effect, const Vector3& at, float lifetime) {
    if (effect == nullptr) return;
    if (engine::SceneObject* instance = engine::Instantiate(*effect, at, engine::Quaternion::identity())) {
        engine::Destroy(instance, lifetime);
    }
}

// The ray starts 30 above the position and is 90 long, so it finds tiles down to 60 below it.
// Trigger colliders count as hits. The result is null when nothing is hit or when the collider hit
// has no LevelChunk beside it.
LevelChunk* TileUnder(const Vector3& position) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(position + Vector3::up() * kTileRayHeight, Vector3::down(), hit, kTileRayLength,
                                  AnimalAI::TILE_LAYER_MASK, engine::QueryTriggerInteraction::Collide)) {
        return nullptr;
    }
    return hit.collider != nullptr ? hit.collider->GetComponent<LevelChunk>() : nullptr;
}

}  // namespace

ISLE_REGISTER_TYPE(AnimalAI, "AnimalAI") {
    // The strings are the names the type is known by outside this class. ChooseMoveDest is also
    // the name its own CancelInvoke call uses, so the two have to change together.
    type.Base<engine::Behaviour>()
        .Field("_animalType", &AnimalAI::_animalType)
        .Field("_spawnDelayTime", &AnimalAI::_spawnDelayTime)
        .Field("_baseMainMaterialColor", &AnimalAI::_baseMainMaterialColor)
        .Field("_itemResourcePreFab", &AnimalAI::_itemResourcePreFab)
        .Field("_xpExplosionPreFab", &AnimalAI::_xpExplosionPreFab)
        .Field("_coinExplosionPreFab", &AnimalAI::_coinExplosionPreFab)
        .Field("_movementAi", &AnimalAI::_movementAi)
        .Field("_attentionTimerMin", &AnimalAI::_attentionTimerMin)
        .Field("_attentionTimerMax", &AnimalAI::_attentionTimerMax)
        .Field("_speechBubble", &AnimalAI::_speechBubble)
        .Field("_happyEmoji", &AnimalAI::_happyEmoji)
        .Field("_sadEmoji", &AnimalAI::_sadEmoji)
        .Field("_roamingEmoji", &AnimalAI::_roamingEmoji)
        .Field("_emojiChance", &AnimalAI::_emojiChance)
        .Field("_navMeshAgent", &AnimalAI::_navMeshAgent)
        .Field("_animator", &AnimalAI::_animator)
        .Field("_localTargetTransform", &AnimalAI::_localTargetTransform)
        .Field("_healthBarUI", &AnimalAI::_healthBarUI)
        .Field("_itemDropTint", &AnimalAI::_itemDropTint)
        .Field("_hasRespawned", &AnimalAI::_hasRespawned)
        .Method("ChooseMoveDest", &AnimalAI::ChooseMoveDest)
        .Method("StartBrain", &AnimalAI::StartBrain)
        .Method("ShowHealthBar", &AnimalAI::ShowHealthBar);
}

// [SECTION] Start and coming into view ---------------------------------------------------

void AnimalAI::Start() { StartBrain(); }

void AnimalAI::StartBrain() {
    // A restart replaces the routines it had: tiles restart their animals on every unlock.
    StopCoroutine(_brainRoutine);
    StopCoroutine(_walkRoutine);
    _brainRoutine = {};
    _walkRoutine = {};

    _animalIslandLocation = AIIslandLocation::Unknown;
    // Scale and position are taken as they are now, so a restart makes the current place the new
    // spawn point. Die puts the clone at _startSpawnPos and gives it _baseScale, and the clone
    // reads them back here.
    _baseScale = transform().localScale();
    _startSpawnPos = transform().position();
    if (_healthBarUI) {
        _healthBarUI->SetHealthFrac(1.0f);
        _healthBarUI->Hide();
    }
    _skinnedMeshRend = sceneObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    _mainMaterial = _skinnedMeshRend ? _skinnedMeshRend->material() : nullptr;
    // A respawned clone keeps the colour copied from the animal it replaces. Its material may have
    // been cloned in the middle of a red hit flash, and reading that would make the tint
    // permanent.
    if (!_hasRespawned) {
        if (_mainMaterial && _mainMaterial->HasProperty("_Color")) {
            _baseMainMaterialColor = _mainMaterial->color();
        } else if (!_mainMaterial) {
            engine::Log::Info("ANIMAL " + sceneObject().name() + " MATERIAL = NULL");
        }
    }
    SetBodyColor(_baseMainMaterialColor);
    switch (_animalType) {
        case AnimalType::SNAKE: _MaxHealth = 5; break;
        case AnimalType::WOLF: _MaxHealth = 10; break;
        case AnimalType::RIHNO: _MaxHealth = 6; break;
    }
    // Without a delay the animal is live at once. With one, the body stays hidden and Update calls
    // Init when the delay has run out and the player is near enough.
    if (_spawnDelayTime <= 0.0f) {
        Init();
    } else {
        SetBodyVisible(false);
    }
}

void AnimalAI::OnEnterChunk(LevelChunk* chunk) {
    // The tile becomes the home tile before the search, because FindIslandLocation reads it from
    // _levelChunk.
    _levelChunk = chunk;
    FindIslandLocation(true);
}

void AnimalAI::Init() {
    if (_animator) _animator->speed = 1.0f;
    _lockPos = false;
    _isDead = false;
    // A tile given by OnEnterChunk is kept; the ray is cast just for an animal without one. If it
    // finds nothing, the home tile stays unset and the movement code falls back to the animal's
    // own position.
    if (!_levelChunk) {
        if (LevelChunk* tile = TileUnder(transform().position())) _levelChunk = tile;
    }
    if (engine::Transform* player = Player::GetTransform()) _groupTargetTransform = player;
    // Full health on every Init, so a restart by the tile also heals. _MaxHealth must have been
    // set by StartBrain first.
    _health = _MaxHealth;
    _spawned = true;
    SetBodyVisible(true);
    SetBodyColor(_baseMainMaterialColor);
    if (_movementAi) _movementAi->_useCartoonMovement = true;
    // The pop and the colour effect belong to a respawn and are skipped beyond 45 units from the
    // player or when there is none. A first spawn appears without them.
    if (_hasRespawned) {
        engine::Transform* player = Player::GetTransform();
        if (player != nullptr && Vector3::Distance(player->position(), transform().position()) <= kRespawnPunchDistance) {
            engine::DOPunchPosition(transform(), Vector3::up() * 1.618f, 1.0f, 5, 1.0f);
            SpawnEffect(ParticleManager::Get_ColorChangeFX(), transform().position() + Vector3::up() * 3.0f, kEffectLifetime);
        }
    }
    // The old brain is stopped first, so that two of them do not send the animal to different
    // places.
    if (sceneObject().activeInHierarchy() && isActiveAndEnabled()) {
        StopCoroutine(_brainRoutine);
        _brainRoutine = StartCoroutine(Brain());
    }
}

void AnimalAI::SetBodyVisible(bool visible) {
    if (_skinnedMeshRend) _skinnedMeshRend->enabled(visible);
}

void AnimalAI::SetBodyColor(const engine::Color& color) {
    if (_mainMaterial) _mainMaterial->color(color);
}

// [SECTION] Per frame ------------------------------------------------------------------

void AnimalAI::Update() {
    const float dt = engine::Time::deltaTime();
    // TakeDamage and the health bar code below set this again, which postpones the zoom reset
    // while a fight goes on. Zero means idle.
    if (_restoreCameraCountdown > 0.0f) {
        _restoreCameraCountdown -= dt;
        if (_restoreCameraCountdown < 0.0f) {
            CameraManager::ResetZoomToDefault(false);
            _restoreCameraCountdown = 0.0f;
        }
    }
    // While the delay runs, the frame ends here, so the flash, health bar and scale code below do
    // not touch a hidden animal. When it has run out, a player beyond SPAWN_DISTANCE sets a short
    // new delay of SPAWN_POLL_INTERVAL and the distance is tested again after that.
    if (_spawnDelayTime > 0.0f) {
        _spawnDelayTime -= dt;
        if (_spawnDelayTime >= 0.0f) return;
        if (DistFromPlayer() > SPAWN_DISTANCE) {
            _spawnDelayTime = SPAWN_POLL_INTERVAL;
        } else {
            Init();
            _spawnDelayTime = 0.0f;
        }
        return;
    }

    if (_hitTime > 0.0f) {
        // _hitTime runs from 1 to 0, so the blend starts at red and ends at the base colour; at
        // 0.5 it is halfway. InOutBack overshoots at both ends, and the clamp keeps the blend
        // between the two colours.
        const float a = engine::Mathf::Clamp01(engine::EaseEvaluate(engine::Ease::InOutBack, 1.0f - _hitTime));
        SetBodyColor(engine::Color::Lerp(engine::Color::red(), _baseMainMaterialColor, a));
        _hitTime -= dt;
        if (_hitTime < 0.0f) {
            SetBodyColor(_baseMainMaterialColor);
            _hitTime = 0.0f;
        }
    }
    // The test uses the animated fraction, so after a heavy blow the bar is seen running down to a
    // tenth before it hides.
    if (_healthBarUI && _healthBarUI->GetStatus() == TavikEngine::HealthBar::DisplayStatus::Showing &&
        _healthBarUI->GetAnimatedHealthFrac() <= 0.1f) {
        _healthBarUI->Hide();
        _restoreCameraCountdown = 3.0f;
    }
    if (_animalExplodeAnimTime > 0.0f) {
        // The timer falls 1.618 per second. A hit sets 0.75 and so pulses the scale for about 0.46
        // seconds, by up to 18 percent where c is 1. For a dead animal the scale is c + 0.618 and
        // the stage ends below 0.382.
        const float t = _animalExplodeAnimTime;
        const float c = 0.382f * engine::EaseEvaluate(engine::Ease::OutBounce, t) + 0.618f * engine::EaseEvaluate(engine::Ease::InBounce, t);
        transform().localScale(_isDead ? _baseScale * (c + 0.618f) : _baseScale * (1.0f + 0.18f * c));
        _animalExplodeAnimTime -= dt * 1.618f;
        if (_isDead && _animalExplodeAnimTime < 0.382f) {
            // Lets DeathSequence go on. Die sets the timer to exactly 0.382, so the first Update
            // that takes time off it arrives here.
            _explodeAnimal = true;
            _animalExplodeAnimTime = 0.0f;
        } else if (!_isDead && _animalExplodeAnimTime < 0.0f) {
            _animalExplodeAnimTime = 0.0f;
        }
    }
}

void AnimalAI::LateUpdate() {
    // Done after the Update pass, so the corpse stays at _deathPos whatever moved it earlier in
    // the frame.
    if (_lockPos) transform().position(_deathPos);
    // On a tile with land all round the location stays Unknown, so this call repeats each frame;
    // the interior cache keeps the repeats cheap.
    if (_animalIslandLocation == AIIslandLocation::Unknown) FindIslandLocationUnlessInterior();
    if (!_humanPlayer) _humanPlayer = engine::FindObjectOfType<Player>();
    if (_humanPlayer && !_groupTargetTransform) _groupTargetTransform = &_humanPlayer->transform();
}

// [SECTION] Brain and slot walk --------------------------------------------------------

engine::Routine AnimalAI::Brain() {
    for (;;) {
        if (DyingOrDead()) co_return;
        // During a slot walk the brain redirects the animal to a random point on its tile;
        // otherwise it starts a new slot walk. An animal that has been hit decides again after
        // half a second and not after the random attention time.
        if (_isWalkingToTarget) {
            if (_movementAi) _movementAi->SetDestination(GetRandomPointInsideChunk(false));
        } else {
            ChooseMoveDest();
        }
        co_await engine::WaitForSeconds(_attemptingToRunFromAttack ? 0.5f : GetAttentionTimer());
    }
}

void AnimalAI::ChooseMoveDest() {
    // Before Init there is no live animal to move; this also holds for a clone waiting out its
    // respawn delay.
    if (!_spawned) return;
    CancelInvoke("ChooseMoveDest");
    _hasValidTargetFollowDest = false;
    // One slot walk at a time: a walk still cycling would otherwise run beside the new one.
    StopCoroutine(_walkRoutine);
    _walkRoutine = StartCoroutine(MoveToGroupTarget());
}

engine::Routine AnimalAI::MoveToGroupTarget() {
    for (;;) {
        // The walk ends once the animal has been near its target or is dying. Clearing the flag
        // lets the brain's next turn start a new walk.
        if (_hasValidTargetFollowDest || _isInDeathSequence) {
            _isWalkingToTarget = false;
            co_return;
        }
        if (!_humanPlayer) {
            co_await engine::WaitForSeconds(kNoPlayerWait);
            continue;
        }
        if (_movementAi && _movementAi->SetDestination(PositionNearTargetInTheGroup())) _isWalkingToTarget = true;
        const float speed = _navMeshAgent ? _navMeshAgent->speed() : (_movementAi ? _movementAi->GetSpeed() : 0.0f);
        // A time limit in seconds, since frame times are taken off it. With speed 3.5 and a
        // distance of 20 it is 3.5 * 20 * 0.021 = 1.47, after which a blocked animal gives up and
        // gets a new slot position.
        float budget = speed * DistFromGroupTarget() * 0.021f;
        // The movement gets a frame to take up the new destination before its arrival flag is
        // read.
        co_await engine::WaitForEndOfFrame();
        while (_movementAi && !_movementAi->_hasReachedDestination && budget > 0.0f) {
            budget -= engine::Time::deltaTime();
            co_await engine::WaitForEndOfFrame();
        }
        if (IsNearTarget(false)) {
            StartCoroutine(EmojiPositive());
            _hasValidTargetFollowDest = true;
        }
        // These waits run even if nothing could move, so the loop gives up control on each pass.
        co_await engine::WaitForSeconds(GetAttentionTimer() * 0.25f);
        co_await engine::WaitForSeconds(kNoPlayerWait);
    }
}

float AnimalAI::DistFromPlayer() const {
    engine::Transform* player = Player::GetTransform();
    return player != nullptr ? Vector3::Distance(player->position(), transform().position()) : kNoPlayerDistance;
}

float AnimalAI::DistFromGroupTarget() const {
    if (!_humanPlayer || !_groupTargetTransform) return kNoPlayerDistance;
    return Vector3::Distance(transform().position(), _groupTargetTransform->position());
}

bool AnimalAI::GroupTargetIsPlayer() const {
    return _humanPlayer && _groupTargetTransform && _groupTargetTransform.get() == &_humanPlayer->transform();
}

float AnimalAI::RadiusNearTargetInGroup(float aiControllerRadius, float angleDeg, float gapRadius) const {
    // Animals fill rings around the target, 360 / angle to a ring. With 45 degrees a ring holds 8,
    // so _id 10 is in ring 1 and gets 5 + 0.5 = 5.5 around the player when the step is 0.5 and the
    // gap 5. Both max calls keep the divisors at 1 or more.
    const int perRing = 360 / std::max(1, static_cast<int>(angleDeg));
    const int ring = _id / std::max(1, perRing);
    return (GroupTargetIsPlayer() ? gapRadius : 3.0f) + static_cast<float>(ring) * aiControllerRadius;
}

bool AnimalAI::IsNearTarget(bool predictTargetPosition) const {
    if (!_humanPlayer) return false;
    const float dist = DistFromGroupTarget();
    if (!GroupTargetIsPlayer()) return dist - 1.0f < RadiusNearTargetInGroup(0.125f, AngleDegFromGroupSize(), 5.0f);
    // Near the character: the distance to it, lengthened by how hard it is being steered (a
    // walking character leaves its animals behind), within the ring and inside the spawn range.
    const float k = predictTargetPosition ? 1.0f : 10.0f;
    // For _id 10 with 45 degree slots the limit is 5.5 + 0.75 = 6.25. At distance 3 the animal is
    // near a player who stands still, but at full stick, magnitude 1, without prediction it counts
    // as 3 + 5 = 8 and has to keep following.
    const float stick = Player::GetDesiredMoveDirection().magnitude();
    return dist <= SPAWN_DISTANCE &&
           dist + k * stick * 0.5f <= RadiusNearTargetInGroup(0.5f, AngleDegFromGroupSize(), 5.0f) + 0.75f;
}

float AnimalAI::SlotAngleDeg() const {
    float a = static_cast<float>(_id * SLOT_ANGLE_DEG);
    if (GroupTargetIsPlayer()) {
        const float yaw = _groupTargetTransform->localEulerAngles().y;
        // Turns the slot towards the point behind the player, by at most SLOT_TURN_BACK_DEG, so
        // followers lean to the player's back and keep their spread by _id.
        if (engine::Mathf::DeltaAngle(yaw, a) < 180.0f) a = engine::Mathf::MoveTowardsAngle(a, yaw + 180.0f, SLOT_TURN_BACK_DEG);
    }
    return a;
}

Vector3 AnimalAI::PositionNearTargetInTheGroup() const {
    const Vector3 centre = _groupTargetTransform ? _groupTargetTransform->position() : transform().position();
    const float a = SlotAngleDeg() * engine::Mathf::Deg2Rad;
    // One draw serves both axes, so the jitter shifts the slot along a diagonal, by at most 1 on
    // each axis. Angle 0 lies on +z and 90 on +x, and the height is the target's own.
    const float j = Jitter();
    return centre + Vector3{std::sin(a) * SLOT_DISTANCE + j, 0.0f, std::cos(a) * SLOT_DISTANCE + j};
}

void AnimalAI::SetGroupTargetPlayer() {
    if (engine::Transform* player = Player::GetTransform()) _groupTargetTransform = player;
}

void AnimalAI::SetGroupTargetRandom() {
    if (!_localTargetTransform) return;
    _localTargetTransform->position(GetRandomPointInsideChunk(false));
    // From here GroupTargetIsPlayer is false, so the rings start at 3 and the stick no longer
    // matters. SetGroupTargetPlayer switches back.
    _groupTargetTransform = _localTargetTransform;
}

void AnimalAI::LookAt(const Vector3& pos) {
    const Vector3 to = pos - transform().position();
    // A zero vector has no direction to look in. The turn below covers 4 * dt of the remaining way
    // per call, about 7 percent at 60 frames a second.
    if (to.sqrMagnitude() <= 0.0f) return;
    transform().rotation(engine::Quaternion::Lerp(transform().rotation(), engine::Quaternion::LookRotation(to),
                                                  engine::Time::deltaTime() * 4.0f));
}

float AnimalAI::GetAttentionTimer() const { return engine::Random::Range(_attentionTimerMin, _attentionTimerMax); }

float AnimalAI::GetRadius() const { return _navMeshAgent ? _navMeshAgent->radius() : 0.0f; }

// [SECTION] Home tile ------------------------------------------------------------------

Vector3 AnimalAI::GetRandomPointInsideChunk(bool roamOutsideOfChunk) {
    auto boxPoint = [](const LevelChunk& tile) {
        // The point is drawn in the collider's own space and then transformed, so a turned or
        // scaled tile is still covered correctly. A tile without a collider gives its position.
        const engine::BoxCollider* box = tile.GetBoxCollider();
        if (box == nullptr) return tile.transform().position();
        const Vector3 half = box->size() * 0.5f;
        const Vector3 local{engine::Random::Range(-half.x, half.x), engine::Random::Range(-half.y, half.y),
                            engine::Random::Range(-half.z, half.z)};
        return box->transform().TransformPoint(local);
    };
    if (!roamOutsideOfChunk) {
        if (_levelChunk) return boxPoint(*_levelChunk);
        // There is nowhere to walk to, so the flag is cleared and the brain's next turn starts a
        // slot walk.
        _isWalkingToTarget = false;
        return transform().position();
    }
    // A probe that finds a tile makes it the new home tile, so roaming moves the animal's home.
    // With a tile already set, about 62 percent of the passes probe, and the pass then returns
    // whether or not the probe hit. The other passes are used while no tile has been found.
    for (int attempt = 0; attempt < 7; ++attempt) {
        if (!_levelChunk || engine::Random::value() < 0.618f) {
            const Vector3 origin = transform().position() + engine::Random::insideUnitSphere() * 37.5f * Jitter();
            if (LevelChunk* tile = TileUnder(origin)) _levelChunk = tile;
        }
        if (_levelChunk) {
            Vector3 p;
            engine::Transform* player = Player::GetTransform();
            if (player != nullptr && Vector3::Distance(player->position(), transform().position()) < 30.0f) {
                p = (player->position() - transform().position()).normalized() * 15.0f;
                // Integer division: 9 / 10 is 0, so one lost point is enough to turn the pull of
                // 15 units towards the player into a push away. At full health 10 / 10 is 1 and
                // the animal comes closer.
                if (_MaxHealth <= 0 || _health / _MaxHealth < 1) p = p * -1.0f;
            }
            // The weights 0.382 and 0.618 add up to 1, so the last two terms give a point on the
            // tile drawn towards its centre. The others shift it 9.27 units behind the animal and
            // by the pull or push.
            return -transform().forward() * 15.0f * 0.618f + p + _levelChunk->transform().position() * 0.382f +
                   boxPoint(*_levelChunk) * 0.618f;
        }
    }
    _isWalkingToTarget = false;
    return transform().position();
}

void AnimalAI::FindIslandLocationUnlessInterior() {
    LevelChunk* tile = _levelChunk.get();
    const InteriorTile& known = _interiorTile;
    // The stored result holds while the tile, its grid position and the grid version are unchanged
    // and the four neighbours still exist. If one of these differs, the full search runs again.
    if (tile != nullptr && known.tile.get() == tile && known.xPos == tile->_xPos && known.zPos == tile->_zPos &&
        known.gridVersion == LevelController::GridVersion() &&
        std::all_of(known.neighbours.begin(), known.neighbours.end(), [](const engine::Ref<LevelChunk>& n) { return static_cast<bool>(n); })) {
        // The neighbours the search would find are the ones it found: land all round, nothing set.
        _chunkWaterCount = 0;
        return;
    }
    FindIslandLocation(true);
    if (tile == nullptr || _animalIslandLocation != AIIslandLocation::Unknown || _chunkWaterCount != 0) {
        // Only a tile with land on all four sides is remembered; a shore tile clears the cache.
        _interiorTile = {};
        return;
    }
    const std::array<LevelChunk*, 4> n = LevelController::GetNeighbours(tile);
    _interiorTile = {tile, tile->_xPos, tile->_zPos, LevelController::GridVersion(), {n[0], n[1], n[2], n[3]}};
}

void AnimalAI::FindIslandLocation(bool rotatePlayerBasedOnLocation) {
    LevelChunk* tile = _levelChunk.get();
    if (tile == nullptr) return;
    const std::array<LevelChunk*, 4> n = LevelController::GetNeighbours(tile);
    // A missing neighbour counts as water; the order is north, east, south, west.
    const bool north = n[0] == nullptr, east = n[1] == nullptr, south = n[2] == nullptr, west = n[3] == nullptr;
    _chunkWaterCount = int(north) + int(east) + int(south) + int(west);
    bool corner = false;
    if (_chunkWaterCount > 1) {
        if (north && east) { _animalIslandLocation = AIIslandLocation::TopRight; corner = true; }
        if (north && west) { _animalIslandLocation = AIIslandLocation::TopLeft; corner = true; }
        if (south && east) { _animalIslandLocation = AIIslandLocation::BottomRight; corner = true; }
        if (south && west) { _animalIslandLocation = AIIslandLocation::BottomLeft; corner = true; }
        // Two opposite water sides make a strip, and three or four sides contain such a pair, so
        // this overrides the corner set above. With north, east and west open, an animal facing
        // mostly along x gets Left or Right by its side of the tile centre, otherwise Bottom or
        // Top.
        if ((east && west) || (north && south)) {
            corner = false;
            const Vector3 forward = transform().forward();
            const Vector3 pos = transform().position();
            const Vector3 tilePos = tile->transform().position();
            if (std::fabs(forward.z) < std::fabs(forward.x)) {
                _animalIslandLocation = pos.x < tilePos.x ? AIIslandLocation::Left : AIIslandLocation::Right;
            } else {
                _animalIslandLocation = pos.z < tilePos.z ? AIIslandLocation::Bottom : AIIslandLocation::Top;
            }
        }
    } else {
        // At most one of these applies. With no water at all the location keeps its value, so
        // Unknown stays Unknown.
        if (north) _animalIslandLocation = AIIslandLocation::Top;
        if (east) _animalIslandLocation = AIIslandLocation::Right;
        if (south) _animalIslandLocation = AIIslandLocation::Bottom;
        if (west) _animalIslandLocation = AIIslandLocation::Left;
    }
    // Nothing is turned here; the flag decides whether _snapIslandDir is brought up to date. A
    // corner adds two of the animal's own axes, about 1.414 long, while a side gives a world axis
    // of length 1.
    if (!rotatePlayerBasedOnLocation) return;
    const Vector3 f = transform().forward(), r = transform().right();
    if (corner) {
        switch (_animalIslandLocation) {
            case AIIslandLocation::TopRight: _snapIslandDir = f + r; return;
            case AIIslandLocation::BottomRight: _snapIslandDir = -f + r; return;
            case AIIslandLocation::BottomLeft: _snapIslandDir = -f - r; return;
            case AIIslandLocation::TopLeft: _snapIslandDir = f - r; return;
            default: break;
        }
    }
    switch (_animalIslandLocation) {
        case AIIslandLocation::Top: _snapIslandDir = Vector3::forward(); break;
        case AIIslandLocation::Right: _snapIslandDir = Vector3::right(); break;
        case AIIslandLocation::Bottom: _snapIslandDir = Vector3::back(); break;
        case AIIslandLocation::Left: _snapIslandDir = Vector3::left(); break;
        default: break;
    }
}

// [SECTION] Emoji ----------------------------------------------------------------------

engine::Routine AnimalAI::EmojiPositive() { return ShowEmoji(&_happyEmoji); }
engine::Routine AnimalAI::EmojiNegative() { return ShowEmoji(&_sadEmoji); }
engine::Routine AnimalAI::EmojiRoam() { return ShowEmoji(&_roamingEmoji); }

engine::Routine AnimalAI::ShowEmoji(const std::vector<std::shared_ptr<engine::Sprite>>* pool) {
    if (_hideEmoji || pool->empty()) co_return;
    // Draws above the chance end the routine, so 0.25 shows the bubble about one time in four.
    if (engine::Random::value() > _emojiChance) co_return;
    if (!_speechBubble) co_return;
    _speechBubble->ShowSprite((*pool)[engine::Random::Range(0, static_cast<int>(pool->size()))], true);
    co_await engine::WaitForSeconds(1.0f);
    // Tested again, because the bubble may have been destroyed during the wait.
    if (_speechBubble) _speechBubble->Hide();
}

// [SECTION] Health, death and respawn --------------------------------------------------

bool AnimalAI::TakeDamage(int amount) {
    // A second hit on a dead animal ends here, so it cannot start another death sequence or drop
    // more rewards.
    if (_health <= 0) return false;
    if (auto* hit = GetComponent<CharacterHitAnim>()) hit->OnImpact();
    _restoreCameraCountdown = RESTORE_CAMERA_TIME;
    // A wolf at 10 hit for 3 has 7 left and a bar of 0.7; a hit for 12 stops at 0 and does not go
    // negative.
    _health = std::clamp(_health - amount, 0, _MaxHealth);
    if (_healthBarUI && _MaxHealth > 0) _healthBarUI->SetHealthFrac(static_cast<float>(_health) / static_cast<float>(_MaxHealth));
    SoundFacade::TryPlayOneShotSFX("HitGenericHigh", &transform());
    switch (_animalType) {
        case AnimalType::RIHNO: SoundFacade::TryPlayOneShotSFX("HitRhino", &transform()); break;
        case AnimalType::WOLF: SoundFacade::TryPlayOneShotSFX("HitWolf", &transform()); break;
        case AnimalType::SNAKE: SoundFacade::TryPlayOneShotSFX("HitSnake", &transform()); break;
    }
    if (_health <= 0) {
        StartCoroutine(DeathSequence());
    } else {
        // Survivors decide faster from now on. The two timers start the red flash and the scale
        // pulse that Update plays.
        _attemptingToRunFromAttack = true;
        _hitTime = 1.0f;
        _animalExplodeAnimTime = 0.75f;
    }
    return true;
}

void AnimalAI::ShowHealthBar() {
    if (DyingOrDead() || !_healthBarUI) return;
    _healthBarUI->Show();
}

engine::Routine AnimalAI::DeathSequence() {
    if (_isInDeathSequence) co_await engine::WaitForEndOfFrame();
    // Stops the slot walk at its next check, so it does not overwrite the destination set below.
    _isInDeathSequence = true;
    if (_healthBarUI) {
        _healthBarUI->SetHealthFrac(0.0f);
        _healthBarUI->Hide();
    }
    if (_navMeshAgent) _navMeshAgent->updateRotation = false;
    if (_movementAi) {
        engine::Transform* player = Player::GetTransform();
        // The last destination is one unit on in the direction the player faces, so the animal
        // gives way to the blow. Without a player it stays where it is.
        const Vector3 forward = player != nullptr ? player->forward() : Vector3::zero();
        _movementAi->SetDestination(transform().position() + forward);
    }
    if (_animator) {
        _animator->Play("Death");
        _animator->speed = 1.18f;
    }
    SoundFacade::TryPlayOneShotSFX("heavyObjectLand", &transform());
    co_await engine::WaitForSeconds(0.365f);

    CameraManager::ShakeCamera(1.382f, 0.25f, 8.0f);
    // Set after the push, so the corpse is held where it ended up. No wait separates the two
    // lines, so LateUpdate cannot pin it to an older _deathPos.
    _lockPos = true;
    _deathPos = transform().position();
    SpawnEffect(ParticleManager::Get_ColorChangeFX(), transform().position(), kEffectLifetime);
    // Update plays this down in 0.5 / 1.618, about 0.31 seconds, before Die is called. It needs
    // Update to keep running, or the wait below does not end.
    _animalExplodeAnimTime = 0.5f;
    while (_animalExplodeAnimTime > 0.0f) co_await engine::WaitForEndOfFrame();

    Die();
    while (!_explodeAnimal) co_await engine::WaitForEndOfFrame();

    engine::DOPunchScale(transform(), {1.0f, 1.18f, 1.0f}, 0.46875f, 30, 1.382f);
    // Longer than the 0.46875 seconds of the punch, so the punch is over before the rewards
    // appear.
    co_await engine::WaitForSeconds(0.59375f);

    StartCoroutine(EjectRewards());
    SpawnEffect(ParticleManager::Get_DustChunkRevealFX(), transform().position() + Vector3::up() * 2.0f, kEffectLifetime);
    CameraShake::Shake(0.5f, 2.0f, 5.0f);
    SoundFacade::TryPlayOneShotSFX("AnimalDeath", &transform());
    if (_itemResourcePreFab) {
        for (int i = 0; i < 3; ++i) {
            // The three drops start at heights 4, 3.5 and 3 and at 3.618, 5.236 and 6.854 times
            // _snapIslandDir on its opposite side, so they do not start inside one another. The
            // force below pushes the same way.
            const Vector3 at = transform().position() - _snapIslandDir * 2.0f + Vector3::up() * (4.0f - 0.5f * i) -
                               _snapIslandDir * static_cast<float>(i + 1) * 1.618f;
            engine::SceneObject* drop = engine::Instantiate(*_itemResourcePreFab, at, engine::Quaternion::identity());
            if (drop == nullptr) continue;
            if (auto* body = drop->GetComponent<engine::Rigidbody>()) {
                const Vector3 torque = (Vector3::right() + Vector3::up() * 0.382f + engine::Random::insideUnitSphere() * 0.618f) * 170.0f;
                const Vector3 force = (Vector3::up() * 4.618f - _snapIslandDir * 3.0f + engine::Random::insideUnitSphere() * 4.82f) * 170.0f;
                body->AddTorque(torque, engine::ForceMode::Impulse);
                body->AddForce(force, engine::ForceMode::Impulse);
            }
            if (auto* renderer = drop->GetComponentInChildren<engine::MeshRenderer>()) {
                if (std::shared_ptr<engine::Material> material = renderer->material()) {
                    material->SetVector("_ColorTint", {_itemDropTint.r, _itemDropTint.g, _itemDropTint.b, _itemDropTint.a});
                    material->SetFloat("_DoesGlimmer", 1.0f);
                }
            }
        }
    }
    // Last, because the effects, rewards and drops above read this object's transform.
    engine::Destroy(&sceneObject());
}

void AnimalAI::Die() {
    // Set before cloning, so Update still finishes the death and releases DeathSequence when no
    // clone could be made.
    _isDead = true;
    _animalExplodeAnimTime = 0.382f;
    engine::SceneObject& self = sceneObject();
    engine::Transform* parent = transform().parent();
    engine::SceneObject* clone = engine::Instantiate(self, _startSpawnPos, engine::Quaternion::identity());
    if (clone == nullptr) return;
    // Kept inactive while its fields are set, so it does not run with the dying animal's state. It
    // is switched on again at the end, under the same parent.
    clone->SetActive(false);
    if (auto* animal = clone->GetComponent<AnimalAI>()) {
        if (animal->_healthBarUI) {
            animal->_healthBarUI->SetHealthFrac(1.0f);
            animal->_healthBarUI->Hide();
        }
        animal->enabled(false);
        // A positive delay makes the clone's StartBrain hide the body, and Update brings it to
        // life after 10 seconds once the player is in range.
        animal->_spawnDelayTime = kRespawnDelay;
        animal->_hasRespawned = true;
        animal->_isDead = true;
        // A fresh clone: none of the dying animal's passing state comes along.
        animal->_isInDeathSequence = false;
        animal->_lockPos = false;
        animal->_explodeAnimal = false;
        animal->_animalExplodeAnimTime = 0.0f;
        animal->_hitTime = 0.0f;
        animal->_attemptingToRunFromAttack = false;
        animal->_spawned = false;
        animal->_isWalkingToTarget = false;
        // The dying animal is in the middle of its scale animation, so the copied scale cannot be
        // used.
        animal->transform().localScale(_baseScale);
        animal->enabled(true);
    }
    clone->transform().SetParent(parent, true);
    clone->SetActive(true);
}

engine::Routine AnimalAI::EjectRewards() {
    CoinExplode(10.0);
    co_await engine::WaitForEndOfFrame();
}

engine::Routine AnimalAI::Despawn() {
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        // Leaves without a death sequence: no rewards are paid and no replacement is cloned.
        if (_movementAi && _movementAi->_hasReachedDestination) {
            engine::Destroy(&sceneObject());
            co_return;
        }
        co_await engine::WaitForEndOfFrame();
    }
}

void AnimalAI::CoinExplode(double COINS) {
    engine::Log::Info("CoinExplode:" + engine::Format::ToString(COINS));
    if (!_coinExplosionPreFab) return;
    engine::SceneObject* burst = engine::Instantiate(*_coinExplosionPreFab, transform().position(), engine::Quaternion::identity());
    // A failed instantiation and a prefab without a CoinExplosion both give null here, and then
    // nothing bursts.
    if (auto* coins = burst != nullptr ? burst->GetComponent<CoinExplosion>() : nullptr) coins->Burst(COINS, 2, 1.382f, true, 0.684f);
}

void AnimalAI::XPExplode(double XP) {
    if (!_xpExplosionPreFab) return;
    engine::SceneObject* burst = engine::Instantiate(*_xpExplosionPreFab, transform().position(), engine::Quaternion::identity());
    if (auto* xp = burst != nullptr ? burst->GetComponent<XPExplosion>() : nullptr) xp->Burst(XP, 2, 1.0f);
}
