/*
 * Turns joystick input into walking and keeps the character's position saved. The first character
 * to wake is held in _instance, and static calls such as UpdateMoveDirection and WalkToPos act on
 * that one. Start restores the saved position, hooks saving to inventory changes and starts a loop
 * that saves and lifts a fallen character back up. Each frame, Update advances the timers first
 * and then leaves early for a match in progress, a hit, a cut-scene or AI control, so animations
 * go on while walking stops. ChangeState tells the camera about a new state before storing it.
 */
#include "game/characters/Player.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "presentation/HealthBar.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/characters/CameraManager.h"
#include "game/characters/InterestItemData.h"
#include "game/world/Helicopter.h"
#include "game/characters/MatchArea.h"
#include "game/characters/MovementAI.h"
#include "game/characters/OpponentManager.h"
#include "game/world/InventoryStorage.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "services/SaveDataFacade.h"

using TavikEngine::SaveData::SaveDataFacade;

bool Player::TWEENING = false;
bool Player::GRABBING_BLOCKED = false;
engine::Ref<Player> Player::_instance;

namespace {

// The registered function puts both flags back to false and drops _instance, so the next character
// to wake can claim it again.
const bool s_registered = engine::Statics::Register([] {
    Player::TWEENING = false;
    Player::GRABBING_BLOCKED = false;
    Player::_instance.reset();
});

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Dictionary order as the phone would sort names: letters compare without case first, and
// only a tie puts lower case ahead of upper case.
bool NameBefore(const std::string& a, const std::string& b) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    const auto folded = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](unsigned char x, unsigned char y) { return folded(x) < folded(y); });
    if (less) return true;
    // Neither name coming first means they are equal apart from case, and so of equal length; only
    // then does the byte loop below decide.
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [&](unsigned char x, unsigned char y) { return folded(x) < folded(y); });
    if (greater) return false;
    // The first differing byte settles the tie: for "apple" and "Apple" it is the first one, and
    // "apple" goes ahead. Identical names fall through to false, as a sort comparison must never
    // put an element before itself.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
    }
    return false;
}

}  // namespace

// The strings are the registered names and need not match the C++ member: "OnEnterChunk" leads to
// OnEnterChunkMessage, because OnEnterChunk itself is the static call that takes a plain pointer.
ISLE_REGISTER_TYPE(Player, "Player") {
    type.Base<engine::Behaviour>()
        .Field("_animator", &Player::_animator)
        .Field("_isAIControlled", &Player::_isAIControlled)
        .Field("_playerIndex", &Player::_playerIndex)
        .Field("_saveInventory", &Player::_saveInventory)
        .Field("_inventoryStorage", &Player::_inventoryStorage)
        .Field("_healthBarUI", &Player::_healthBarUI)
        .Field("_characterController", &Player::_characterController)
        .Field("_movementAi", &Player::_movementAi)
        .Field("_navMeshAgent", &Player::_navMeshAgent)
        .Field("skinnedMeshRend", &Player::skinnedMeshRend)
        .Field("_cutSceneActive", &Player::_cutSceneActive)
        .Field("_returnToHubHeli", &Player::_returnToHubHeli)
        .Method("OnEnterChunk", &Player::OnEnterChunkMessage)
        .Method("OnExitChunk", &Player::OnExitChunkMessage)
        .Field("_attackSwingTrail", &Player::_attackSwingTrail)
        .Method("HideHealthBar", &Player::HideHealthBar)
        .Method("Save", &Player::Save)
        .Method("SlapFX", &Player::SlapFX);
}

// [SECTION] Static accessors ------------------------------------------------------------

void Player::UpdateMoveDirection(const engine::Vector3& direction) {
    // Pixels become a direction of length 0 to 1. A drag of (9, 12) has length 15 and gives (0.6,
    // 0, 0.8), full speed; (30, 0) gives length 2 and is cut to (1, 0, 0); (7.5, 0) stays at half
    // speed. The value is kept until the next call or until a throw clears it.
    Player* player = _instance.get();
    if (player == nullptr) return;
    engine::Vector3 scaled = direction / MAX_PIXEL_DISTANCE;
    if (scaled.magnitude() > 1.0f) scaled = scaled.normalized();
    player->_moveDirection = {scaled.x, 0.0f, scaled.y};
}

engine::Vector3 Player::GetDesiredMoveDirection() { return _instance ? _instance->_moveDirection : engine::Vector3{}; }

engine::Transform* Player::GetTransform() {
    if (Player* player = _instance.get()) return &player->transform();
    // Before any character has woken, a lookup by object name stands in, so callers can still get
    // a position; the result is null when that fails too.
    engine::SceneObject* named = engine::SceneObject::Find("Player");
    return named != nullptr ? &named->transform() : nullptr;
}

engine::Animator* Player::GetAnimator() { return _instance ? _instance->_animator.get() : nullptr; }

Inventory::InventoryStorage* Player::GetInventoryStorage() { return _instance ? _instance->_inventoryStorage.get() : nullptr; }

Player::CameraGameState Player::GetCameraGameState() {
    return _instance ? _instance->_cameraState : CameraGameState::Unknown;
}

Player::PlayerState Player::GetPlayerGameState() { return _instance ? _instance->_playerState : PlayerState::Unknown; }

float Player::GetRadius() {
    Player* player = _instance.get();
    if (player == nullptr || !player->_characterController) return 0.5f;
    return player->_characterController->radius();
}

// Each try shifts pos by a random offset on the ground plane and asks for a mesh point near it.
// With radius 3 the offsets run from -3 to 3 on each axis and the search reaches 1.854 units. The
// offsets fill a square, so a corner lies about 1.41 times the radius away. After ten misses the
// caller gets pos back, which need not be on the mesh.
engine::Vector3 Player::GetRandomNavmeshPosition(const engine::Vector3& pos, float radius) {
    constexpr int kTries = 10;
    constexpr int kWalkableArea = 1;
    for (int i = 0; i < kTries; ++i) {
        const float x = engine::Random::Range(-radius, radius);
        const float z = engine::Random::Range(-radius, radius);
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(pos + engine::Vector3{x, 0.0f, z}, hit, radius * 0.618f, kWalkableArea)) return hit.position;
    }
    return pos;
}

void Player::OnStopMovement() {
    Player* player = _instance.get();
    if (player == nullptr) return;
    // The walk is ended by giving it the character's own position as the target; the agent is then
    // set on the same spot.
    if (player->_movementAi) player->_movementAi->MoveToPosition(player->transform().position());
    if (player->_navMeshAgent) player->_navMeshAgent->Warp(player->transform().position());
    if (player->_animator) player->_animator->SetBool("RUN", false);
}

void Player::WalkToPos(const engine::Vector3& pos) {
    Player* player = _instance.get();
    if (player == nullptr) return;
    AnimIdle();
    // Success is false both when the destination is refused and when there is no movement
    // component. It goes to the log alone, so callers cannot tell whether the walk began.
    const bool success = player->_movementAi && player->_movementAi->SetDestination(pos);
    engine::Log::Info("WalkToPos:" + pos.ToString() + " success:" + BoolText(success));
}

void Player::AnimIdle() {
    if (engine::Animator* animator = GetAnimator()) animator->Play("Idle");
}

void Player::AnimWin() {
    if (engine::Animator* animator = GetAnimator()) animator->Play("Celebrate");
}

void Player::AnimWave() {
    if (engine::Animator* animator = GetAnimator()) animator->Play("Wave");
}

// [SECTION] Life -----------------------------------------------------------------------

void Player::Awake() {
    // The first character wins, rivals included; a later one never replaces it.
    if (!_instance) _instance = this;
    LoadInterestItemData();
}

void Player::LoadInterestItemData() {
    // A filled list is left as it is, so a repeated call neither reloads nor reorders it.
    if (!_orderedInterestItemData.empty()) return;
    _orderedInterestItemData = engine::Resources::LoadAll<InterestItemData>("InterestItemData");
    // GetItemDataFromType uses the position in this sorted list as the interest type, so asset
    // names carry meaning: a new asset that sorts first moves every other one up by one index. The
    // stable sort keeps assets of equal name in the order they were loaded.
    std::stable_sort(_orderedInterestItemData.begin(), _orderedInterestItemData.end(),
                     [](const InterestItemData* a, const InterestItemData* b) { return NameBefore(a->name, b->name); });
    for (const InterestItemData* interest : _orderedInterestItemData) {
        engine::Log::Warning("INTERESTS: " + interest->name + " ICON:" + (interest->icon ? interest->icon->name() : std::string("null")));
    }
}

InterestItemData* Player::GetItemDataFromType(DatingAI::InterestType itemType) {
    Player* player = _instance.get();
    if (player == nullptr) return nullptr;
    const std::vector<InterestItemData*>& list = player->_orderedInterestItemData;
    if (list.empty()) {
        engine::Log::Info("GetItemDataFromType NULL / _orderedInterestItemData:" + std::to_string(list.size()));
        return nullptr;
    }
    // The cast to an unsigned type lets one comparison cover both ends: with 5 assets, 4 is the
    // last valid index, 5 is refused, and a negative value turns into a huge one and is refused as
    // well.
    const auto index = static_cast<std::size_t>(itemType);
    if (index >= list.size()) {
        // An interest without an asset is a content mistake; the guest keeps its bubble empty.
        engine::Log::Error("GetItemDataFromType: interest " + std::to_string(index) + " beyond " +
                           std::to_string(list.size()) + " assets");
        return nullptr;
    }
    return list[index];
}

// Restores full health for any character. An AI-controlled one also loses its leftover direction
// and has its agent set where it stands; the human player returns before that and keeps its input.
void Player::Init() {
    _isDead = false;
    _health = _MaxHealth;
    engine::Log::Info("Init Player:" + std::to_string(_playerIndex));
    if (!_isAIControlled) return;
    _moveDirection = {};
    if (_navMeshAgent) _navMeshAgent->Warp(transform().position());
}

void Player::Start() {
    InitInventoryLayer();
    Load();
    SaveOnInventoryChanges();  // after loading, so the load itself saves nothing
    StartCoroutine(Autosave());
    _playerIslandLocation = PlayerIslandLocation::Unknown;
    engine::Log::Info("START: player index:" + std::to_string(_playerIndex) +
                      " is AI Controlled:" + BoolText(_isAIControlled));
    // Load moves the agent only when it restores a position, so this also covers a character that
    // stays at its scene start.
    if (_navMeshAgent) _navMeshAgent->Warp(transform().position());
    // This needs no camera state: ChangeState fills in the movement camera for it.
    ChangeState(PlayerState::Movement);
    if (CameraManager::_instance) CameraManager::SetSecondaryCamTarget(&transform(), 0.0f);
    // Both values become 20 here, replacing whatever they held before, so the bar can start at
    // full.
    _health = _MaxHealth = 20;
    if (TavikEngine::HealthBar* bar = _healthBarUI.get()) {
        bar->SetHealthFrac(1.0f);
        bar->Hide();
    }

    _skinnedMeshRend = sceneObject().GetComponentInChildren<engine::SkinnedMeshRenderer>();
    _mainMaterial = _skinnedMeshRend ? _skinnedMeshRend->material() : nullptr;
    // The base colour is read from the material only while _hasRespawned is false. Otherwise the
    // colour remembered earlier stays and is written back below, so a tint left on the material is
    // not taken for the base.
    if (!_hasRespawned) {
        if (_mainMaterial != nullptr && _mainMaterial->HasProperty("_Color")) {
            _baseMainMaterialColor = _mainMaterial->color();
        } else if (_mainMaterial == nullptr) {
            engine::Log::Info("PLAYER " + sceneObject().name() + " MATERIAL = NULL");
        }
    }
    if (_mainMaterial != nullptr) _mainMaterial->color(_baseMainMaterialColor);

    _matchArea = engine::FindObjectOfType<MatchArea>();
    _thrownBounceTime = 1.0f;
}

// [SECTION] Movement -------------------------------------------------------------------

void Player::FixedUpdate() {
    // The tile ray runs before the grab rays.
    LevelChunkUpdate();
    if (!_isAIControlled) SelectNPCToGrabUpdate();
}

// Turns the character towards the stage. The caller must have checked _matchArea, which is used
// here without a test.
void Player::FaceStage() {
    engine::Vector3 toStage = _matchArea->transform().position() - transform().position();
    // Dropping the height difference keeps the character upright when the stage lies higher or
    // lower.
    toStage.y = 0.0f;
    toStage = toStage.normalized();
    // Standing exactly at the stage's position leaves no direction to look in, so the present
    // rotation is kept.
    if (toStage != engine::Vector3{}) transform().rotation(engine::Quaternion::LookRotation(toStage));
}

void Player::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // Rivals share the human player's pickup animation; stepping it once per frame keeps its pace.
    if (_instance.get() == this) UpdateCollectItemAnim(deltaTime);
    UpdateGrabNPCAnim(deltaTime);
    UpdateThrownNPCAnim(deltaTime);
    // The clamp ends the cooldown at exactly 0 instead of letting it run on below.
    _grabCooldownTime = std::max(0.0f, _grabCooldownTime - deltaTime);
    UpdateThrowIntoMatchArea(deltaTime);
    UpdateHoldingNPCFX(deltaTime);
    if (TavikEngine::HealthBar* bar = _healthBarUI.get();
        bar != nullptr && bar->GetStatus() == TavikEngine::HealthBar::DisplayStatus::Showing && bar->GetAnimatedHealthFrac() <= 0.1f) {
        bar->Hide();
    }

    UpdateHitFlash(deltaTime);
    UpdateAttack(deltaTime);

    // During the back swing and the throw, joystick input is wiped each frame and the character
    // faces the stage. This has to come before the turning and moving below, which would otherwise
    // still use the old direction.
    if (_throwBackSwingTime > 0.0f || _throwAnimTime > 0.0f) {
        _moveDirection = {};
        if (_matchArea) FaceStage();
    }
    // The timers and animations above have already advanced, so they continue during matching;
    // turning, walking and falling do not.
    if (MatchArea::MATCHING_IN_PROGRESS) {
        if (_animator) _animator->SetBool("RUN", false);
        return;
    }
    // An attack keeps its facing. This sits ahead of the next check, so during a hit or a
    // cut-scene the joystick can still turn the character though it cannot move it.
    if (_moveDirection != engine::Vector3{} && !_isAIControlled && _attackType == AttackType::Unknown) {
        transform().rotation(engine::Quaternion::LookRotation({_moveDirection.x, 0.0f, _moveDirection.z}));
    }
    // Leaving here skips gravity too, as the fall is part of the same controller move.
    if (_hitTime > 0.0f || _cutSceneActive || _isAIControlled || OpponentManager::PLAYERS_RETURN_TO_HUB) return;

    // Full speed at full joystick, slower in the moment between a grab and its throw.
    engine::Vector3 velocity = _moveDirection * (MOVE_SPEED / (3.0f * _throwToMatchAreaTime + 1.0f));
    if (_animator) {
        _animator->SetBool("CARRYING", false);
        // Read before the fall speed is added; after that the length would be above 0 even when
        // standing still, and the run animation would never stop.
        _animator->SetBool("RUN", velocity.magnitude() > 0.0f);
    }
    // A constant fall speed rather than an acceleration: the controller never builds up speed.
    velocity.y = engine::Physics::gravity().y;

    // Both seats being empty is not enough: the block is lifted once the character also runs, so
    // standing still beside an empty stage keeps grabbing off.
    if (GRABBING_BLOCKED && _matchArea && _matchArea->BothSeatsEmpty() && _animator && _animator->GetBool("RUN")) {
        GRABBING_BLOCKED = false;
    }
    if (_animator && _animator->GetBool("CARRYING")) return;
    // The controller takes a distance, not a speed, hence the factor of the frame time.
    if (_characterController && _characterController->enabled()) _characterController->Move(velocity * deltaTime);
}

// [SECTION] State ----------------------------------------------------------------------

void Player::ChangeState(PlayerState newState, CameraGameState newCameraState) {
    // Although called on an object, this changes _instance, so a call through another character
    // alters the first character's state.
    Player* player = _instance.get();
    if (player == nullptr) return;
    // Asking again for the current state does nothing unless a camera state is named: a second
    // plain Movement request stops here, while Movement with Shop goes on and changes the camera.
    if (newCameraState == CameraGameState::Unknown && player->_playerState == newState) return;
    if (CameraManager::_instance) {
        CameraManager::ResetDynamicOffset();
        if (newState == PlayerState::Movement) CameraManager::SwitchToMapCam();
    }
    if (newCameraState == CameraGameState::Unknown && newState == PlayerState::Movement) {
        newCameraState = CameraGameState::Movement;
    }
    // The camera is told even while updates are paused; the pause below holds back just the stored
    // states, so the getters go on returning the old ones.
    if (CameraManager::_instance) CameraManager::OnChangeState(static_cast<int>(newCameraState));

    if (!CameraManager::PAUSE_GAMESTATE_UPDATES) {
        player->_playerState = newState;
        player->_cameraState = newCameraState;
    } else if (CameraManager::DESIRED_NEXT_GAMESTATE == CameraGameState::Unknown) {
        // Camera edits hold state changes; only the first request is kept, and nothing applies it yet.
        CameraManager::DESIRED_NEXT_PLAYERSTATE = newState;
        CameraManager::DESIRED_NEXT_GAMESTATE = newCameraState;
    }
}

// [SECTION] Saving ---------------------------------------------------------------------

void Player::Save() {
    const engine::Vector3 position = transform().position();
    SaveDataFacade::SetFloat("playerX", position.x);
    SaveDataFacade::SetFloat("playerY", position.y);
    SaveDataFacade::SetFloat("playerZ", position.z);
    // The inventory has its own key and is written along with the position, so the presence of
    // "playerX" can tell Load that a save exists.
    if (_saveInventory && _inventoryStorage) _inventoryStorage->Save("playerInventory");
}

void Player::SaveOnInventoryChanges() {
    Inventory::InventoryStorage* storage = _inventoryStorage.get();
    if (storage == nullptr) return;
    // The callbacks hold a Ref and test it on every call, so an event that arrives once the
    // character is gone saves nothing.
    const engine::Ref<Player> self(this);
    // The open argument list lets one callback serve all four events, whatever each of them
    // passes.
    const auto save = [self](auto&&...) {
        if (Player* player = self.get()) player->Save();
    };
    storage->_ponItemAdded.Add(save);
    storage->_ponItemMoved.Add(save);
    storage->_ponItemRemoved.Add(save);
    storage->_ponItemUpdated.Add(save);
}

void Player::Load() {
    // Without a stored position the inventory is not loaded either. A missing y or z falls back to
    // the present coordinate.
    if (SaveDataFacade::HasKey("playerX")) {
        const engine::Vector3 current = transform().position();
        const engine::Vector3 stored{SaveDataFacade::GetFloat("playerX", current.x),
                                     SaveDataFacade::GetFloat("playerY", current.y),
                                     SaveDataFacade::GetFloat("playerZ", current.z)};
        // A damaged save must not throw the character out of the world: keep the scene's start.
        if (std::isfinite(stored.x) && std::isfinite(stored.y) && std::isfinite(stored.z)) {
            Warp(stored);
        } else {
            engine::Log::Warning("Player: stored position " + stored.ToString() + " is not finite; keeping the start position",
                                 this);
        }
        if (_saveInventory && _inventoryStorage) _inventoryStorage->Load("playerInventory");
    }
    // Taken after any restore, so it holds the place where the character really starts.
    _lastIslandLocationPos = transform().position();
}

engine::Routine Player::Autosave() {
    // The loop saves before it checks for a fall, so a stored position can lie below the floor.
    // This check ahead of the first wait catches such a position right after loading.
    FallCheck();
    while (true) {
        engine::RoutineAwaiter wait = engine::WaitForSeconds(AUTOSAVE_INTERVAL);
        co_await wait;
        Save();
        FallCheck();
    }
}

// A character below the floor height is put at the world's centre, 3 units above it: with a floor
// of -10 it lands at (0, -7, 0). Exactly at floor height counts as not fallen.
void Player::FallCheck() {
    const float floor = LevelController::LEVEL_FLOOR_HEIGHT;
    if (!_instance || transform().position().y >= floor) return;
    Warp({0.0f, floor + 3.0f, 0.0f});
}

void Player::Warp(const engine::Vector3& warpPos) {
    // The controller would sweep from the old spot to the new one; switch it off for the jump.
    if (_characterController) _characterController->enabled(false);
    transform().position(warpPos);
    // The agent is moved along with the transform so that both agree on the position.
    if (_navMeshAgent) _navMeshAgent->Warp(warpPos);
    if (_characterController) _characterController->enabled(true);
}

bool Player::IsTransformVisible(const engine::Transform& target) const {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    const engine::Vector3 point = camera->WorldToViewportPoint(target.position());
    // The depth test is needed because a point behind the camera can also project into these
    // ranges. A target at x = 0.2 is on screen but outside the middle half, so it counts as not
    // visible. Objects standing in between are not considered.
    return point.x > 0.25f && point.x < 0.75f && point.y > 0.0f && point.y < 1.0f && point.z > 0.0f;
}
