/*
 * Runs a tile from scene load to unlock. Initialise snaps it to the grid, then reads the remaining
 * cost saved under its position; Buy lowers that cost and calls Unlock once nothing is left.
 * Unlock sets the flag at once and leaves the content, the animation and the _OnUnlock event to a
 * coroutine; tiles that follow a master unlock through that event. UpdateBounds reads neighbours
 * through LevelController, which must have indexed the tiles first. The static TWEENING flag is
 * shared by the tiles, so that an unlock during another tile's animation skips its own.
 */
#include "game/world/LevelChunk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "framework/TavikScriptableObjectReference.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/CameraManager.h"
#include "game/characters/CameraShake.h"
#include "game/characters/GuestManager.h"
#include "game/characters/PlayerBehaviourBase.h"
#include "game/characters/Player.h"
#include "game/world/ChunkBoundary.h"
#include "game/world/ChunkItem.h"
#include "game/world/CheatController.h"
#include "game/world/CurrencyController.h"
#include "game/world/GameData.h"
#include "game/world/GlobalDefines.h"
#include "game/world/GroundManager.h"
#include "game/world/LevelController.h"
#include "game/world/ParticleManager.h"
#include "presentation/SoundFacade.h"
#include "services/HapticManager.h"
#include "services/SaveDataFacade.h"

using engine::Vector3;
using TavikEngine::eHapticType;
using TavikEngine::HapticManager;
using TavikEngine::SoundFacade;
using TavikEngine::SaveData::SaveDataFacade;

ISLE_REGISTER_TYPE(LevelChunk, "LevelChunk") {
    type.Base<engine::Behaviour>()
        .Field("_costGold", &LevelChunk::_costGold)
        .Field("_playerBehaviour", &LevelChunk::_playerBehaviour)
        .Field("_masterLevelChunk", &LevelChunk::_masterLevelChunk)
        .Field("_dependancyLevelChunk", &LevelChunk::_dependancyLevelChunk)
        .Field("_parentDependancyLevelChunk", &LevelChunk::_parentDependancyLevelChunk)
        .Field("_debugColour", &LevelChunk::_debugColour)
        .Field("_chunkItem", &LevelChunk::_chunkItem)
        .Field("_collider", &LevelChunk::_collider)
        .Field("_lockedChunk", &LevelChunk::_lockedChunk)
        .Field("_unlocked", &LevelChunk::_unlocked)
        .Field("_groundManager", &LevelChunk::_groundManager)
        .Field("_boundry", &LevelChunk::_boundry)
        .Field("_chunkColorType", &LevelChunk::_chunkColorType)
        .Field("_chunkRend", &LevelChunk::_chunkRend)
        .Field("_squasherObj", &LevelChunk::_squasherObj)
        .Field("_groundObj", &LevelChunk::_groundObj)
        .Field("_surfaceObj", &LevelChunk::_surfaceObj)
        .Field("_northBoundaryCalc", &LevelChunk::_northBoundaryCalc)
        .Field("_eastBoundaryCalc", &LevelChunk::_eastBoundaryCalc)
        .Field("_southBoundaryCalc", &LevelChunk::_southBoundaryCalc)
        .Field("_westBoundaryCalc", &LevelChunk::_westBoundaryCalc)
        .Field("_boxColliderSizeCalcBypass", &LevelChunk::_boxColliderSizeCalcBypass)
        .Field("_isSurface", &LevelChunk::_isSurface)
        .Method("Initialise", &LevelChunk::Initialise)
        .Method("Buy", &LevelChunk::Buy)
        .Method("BuyFree", &LevelChunk::BuyFree)
        .Method("Unlock", &LevelChunk::Unlock)
        .Method("UpdateBounds", &LevelChunk::UpdateBounds)
        .Method("OnPlayerInteract", &LevelChunk::OnPlayerInteract);
}

namespace {
// A flag left true by an interrupted animation would keep later unlocks from playing theirs, so it
// is reset with the other statics.
const bool s_registered = engine::Statics::Register([] { LevelChunk::TWEENING = false; });

constexpr float kGridStep = 0.06666667f;  // 1/15 in single precision: snapped values sit a hair inside the multiples
constexpr float kFloorTileHeight = 1.75f;
constexpr float kSurfaceTileHeight = 2.0f;
constexpr float kPadHeightAboveGround = 1.875f;

// In the default rounding mode 14.999999 becomes 15. A plain cast would give 14 and miss the grid
// cell.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// The whole part of a payment speed; NaN pays nothing, anything past the int range pays the most.
double WholeSpeed(float speed) {
    if (std::isnan(speed) || speed <= 0.0f) return 0.0;
    // Tested before anything is narrowed. The literal becomes 2147483648 as a float, so the
    // largest speeds are capped one below that.
    if (speed >= 2147483647.0f) return 2147483647.0;
    return std::trunc(static_cast<double>(speed));
}

// Penner's equations in their start/end/value form.
float EaseInElastic(float start, float end, float value) {
    // From here on `end` holds the distance from start, not the end value. The two exact returns
    // below keep the ends free of the sine term's rounding.
    end -= start;
    const float p = 0.3f;
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + end;
    const float s = p / 4.0f;
    value -= 1.0f;
    return -(end * std::pow(2.0f, 10.0f * value) * std::sin((value - s) * (2.0f * std::numbers::pi_v<float>) / p)) + start;
}

// Four parabolas that meet at the value `end`. With a range of 0 to 1, value 1 takes the last one:
// 7.5625 x (0.125 / 2.75)² + 0.984375 = 1.
float EaseOutBounce(float start, float end, float value) {
    end -= start;
    if (value < 1.0f / 2.75f) return end * (7.5625f * value * value) + start;
    if (value < 2.0f / 2.75f) {
        value -= 1.5f / 2.75f;
        return end * (7.5625f * value * value + 0.75f) + start;
    }
    if (value < 2.5f / 2.75f) {
        value -= 2.25f / 2.75f;
        return end * (7.5625f * value * value + 0.9375f) + start;
    }
    value -= 2.625f / 2.75f;
    return end * (7.5625f * value * value + 0.984375f) + start;
}

// Values above 1 turn back down: over a range of 0 to 1, value 1.3 gives 1.3 x 0.7 = 0.91. The
// reveal animation reaches that part of the curve.
float EaseOutQuad(float start, float end, float value) {
    end -= start;
    return -end * value * (value - 2.0f) + start;
}
}  // namespace

// -- Grid and keys ------------------------------------------------------------------------

float LevelChunk::SnapDimension(float x) {
    // For x = 22 the step count is about 1.47, which rounds to 1 and gives 14.999999; x = 23 gives
    // about 1.53 and lands on step 2.
    const float steps = x * kGridStep;
    return std::nearbyint(steps) / kGridStep;
}

std::string LevelChunk::SaveKey(float x, float z) {
    // The casts drop the fraction, so the key holds 14 where the grid coordinate is 15. Rounding
    // here, or changing the snap step, would leave stored costs under keys that are no longer
    // looked up.
    return "chunk_" + std::to_string(static_cast<int>(x)) + "-" + std::to_string(static_cast<int>(z));
}

std::string LevelChunk::Key() const {
    // Read from the live position, so the tile must be snapped before its key is used and must not
    // move afterwards.
    const Vector3 p = transform().position();
    return SaveKey(p.x, p.z);
}

engine::Vector3 LevelChunk::_pPosition() const { return transform().position(); }

engine::SceneObject* LevelChunk::PadObject() const { return _lockedChunk ? &_lockedChunk->sceneObject() : nullptr; }

engine::Color LevelChunk::GetChunkColorForObjTinting(const engine::Color& chunkCol) {
    float h = 0.0f, s = 0.0f, v = 0.0f;
    engine::Color::RGBToHSV(chunkCol, h, s, v);
    engine::Color full = engine::Color::HSVToRGB(h, 1.0f, 1.0f);
    full.a = 1.0f;
    return full;
}

void LevelChunk::SnapChunkToGridAndSetColliderSize() {
    // Tiles under an instantiated parent keep their position, trigger size and pad placement as
    // they are.
    if (engine::SceneObject* parent = sceneObject().parent(); parent != nullptr && parent->name().find("(Clone)") != std::string::npos) {
        return;
    }
    const Vector3 p = transform().position();
    transform().position(Vector3(SnapDimension(p.x), _isSurface ? kSurfaceTileHeight : kFloorTileHeight, SnapDimension(p.z)));
    if (_collider && !_boxColliderSizeCalcBypass) {
        // With a 15-unit tile, scale 1 and a radius of 0.5 this is 15 x (0.95 - 0.375) = 8.625. A
        // larger character gets a smaller trigger volume.
        const float size = static_cast<float>(GlobalDefines::CHUNK_SIZE) *
                           (SKIN_WIDTH / transform().localScale().x - 0.75f * Player::GetRadius());
        _collider->size(Vector3(size, size, size));
        const Vector3 centre = _collider->center();
        // Adding half the size keeps the bottom of the volume at the same local height whatever
        // the size comes to.
        _collider->center(Vector3(centre.x, size / 2.0f + static_cast<float>(GlobalDefines::CHUNK_SIZE), centre.z));
    }
    if (engine::SceneObject* pad = PadObject()) {
        // A first guess from the price alone. Initialise decides again once the saved cost and the
        // dependency are known.
        pad->SetActive(_costGold > 0.0);
        _lockedChunk->UpdateCostText(_costGold);
        engine::Transform& padTransform = pad->transform();
        padTransform.rotation(engine::Quaternion::identity());
        const Vector3 padPos = padTransform.position();
        // The pad keeps its own x and z; just its height follows the ground object, or world
        // height 0 without one.
        const float ground = _groundObj ? _groundObj->transform().position().y : 0.0f;
        padTransform.position(Vector3(padPos.x, ground + kPadHeightAboveGround, padPos.z));
    }
}

// -- Initialisation, loading and saving ---------------------------------------------------

void LevelChunk::Initialise() {
    // The order of these three steps matters: the snap fixes the position that the save key is
    // made from, and the full price is set before Load so that it stands when nothing is stored.
    SnapChunkToGridAndSetColliderSize();
    _cost = _costGold;
    Load();
    if (_masterLevelChunk) {
        // The master loads its own save here, as it may come later in the list. A master that is
        // not yet snapped, or is free and not yet initialised, can still read as locked on the
        // first pass; the later passes correct that.
        _masterLevelChunk->Load();
        _isUnlocked = _masterLevelChunk->_isUnlocked;
    } else if (_costGold == 0.0 || _cost == 0.0) {
        _isUnlocked = true;
    }
    if (const GameData* gameData = TavikScriptableObjectReference::GetScriptableObject<GameData>()) {
        _buyInterval = gameData->_chunkBuyInterval;
    }
    const Vector3 p = transform().position();
    // Rounded from the snapped position to whole multiples of the tile size. LevelController
    // builds its cell keys from these two numbers, so it has to index the tiles after this.
    _xPos = RoundHalfEven(p.x);
    _zPos = RoundHalfEven(p.z);
    if (_unlocked) _unlocked->SetActive(_isUnlocked);
    if (engine::SceneObject* pad = PadObject()) {
        bool dependencyPaid = true;
        if (_dependancyLevelChunk) {
            // A dependency that has not been initialised still has a cost of 0 and counts as paid.
            // The answer is right from the second pass on, when its price or saved cost is in
            // place.
            dependencyPaid = _dependancyLevelChunk->_cost <= 0.0;
            engine::Log::Info(_dependancyLevelChunk->name() + " dependantLevelChunkUnlocked:" + (dependencyPaid ? "True" : "False") +
                              " [" + name() + "]");
        }
        // A follower of a master shows no pad, since it is unlocked through the master and not
        // paid for.
        pad->SetActive(dependencyPaid && !_masterLevelChunk && !_isUnlocked);
    }
    RefreshCostText();
    // The height is cached here for the neighbours, whose UpdateBounds folds it into the shared
    // level heights.
    if (_isSurface) {
        if (_surfaceObj) _surfaceHeight = _surfaceObj->transform().position().y;
    } else if (_groundObj) {
        _floorHeight = _groundObj->transform().position().y;
    } else {
        engine::Log::Error(name() + " _groundObj null", this);
    }
}

void LevelChunk::RefreshCostText() {
    if (!_isUnlocked && _lockedChunk) _lockedChunk->UpdateCostText(_cost);
}

void LevelChunk::Load() {
    const std::string key = Key();
    // Without a stored value the caller's `_cost` stands, which is how a new game starts at full
    // price.
    if (!SaveDataFacade::HasKey(key)) return;
    _cost = SaveDataFacade::GetDouble(key, _cost);
    // Loading can unlock a tile but does not lock one again, even when the stored cost is above 0.
    if (_cost <= 0.0) _isUnlocked = true;
}

void LevelChunk::Save() { SaveDataFacade::SetDouble(Key(), _cost); }

bool LevelChunk::GetUnlockVisible() const {
    engine::SceneObject* pad = PadObject();
    return pad != nullptr && pad->activeInHierarchy();
}

// -- Buying -------------------------------------------------------------------------------

bool LevelChunk::Buy(float speed) {
    const double money = CurrencyController::_money;
    if (money < 1.0) return false;
    const float now = engine::Time::time();
    // Calls inside the interval pay nothing but still return true, because the purchase is going
    // on. False is kept for a lack of money.
    if (_previousBuyTime >= now - _buyInterval) return true;
    // Money stays in double: a float copy rounds up above 2^24 and could pay more than there is.
    const double payment = std::min({_cost, money, WholeSpeed(speed)});
    CurrencyController::DeductMoney(payment);
    _cost -= payment;
    if (payment > 0.0) HapticManager::DoHaptic(eHapticType::LIGHT_IMPACT);
    RefreshCostText();
    if (_cost <= 0.0) {
        Unlock(0.0f);
    } else {
        SoundFacade::TryPlayOneShotSFX("ChunkUnlocking", &transform());
    }
    // With the cheat on, progress lasts for the session and the stored cost stays as it was.
    if (!CheatController::DoBypassSaveChunkUnlocked()) Save();
    _previousBuyTime = now;
    return true;
}

bool LevelChunk::BuyFree() {
    // The cost is cleared before saving, because the save holds the cost and not the flag; Load
    // takes a stored 0 as unlocked. No money, interval or cheat is checked on this path.
    _cost = 0.0;
    Unlock(0.0f);
    Save();
    _previousBuyTime = engine::Time::time();
    return true;
}

// -- Unlocking ----------------------------------------------------------------------------

void LevelChunk::Unlock(float tweenDelay) {
    CameraManager::AdjustScreenHorizontalBias(0.5f, false);
    CameraManager::AdjustScreenVerticalBias(0.5f, false);
    SoundFacade::TryPlayOneShotSFX("unlockChunkExplode");
    HapticManager::DoHaptic(eHapticType::MEDIUM_IMPACT);
    // Set before the bounds refresh, which reads it to open the walls between this tile and its
    // neighbours and to show locked tiles beside it. The tile's own content waits for the
    // coroutine.
    _isUnlocked = true;
    LevelController::UpdateAllChunkBounds();
    StartCoroutine(UnlockRoutine(tweenDelay));
}

// Runs the visible part of the unlock in a fixed order: content on, pads switched, animation
// started, then the event one frame end later. Listeners of `_OnUnlock` can therefore count on the
// content being active.
engine::Routine LevelChunk::UnlockRoutine(float tweenDelay) {
    co_await engine::WaitForSeconds(tweenDelay);
    co_await engine::WaitForEndOfFrame();
    LevelController::UpdateAllChunkBounds();
    if (_unlocked && _isUnlocked) _unlocked->SetActive(true);
    if (engine::SceneObject* pad = PadObject()) pad->SetActive(false);
    if (_parentDependancyLevelChunk) {
        if (engine::SceneObject* pad = _parentDependancyLevelChunk->PadObject()) pad->SetActive(true);
    }
    // The tile that finds the flag clear takes it. Others that unlock meanwhile still show their
    // content and raise their event, just without the animation.
    if (!TWEENING) {
        TWEENING = true;
        if (CheatController::DoExperimentalChunkUnlock()) {
            // Starts the countdown that Update steps through StepRevealAnimation, which clears
            // TWEENING at its end. The punch below clears it in its completion callback instead.
            _chunkUnlockAnimTime = 1.0f;
        } else {
            engine::DOPunchScale(transform(), Vector3(0.15f, 0.0f, 0.15f), 0.5f, 10, 1.0f).OnComplete([] { TWEENING = false; });
        }
    }
    co_await engine::WaitForEndOfFrame();
    _OnUnlock.Invoke();
    StartAnimals();
    GuestManager::RefreshCouplePointCount();
}

bool LevelChunk::TryGetPlayerBehaviour(PlayerBehaviourBase*& behaviour) const {
    behaviour = _playerBehaviour.get();
    return behaviour != nullptr;
}

void LevelChunk::OnMasterLevelChunkUnlocked() {
    // A random delay for each follower keeps a group under one master from appearing in the same
    // frame.
    Unlock(static_cast<float>(engine::Random::Range(0.1f, 0.3f)));
}

void LevelChunk::Init() { StartAnimals(); }

void LevelChunk::StartAnimals() {
    if (!_unlocked) return;
    // UpdateBounds comes through here on each refresh of an unlocked tile, so the three calls
    // below are repeated on animals that already run and must put up with that.
    for (AnimalAI* animal : _unlocked->GetComponentsInChildren<AnimalAI>(true)) {
        engine::Log::Info("ANIMAL ACTIVATE " + animal->name());
        animal->OnEnterChunk(this);
        animal->StartBrain();
        animal->ShowHealthBar();
    }
}

void LevelChunk::UpdateBounds() {
    const std::array<LevelChunk*, 4> neighbours = LevelController::GetNeighbours(this);
    // The order is north, east, south, west. It has to match both GetNeighbours and the order of
    // the boundary's colliders, as one index is used for all three.
    const bool sideFlags[4] = {_northBoundaryCalc, _eastBoundaryCalc, _southBoundaryCalc, _westBoundaryCalc};
    bool unlockedNeighbour = false;
    for (std::size_t i = 0; i < 4; ++i) {
        LevelChunk* n = neighbours[i];
        if (_boundry && i < _boundry->_boundingColliders.size()) {
            if (engine::BoxCollider* wall = _boundry->_boundingColliders[i].get()) {
                // A wall stands where the side is flagged and the tile beyond it is missing or
                // still locked. It drops at the first refresh after that neighbour unlocks.
                wall->sceneObject().SetActive(sideFlags[i] && (n == nullptr || !n->_isUnlocked));
            }
        }
        if (n == nullptr) continue;
        if (_isSurface) {
            // The shared heights are running maxima: a refresh can raise them but not lower them.
            // This tile's own kind picks which of the neighbour's heights is read.
            LevelController::LEVEL_SURFACE_HEIGHT = std::max(LevelController::LEVEL_SURFACE_HEIGHT, n->_surfaceHeight);
        } else {
            LevelController::LEVEL_FLOOR_HEIGHT = std::max(LevelController::LEVEL_FLOOR_HEIGHT, n->_floorHeight);
        }
        if (!_isUnlocked && n->_isUnlocked) unlockedNeighbour = true;
    }
    // A locked tile is shown just when it touches an unlocked one, so the hub reveals itself one
    // ring at a time.
    sceneObject().SetActive(_isUnlocked || unlockedNeighbour);
    if (_isUnlocked) Init();
}

void LevelChunk::SetChunkColor(const engine::Color& targetColor) {
    _chunkColor = targetColor;
    // Marks a request that LateUpdate picks up, so several changes within a frame start one fade.
    _chunkColorChanged = true;
}

void LevelChunk::OnPlayerInteract() {
    if (_chunkItem) _chunkItem->OnInteract();
}

// -- Engine callbacks ---------------------------------------------------------------------

void LevelChunk::Awake() {
    // The callback captures `this`, so the token is kept for OnDestroy to remove it before the
    // master can call into a destroyed tile.
    if (_masterLevelChunk) _masterToken = _masterLevelChunk->_OnUnlock.Add([this] { OnMasterLevelChunkUnlocked(); });
    if (_chunkRend && !_chunkMaterial) _chunkMaterial = _chunkRend->material();
    // Taken before any animation touches the scale. The reveal multiplies this value and returns
    // to it, so errors do not build up.
    _baseScale = transform().localScale();
}

void LevelChunk::OnDestroy() {
    if (_masterLevelChunk && _masterToken != 0) _masterLevelChunk->_OnUnlock.Remove(_masterToken);
    _masterToken = 0;
}

void LevelChunk::Update() {
    if (_chunkUnlockAnimTime > 0.0f) StepRevealAnimation();
    if (_colorChangeAnimTime > 0.0f) {
        // Falls from 1 to 0 in about 0.72 seconds (1 / 1.382), and the material's slider follows
        // it.
        _colorChangeAnimTime = std::max(_colorChangeAnimTime - 1.382f * engine::Time::deltaTime(), 0.0f);
        if (_chunkMaterial) _chunkMaterial->SetFloat("_Slider", _colorChangeAnimTime);
    }
}

void LevelChunk::LateUpdate() {
    if (!_chunkColorChanged) return;
    // The request stays pending while there is no material.
    if (!_chunkMaterial) {
        engine::Log::Info(name() + " LEVEL CHUNK MATERIAL NOT FOUND", this);
        return;
    }
    _colorChangeAnimTime = 1.0f;
    _chunkColorChanged = false;
}

// Moves the reveal on by one frame and sets the scale from a blend of easing curves. Time runs
// backwards: t starts near 1 and the animation ends when it drops below 0.
void LevelChunk::StepRevealAnimation() {
    const float t = _chunkUnlockAnimTime - engine::Time::deltaTime() * CheatController::GetChunkUnlockTimeSpeed();
    _chunkUnlockAnimTime = t;
    const float B = CheatController::GetChunkUnlockBounceAmount();
    const float T = CheatController::GetChunkUnlockTightness();
    const float R = CheatController::GetChunkUnlockRiseAndFall();
    const float O = CheatController::GetOvershootCurve(t);
    const float C = CheatController::GetBounceCurve(t);
    // E and Bo both go from 0 to 1 as t falls from 1 to 0, one with an elastic swing and the other
    // with bounces.
    const float E = EaseInElastic(1.0f, 0.0f, t);
    const float Bo = EaseOutBounce(0.0f, 1.0f, 1.0f - t);
    const float b = t - 0.3f;
    // The argument is 1.3 - t, so Q climbs from 0.51 to its peak of 1 at t = 0.3 and then sinks to
    // 0.91.
    const float Q = EaseOutQuad(0.0f, 1.0f, 1.0f - b);
    // The share of the bounce in the mix. With B and T both 0.5 it is 0.75 x C, and the overshoot
    // part gets the rest.
    const float W = (B + (1.0f - B) * T) * C;
    // R blends two motions: 0 gives the overshoot and bounce mix, 1 the rise and fall. At R = 1
    // the scale starts near 0.83 and ends near 0.95, so the last step has to set the base scale
    // itself.
    const float S = (1.0f - R) * (((1.0f - B) + B * E) * O * (1.0f - W) + W * Bo) +
                    R * (Q + 0.55679f * (0.618f * b + 0.28f * (1.0f - b * b)));
    // The curves come from tunable settings, so a result that is infinite or not a number is
    // dropped and the previous scale stays for that frame.
    if (std::isfinite(S)) transform().localScale(_baseScale * S);
    // 1 - t is the elapsed part: a setting of 0.3 fires once t is 0.7 or less. The flag is not
    // cleared again, so a tile does this once.
    if (!_shownUnlockParticleFX && CheatController::GetChunkParticleUnlockTime() <= 1.0f - t) {
        _shownUnlockParticleFX = true;
        if (engine::Template* dust = ParticleManager::Get_DustChunkRevealFX(); dust != nullptr && _groundObj) {
            // Half a tile along x and an eighth of one up from the ground, as the dust was made to sit.
            const engine::Vector3 at = _groundObj->transform().position() + engine::Vector3{7.5f, 1.875f, 0.0f};
            if (engine::SceneObject* instance = engine::Instantiate(*dust, at, engine::Quaternion::identity())) {
                // The dust does not remove itself here, so its destruction is scheduled 8 seconds
                // ahead.
                engine::Destroy(instance, 8.0f);
            }
        }
        // The shake does not depend on the dust and comes even when there is no effect or ground
        // object.
        CameraShake::Shake(1.0f, 1.0f, 5.0f);
    }
    if (t < 0.0f) {
        _chunkUnlockAnimTime = 0.0f;
        transform().localScale(_baseScale);
        TWEENING = false;
    }
}

void LevelChunk::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& entering = other.sceneObject();
    if (!entering.CompareTag(GlobalDefines::TAG_PLAYER)) return;
    // Told to the character that entered, so a rival never moves the human player's tile.
    entering.SendMessage("OnEnterChunk", engine::Variant(static_cast<const engine::Object*>(this)),
                         engine::SendMessageOptions::DontRequireReceiver);
    if (_chunkItem) _chunkItem->ToggleHighlight(true);
}

void LevelChunk::OnTriggerExit(engine::Collider& other) {
    engine::SceneObject& leaving = other.sceneObject();
    if (!leaving.CompareTag(GlobalDefines::TAG_PLAYER)) return;
    // Mirrors the entry: the leaving character is told first, then the item's highlight goes off.
    leaving.SendMessage("OnExitChunk", engine::Variant(static_cast<const engine::Object*>(this)),
                        engine::SendMessageOptions::DontRequireReceiver);
    if (_chunkItem) _chunkItem->ToggleHighlight(false);
}
