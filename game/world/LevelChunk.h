#pragma once
// One square tile of the hub, 15 by 15 units on the grid. Locked tiles show a buy pad with
// the remaining cost; the character pays into it with Buy at every physics step it stands
// facing the pad. The remaining cost is stored after every payment under
// "chunk_" + x + "-" + z (world x and z truncated toward zero), so half-paid tiles keep
// their progress. A tile may follow a master tile, wait for a dependency to be paid, and
// switch on a parent dependency's pad when it unlocks.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/LockedChunk.h"

class ChunkBoundary;
class ChunkItem;
class GroundManager;
class PlayerBehaviourBase;

class LevelChunk : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LevelChunk] ";
    /// Share of the tile the trigger volume covers before the character's radius is taken off.
    static constexpr float SKIN_WIDTH = 0.95f;

    enum class ChunkColorType : std::int32_t { player = 0, enemy = 1, unclaimed = 2, unknown = 3 };

    // Editor data.
    double _costGold = 0.0;  ///< Price in money; 0 is free (unlocked from the start).
    engine::Ref<PlayerBehaviourBase> _playerBehaviour;  ///< Optional per-tile behaviour of the character.
    engine::Ref<LevelChunk> _masterLevelChunk;
    engine::Ref<LevelChunk> _dependancyLevelChunk;        ///< This pad shows once that tile is paid.
    engine::Ref<LevelChunk> _parentDependancyLevelChunk;  ///< Its pad is switched on when this tile unlocks.
    engine::Color _debugColour = engine::Color::white();
    engine::Ref<ChunkItem> _chunkItem;
    engine::Ref<engine::BoxCollider> _collider;  ///< The trigger volume.
    engine::Ref<LockedChunk> _lockedChunk;       ///< The buy pad.
    engine::Ref<engine::SceneObject> _unlocked;  ///< Content shown once unlocked.
    engine::Ref<GroundManager> _groundManager;  ///< Not driven by the tile.
    engine::Ref<ChunkBoundary> _boundry;
    ChunkColorType _chunkColorType = ChunkColorType::unknown;
    engine::Ref<engine::MeshRenderer> _chunkRend;
    engine::Ref<engine::SceneObject> _squasherObj;
    engine::Ref<engine::SceneObject> _groundObj;   ///< Its world height is the floor height.
    engine::Ref<engine::SceneObject> _surfaceObj;  ///< Its world height is the surface height.
    bool _northBoundaryCalc = false, _eastBoundaryCalc = false, _southBoundaryCalc = false, _westBoundaryCalc = false;
    bool _boxColliderSizeCalcBypass = false;  ///< Keep the trigger volume's editor size.
    bool _isSurface = false;                  ///< Stands at 2.0 rather than 1.75.

    // Run-time state.
    engine::Vector3 _baseSurfaceLocalPos;
    std::shared_ptr<engine::Material> _chunkMaterial;
    bool _isUnlocked = false;  ///< Only ever goes from false to true.
    int _xPos = 0, _zPos = 0;  ///< Grid coordinates: multiples of 15.
    int _costRes1 = 0, _costRes2 = 0;
    double _cost = 0.0;  ///< Remaining cost; 0 or less is paid.
    float _previousBuyTime = 0.0f;
    float _buyInterval = 1.0f / 30.0f;  ///< Least seconds between two payments.
    bool _chunkColorChanged = false;
    float _colorChangeAnimTime = 0.0f;
    engine::Color _chunkColor{0.5f, 0.5f, 0.5f, 1.0f};
    float _floorHeight = 0.0f, _surfaceHeight = 0.0f;
    bool _territorySetup = false;
    float _chunkUnlockAnimTime = 0.0f;
    bool _shownUnlockParticleFX = false;
    engine::Vector3 _baseScale = engine::Vector3::one();
    engine::Event<> _OnUnlock;  ///< Raised once the unlock sequence has shown the content.

    /// An unlock animation of some tile runs; the camera director then ignores bias requests.
    static inline bool TWEENING = false;

    /// One initialisation pass; the level controller runs three over all tiles.
    void Initialise();
    /// One buying step at `speed` (whole part paid per step); false when money is below 1.
    bool Buy(float speed);
    /// Unlocks at no cost; always true.
    bool BuyFree();
    void Save();
    void Load();
    /// The pad's object is active in the hierarchy (false without a pad).
    [[nodiscard]] bool GetUnlockVisible() const;
    /// Refreshes walls, visibility and the shared floor heights from the grid neighbours.
    void UpdateBounds();
    /// Starts the unlock sequence after `tweenDelay` seconds.
    void Unlock(float tweenDelay = 0.0f);
    void OnMasterLevelChunkUnlocked();
    /// Starts the animals of an unlocked tile.
    void Init();
    /// Hands the animals of the unlocked content their home tile and (re)starts them.
    void StartAnimals();
    void SetChunkColor(const engine::Color& targetColor);
    void OnPlayerInteract();

    template <typename T>
    [[nodiscard]] T* FindSingleComponentInChunk() const;
    template <typename T>
    [[nodiscard]] std::vector<T*> FindComponentsInUnlockedChunk() const;

    [[nodiscard]] bool _pIsUnLocked() const { return _isUnlocked; }
    [[nodiscard]] engine::Vector3 _pPosition() const;
    [[nodiscard]] int _pXPos() const { return _xPos; }
    [[nodiscard]] int _pZPos() const { return _zPos; }
    [[nodiscard]] engine::Color _pDebugColour() const { return _debugColour; }
    [[nodiscard]] double GetUnlockCost() const { return _cost; }
    [[nodiscard]] double GetCost() const { return _cost; }
    [[nodiscard]] float GetSurfaceHeight() const { return _surfaceHeight; }
    [[nodiscard]] float GetGroundHeight() const { return _floorHeight; }
    [[nodiscard]] engine::BoxCollider* GetBoxCollider() const { return _collider.get(); }
    [[nodiscard]] double GetRes1Cost() const { return _costRes1; }
    [[nodiscard]] double GetRes2Cost() const { return _costRes2; }
    [[nodiscard]] engine::SceneObject* GetUnlockGameObject() const { return _unlocked.get(); }
    [[nodiscard]] bool IsEnemyTerritory() const { return _chunkColorType == ChunkColorType::enemy; }
    [[nodiscard]] bool IsUnclaimed() const { return _chunkColorType == ChunkColorType::unclaimed; }
    /// The tile's player behaviour in `behaviour`; false (and null) when the tile names none.
    bool TryGetPlayerBehaviour(PlayerBehaviourBase*& behaviour) const;

    /// One coordinate snapped to the grid in single precision: x × 0.06666667, rounded half to
    /// even, ÷ 0.06666667. Step 1 gives 14.999999, step 2 29.999998.
    [[nodiscard]] static float SnapDimension(float x);
    /// The save key of a tile standing at world (x, z): "chunk_14-29" for (14.999999, 29.999998).
    [[nodiscard]] static std::string SaveKey(float x, float z);
    /// The same hue at full saturation and value, alpha 1.
    [[nodiscard]] static engine::Color GetChunkColorForObjTinting(const engine::Color& chunkCol);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SnapChunkToGridAndSetColliderSize();
    void RefreshCostText();
    void StepRevealAnimation();
    engine::Routine UnlockRoutine(float tweenDelay);
    [[nodiscard]] engine::SceneObject* PadObject() const;
    [[nodiscard]] std::string Key() const;

    engine::EventToken _masterToken = 0;
};

template <typename T>
T* LevelChunk::FindSingleComponentInChunk() const {
    if (engine::SceneObject* pad = PadObject()) return pad->GetComponentInChildren<T>(true);
    if (_unlocked) return _unlocked->GetComponentInChildren<T>(true);
    return nullptr;
}

template <typename T>
std::vector<T*> LevelChunk::FindComponentsInUnlockedChunk() const {
    if (PadObject() == nullptr || !_unlocked) return {};
    return _unlocked->GetComponentsInChildren<T>(true);
}
