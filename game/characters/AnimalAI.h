#pragma once
// An animal of an opened tile: after its spawn delay it comes into view near the character,
// keeps walking back to a slot 5 units from it towards the back of its facing, now and then
// wanders to a random point of its own tile, and can be hit, die, drop resources and a coin
// burst, and come back as a fresh clone at its start position.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Material;
class NavMeshAgent;
class SkinnedMeshRenderer;
class Sprite;
class Template;
class Transform;
}  // namespace engine
namespace TavikEngine {
class HealthBar;
}
class AnimalNavigation;
class LevelChunk;
class Player;
class SpeechBubble;

class AnimalAI : public engine::Behaviour {
public:
    enum class AnimalType { SNAKE = 0, WOLF = 1, RIHNO = 2 };
    enum class AIIslandLocation {
        Unknown = 0, Top = 1, Right = 2, Bottom = 3, Left = 4, TopRight = 5, BottomRight = 6, BottomLeft = 7, TopLeft = 8
    };

    /// Within this distance of the character a waiting animal comes into view.
    static constexpr float SPAWN_DISTANCE = 18.75f;
    /// How often a waiting animal looks for the character again, seconds.
    static constexpr float SPAWN_POLL_INTERVAL = 0.5f;
    /// Distance of the slot from the character.
    static constexpr float SLOT_DISTANCE = 5.0f;
    /// Angle between neighbouring slots of a ring, degrees.
    static constexpr int SLOT_ANGLE_DEG = 51;
    /// How far a slot turns towards the character's back, degrees.
    static constexpr float SLOT_TURN_BACK_DEG = 45.0f;
    /// The tile layer that the downward tile ray looks for.
    static constexpr int TILE_LAYER_MASK = 1 << 6;

    /// Camera-restore countdown shared by every animal, seconds.
    static float _restoreCameraCountdown;

    // --- Scene data ---
    AnimalType _animalType = AnimalType::SNAKE;
    float _spawnDelayTime = 0.0f;
    engine::Color _baseMainMaterialColor = engine::Color::white();
    engine::Ref<engine::Template> _itemResourcePreFab;
    engine::Ref<engine::Template> _xpExplosionPreFab;
    engine::Ref<engine::Template> _coinExplosionPreFab;
    engine::Ref<AnimalNavigation> _movementAi;
    float _attentionTimerMin = 5.0f;
    float _attentionTimerMax = 20.0f;
    engine::Ref<SpeechBubble> _speechBubble;
    std::vector<std::shared_ptr<engine::Sprite>> _happyEmoji;
    std::vector<std::shared_ptr<engine::Sprite>> _sadEmoji;
    std::vector<std::shared_ptr<engine::Sprite>> _roamingEmoji;
    float _emojiChance = 0.8f;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Transform> _localTargetTransform;
    engine::Ref<TavikEngine::HealthBar> _healthBarUI;
    engine::Color _itemDropTint = engine::Color::white();
    AIIslandLocation _animalIslandLocation = AIIslandLocation::Unknown;

    // --- State ---
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRend;
    std::shared_ptr<engine::Material> _mainMaterial;
    engine::Ref<Player> _humanPlayer;
    bool _hasValidTargetFollowDest = false;
    bool _spawned = false;
    bool _isWalkingToTarget = false;
    bool _isDead = false;
    bool _isInDeathSequence = false;
    /// Slot number in the ring; every animal has 0 and so they share the first slot.
    int _id = 0;
    engine::Ref<engine::Transform> _groupTargetTransform;
    /// Nothing clears it, so emoji stay off.
    bool _hideEmoji = true;
    engine::Vector3 _startSpawnPos;
    bool _attemptingToRunFromAttack = false;
    int _health = 5;
    float _hitTime = 0.0f;
    int _MaxHealth = 5;
    engine::Ref<LevelChunk> _levelChunk;
    float _animalExplodeAnimTime = 0.0f;
    engine::Vector3 _baseScale = engine::Vector3::one();
    bool _hasRespawned = false;
    engine::Vector3 _snapIslandDir;
    int _chunkWaterCount = 0;
    /// The tile last found to have land on every side, and what that answer rests on.
    struct InteriorTile {
        engine::Ref<LevelChunk> tile;
        int xPos = 0;
        int zPos = 0;
        std::uint32_t gridVersion = 0;
        std::array<engine::Ref<LevelChunk>, 4> neighbours;
    };
    InteriorTile _interiorTile;
    bool _explodeAnimal = false;
    engine::Vector3 _deathPos;
    bool _lockPos = false;
    float RESTORE_CAMERA_TIME = 0.0f;

    // --- Brain, ring and movement ---
    /// Restarts the animal; stops the brain and slot walk it had, so restarts never pile up.
    void StartBrain();
    void OnEnterChunk(LevelChunk* chunk);
    void Init();
    void FindIslandLocation(bool rotatePlayerBasedOnLocation = false);
    /// FindIslandLocation for the per-frame retry, which leaves an animal on a tile with land
    /// on every side Unknown: such a tile is not searched again while it, its place, the tile
    /// grid and the neighbours found stay as they were.
    void FindIslandLocationUnlessInterior();
    [[nodiscard]] engine::Vector3 GetRandomPointInsideChunk(bool roamOutsideOfChunk = false);
    engine::Routine Brain();
    engine::Routine MoveToGroupTarget();
    engine::Routine EmojiPositive();
    engine::Routine EmojiNegative();
    engine::Routine EmojiRoam();
    void ChooseMoveDest();
    [[nodiscard]] float DistFromGroupTarget() const;
    [[nodiscard]] bool IsNearTarget(bool predictTargetPosition = false) const;
    [[nodiscard]] float RadiusNearTargetInGroup(float aiControllerRadius, float angleDeg, float gapRadius = 5.0f) const;
    [[nodiscard]] static float AngleDegFromGroupSize() { return static_cast<float>(SLOT_ANGLE_DEG); }
    /// The slot angle in degrees before the jitter: turned towards the character's back.
    [[nodiscard]] float SlotAngleDeg() const;
    [[nodiscard]] engine::Vector3 PositionNearTargetInTheGroup() const;
    void SetGroupTargetPlayer();
    void SetGroupTargetRandom();
    void LookAt(const engine::Vector3& pos);
    [[nodiscard]] float GetAttentionTimer() const;
    [[nodiscard]] float GetRadius() const;

    // --- Health, death, rewards ---
    bool TakeDamage(int amount);
    void ShowHealthBar();
    [[nodiscard]] int GetHealth() const { return _health; }
    [[nodiscard]] bool IsAlive() const { return !_isDead && !_isInDeathSequence && _health > 0; }
    engine::Routine DeathSequence();
    engine::Routine EjectRewards();
    engine::Routine Despawn();
    void Die();
    void CoinExplode(double COINS);
    void XPExplode(double XP);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    [[nodiscard]] bool GroupTargetIsPlayer() const;
    [[nodiscard]] float DistFromPlayer() const;
    [[nodiscard]] bool DyingOrDead() const { return _isDead || _isInDeathSequence; }
    void SetBodyVisible(bool visible);
    void SetBodyColor(const engine::Color& color);
    engine::Routine ShowEmoji(const std::vector<std::shared_ptr<engine::Sprite>>* pool);

    engine::Coroutine _brainRoutine;
    engine::Coroutine _walkRoutine;
};
