#pragma once
// The character the person holding the phone steers: takes the joystick's vector, walks
// through the character controller, keeps its state and the camera state that goes with it,
// and saves its position. Rivals of the paint match derive from it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/characters/DatingAI.h"

namespace engine {
class Animator;
class TrailRenderer;
class Collider;
class SceneObject;
class CharacterController;
class Material;
class NavMeshAgent;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class AnimalAI;
class Arrow;
class Couple;
class Helicopter;
class InterestItemData;
class LevelChunk;
class Couple;
class MatchArea;
class MovementAI;
class Seat;
namespace Inventory {
class InventoryStorage;
}
namespace TavikEngine {
class HealthBar;
}

class Player : public engine::Behaviour {
public:
    enum class PlayerState { Unknown = 0, Movement = 1 };
    /// The camera scene-state id handed to the camera director.
    enum class CameraGameState { Unknown = 0, Movement = 1, Cutscene = 2, Shop = 3 };
    enum class PlayerIslandLocation {
        Unknown = 0, Top = 1, Right = 2, Bottom = 3, Left = 4, TopRight = 5, BottomRight = 6, BottomLeft = 7, TopLeft = 8
    };
    enum class AttackType { Unknown = 0, RisingSlam = 1, Punch = 2 };

    static constexpr const char* DEBUG_LOG_PREFIX = "[Player] ";
    /// Joystick length in screen pixels that gives full speed.
    static constexpr float MAX_PIXEL_DISTANCE = 15.0f;
    /// Length of the tile ray in world units.
    static constexpr float CHUNK_RAY_DIST = 5.0f;
    static constexpr float ATTACK_RATE = 1.0f;
    static constexpr int ATTACK_DAMAGE = 2;
    /// Walking speed at full joystick, units per second.
    static constexpr float MOVE_SPEED = 12.0f;
    /// Seconds between autosaves.
    static constexpr float AUTOSAVE_INTERVAL = 3.0f;

    /// A punch-scale tween of the character runs.
    static bool TWEENING;
    /// Grabbing is blocked while a stage pair is matched.
    static bool GRABBING_BLOCKED;
    /// The first character created; never cleared.
    static engine::Ref<Player> _instance;

    // --- Static accessors (act on _instance) ---
    /// Joystick vector in screen pixels; divided by 15 and capped at length 1, screen up -> z.
    static void UpdateMoveDirection(const engine::Vector3& direction);
    [[nodiscard]] static engine::Vector3 GetDesiredMoveDirection();
    /// The character's transform, else that of the scene object named "Player", else null.
    [[nodiscard]] static engine::Transform* GetTransform();
    [[nodiscard]] static engine::Animator* GetAnimator();
    [[nodiscard]] static Inventory::InventoryStorage* GetInventoryStorage();
    [[nodiscard]] static CameraGameState GetCameraGameState();
    [[nodiscard]] static PlayerState GetPlayerGameState();
    /// The character controller's radius, or 0.5 without a character.
    [[nodiscard]] static float GetRadius();
    /// A point of the walkable navigation mesh near `pos` (10 tries within `radius`), else `pos`.
    [[nodiscard]] static engine::Vector3 GetRandomNavmeshPosition(const engine::Vector3& pos, float radius = 3.0f);
    /// Stops any scripted walk where the character stands and clears "RUN".
    static void OnStopMovement();
    /// A scripted walk to `pos` over the navigation mesh, from the idle pose.
    static void WalkToPos(const engine::Vector3& pos);
    static void AnimIdle();
    static void AnimWin();
    static void AnimWave();
    /// Starts the two-phase collect animation on `item` (rise, then shrink); ignores the item in it.
    static void CollectItemFX(engine::SceneObject* item);
    /// The pickup in (or last in) the collect animation.
    [[nodiscard]] static engine::SceneObject* GetCollectItemObj();
    /// The pointer arrow among the character's children (inactive ones too), or null.
    [[nodiscard]] static Arrow* GetArrow();
    /// Footstep dust at the character, whichever model's footfall called it.
    static void BounceStep(float stepInterval);
    /// The guest interest asset of `itemType` in the name-sorted list; null (logged) while the list
    /// is empty or holds no asset for it.
    [[nodiscard]] static InterestItemData* GetItemDataFromType(DatingAI::InterestType itemType);
    /// A guest is held, or the character still lifts one.
    [[nodiscard]] static bool IsHoldingNPC();
    /// The tile the human player stands in (the last one entered).
    [[nodiscard]] static LevelChunk* GetLevelChunk();
    /// The human player entered or left `chunk`.
    static void OnEnterChunk(LevelChunk* chunk);
    static void OnExitChunk(LevelChunk* chunk);

    /// Sent by a tile to the character that entered it; rivals track their own tile.
    void OnEnterChunkMessage(engine::Ref<LevelChunk> chunk);
    void OnExitChunkMessage(engine::Ref<LevelChunk> chunk);

    // --- Instance operations ---
    void Init();
    /// Moves to `newState`; see the source for the queueing while camera edits pause updates.
    void ChangeState(PlayerState newState, CameraGameState newCameraState = CameraGameState::Unknown);
    /// Writes the position under "playerX", "playerY" and "playerZ".
    void Save();
    /// Restores the stored position when there is one; a stored position that is not finite is ignored.
    void Load();
    /// Saves every 3 seconds and puts a fallen character back on the island.
    engine::Routine Autosave();
    void Warp(const engine::Vector3& warpPos);
    [[nodiscard]] int GetPlayerIndex() const { return _playerIndex; }
    /// A hit: false when the character had no health left.
    bool TakeDamage(int amount);
    /// Shakes the camera and removes the character; clears what refers to it.
    engine::Routine DeathSequence();
    void HideHealthBar();
    /// The bob of the footstep bounce while its countdown runs.
    void UpdateFootStepBounceAnim();
    /// The transform stands in the middle half of the main camera's width, in front of it.
    [[nodiscard]] bool IsTransformVisible(const engine::Transform& target) const;

    // --- Scene data ---
    engine::Ref<engine::Animator> _animator;
    bool _isAIControlled = false;
    int _playerIndex = 0;
    engine::Ref<Inventory::InventoryStorage> _inventoryStorage;
    bool _saveInventory = true;
    engine::Ref<engine::CharacterController> _characterController;
    /// Navigation for scripted walks.
    engine::Ref<MovementAI> _movementAi;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<TavikEngine::HealthBar> _healthBarUI;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRend;
    /// While set the character does not move (the paint match's cut-scenes).
    bool _cutSceneActive = false;
    bool _aiActive = false;
    /// The helicopter back to the hub; its ring shows on entering a tile without a pad.
    engine::Ref<Helicopter> _returnToHubHeli;
    /// Nothing sets it; read on tile entry.
    engine::Ref<Helicopter> _currentHeli;

    // --- State ---
    PlayerState _playerState = PlayerState::Unknown;
    CameraGameState _cameraState = CameraGameState::Unknown;
    PlayerIslandLocation _playerIslandLocation = PlayerIslandLocation::Unknown;
    /// Desired move direction in world space, length 0..1, y always 0.
    engine::Vector3 _moveDirection;
    /// Tile-buying speed; grows 5 % per physics step facing a tile for sale.
    float _buySpeed = 1.0f;
    engine::Ref<LevelChunk> _startChunk;
    engine::Ref<LevelChunk> _levelChunk;
    /// The last tile the ray met that was not for sale.
    engine::Ref<LevelChunk> _levelChunkForward;
    /// Missing or locked neighbours of the current tile.
    int _chunkWaterCount = 0;
    engine::Vector3 _snapIslandDir;
    engine::Vector3 _teamIslandDir;
    engine::Vector3 _lastIslandLocationPos;
    bool _isDead = false;
    bool _isInDeathSequence = false;
    int _health = 20;
    int _MaxHealth = 20;
    engine::Ref<engine::SkinnedMeshRenderer> _skinnedMeshRend;
    std::shared_ptr<engine::Material> _mainMaterial;
    engine::Ref<MatchArea> _matchArea;
    bool _hasRespawned = false;
    engine::Color _baseMainMaterialColor;
    float _hitTime = 0.0f;
    float _attackTime = 0.0f;
    AttackType _attackType = AttackType::Unknown;
    engine::Ref<AnimalAI> _attackAnimal;
    engine::Vector3 _lastAttackStartPos;
    engine::Ref<engine::TrailRenderer> _attackSwingTrail;
    float _bounceStepCountdown = 0.0f;
    float _bounceStepInterval = 0.0f;
    engine::Vector3 _bounceAnimPos;
    float _throwAnimTime = 0.0f;
    float _throwBackSwingTime = 0.0f;
    float _grabCooldownTime = 0.0f;
    /// Countdown from a grab to its throw; slows the character meanwhile.
    float _throwToMatchAreaTime = 0.0f;
    float _thrownBounceTime = 1.0f;
    float _NPCGetUpAnimTime = 0.0f;
    float _prevYawAngle = 0.0f;
    engine::Ref<engine::SceneObject> _collectItemObj;
    engine::Vector3 _collectItemBasePos;
    engine::Vector3 _collectItemBaseScale;
    /// Rise phase, 1 -> 0 at 2.382 per second.
    float _revealItemAnimTime = 0.0f;
    /// Shrink phase, 1 -> below 0.382 at 2.375 per second.
    float _collectItemAnimTime = 0.0f;
    /// Every guest interest asset, sorted by name; index = DatingAI::InterestType.
    std::vector<InterestItemData*> _orderedInterestItemData;

    // --- Grabbing and throwing guests (PlayerGrab.cpp) ---
    /// The grabbed guest, until it sits on the stage.
    engine::Ref<DatingAI> _grabbedNPC;
    engine::Ref<engine::SceneObject> _grabNPCObj;
    /// Lift, 1 -> 0 at 2.18 x _grabbedAngleDeltaFrac per second.
    float _grabNPCAnimTime = 0.0f;
    /// Settle after the lift, 1 -> below 0.382 at 2.375 per second.
    float _grabItemAnimTime = 0.0f;
    engine::Vector3 _grabbedNPStartEularAngles;
    engine::Vector3 _grabbedNPCStartPos;
    float _grabbedAngleDeltaFrac = 1.0f;
    float _heavyFootStepCountdown = 0.0f;
    float _timeSinceLastGrab = 0.0f;
    engine::Vector3 _grabbedDir;
    engine::Ref<Seat> _lastSeatGrab;
    engine::Ref<Couple> _lastMergeAreaGrab;
    engine::Vector3 _grabbedHoldPos;
    engine::Vector3 _fxPos;
    // The older merge flow: nothing sets these, so OldMatchingAnimFlow only drops the guest.
    bool _mergedMatched = false;
    engine::Ref<DatingAI> _mergePartnerNPC;
    void OldMatchingAnimFlow();
    void MatchFX(const engine::Vector3& pos);
    void IncorrectMatchFX(const engine::Vector3& pos);
    void SlapFX();

protected:
    void Awake() override;
    void Start() override;
    /// Physics step; an override must call this.
    void FixedUpdate() override;
    /// Per frame; an override must call this.
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    /// Leaving a couple point drops its highlight (PlayerGrab.cpp).
    void OnTriggerExit(engine::Collider& other) override;

private:
    void UpdateCollectItemAnim(float deltaTime);
    void UpdateAttack(float deltaTime);
    void UpdateHitFlash(float deltaTime);
    /// The registry's collect effect where the shrink ends, for 1.5 s.
    void SpawnCollectEffect();
    // Grab steps, in the order the frame runs them.
    void SelectNPCToGrabUpdate();
    void GrabOnContact(engine::Collider& seatCollider);
    void GrabNPCFX(engine::SceneObject* guestObject);
    void UpdateGrabNPCAnim(float deltaTime);
    void UpdateHoldingNPCFX(float deltaTime);
    void UpdateThrowIntoMatchArea(float deltaTime);
    void ReleaseNPCIntoMatchArea();
    void ThrowNPC();
    void UpdateThrownNPCAnim(float deltaTime);
    void DropGrabbedNPC(bool activeNavAgent = true);
    void EnterChunk(LevelChunk* chunk);
    void ExitChunk(LevelChunk* chunk);
    /// The tile ray: pays into a tile for sale straight ahead and frames it.
    void LevelChunkUpdate();
    void FrameTileForSale(const LevelChunk& chunk);
    void FindIslandLocation(bool ignoreDiagonals = false);
    [[nodiscard]] static engine::Vector3 IslandDirection(PlayerIslandLocation location, bool diagonal);
    void FallCheck();
    void SaveOnInventoryChanges();
    /// Hands the storage to the inventory HUD layer when that layer is registered.
    void InitInventoryLayer();
    void FaceStage();
    void LoadInterestItemData();
};
