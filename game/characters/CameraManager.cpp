/*
 * Static calls leave requests, such as a camera distance, screen bias or follow offset, on the one
 * director held in _instance, and its Update eases the camera components towards them with
 * SmoothDamp. Awake records the scene's own zoom, weights and lighting as base values, so it has
 * to run before a preset scales them or a reset restores them. OnChangeState binds the components
 * of the brain's live camera to a state id and must succeed before a follow offset can be applied.
 * Camera priorities, lights and tint are changed at once instead of eased.
 */
#include "game/characters/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/BasicMultiChannelPerlin.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Composer.h"
#include "engine/camera/FramingTransposer.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Light.h"
#include "game/characters/MatchArea.h"
#include "game/world/CheatController.h"
#include "game/world/LevelChunk.h"
#include "game/characters/CameraEdits.h"
#include "game/characters/SSAO_GI_VIBRANCE.h"
#include "game/world/ScreenLayerDynamicGroups.h"

engine::Ref<CameraManager> CameraManager::_instance;
bool CameraManager::PAUSE_GAMESTATE_UPDATES = false;
Player::CameraGameState CameraManager::DESIRED_NEXT_GAMESTATE = Player::CameraGameState::Unknown;
Player::PlayerState CameraManager::DESIRED_NEXT_PLAYERSTATE = Player::PlayerState::Unknown;
bool CameraManager::CAMERA_STATE_INVALID = false;
int CameraManager::CAMERA_SCENE_STATE_ID = 0;
// OnChangeState fills these on the first usable visit to a state id and keeps the entries for
// later visits.
std::map<int, engine::Vector3> CameraManager::_baseCamLookAtPositionForState;
std::map<int, engine::Vector3> CameraManager::_baseCamFollowPositionForState;
bool CameraManager::spotLightMode = false;
bool CameraManager::AUTO_RESET_CAMERA = true;
float CameraManager::_autoResetDelay = 0.0f;
// Written by OnChangeState and SwitchToMapCam. GetActiveVirtualCamera asks the brain instead, so
// the two can differ for a while after a switch.
engine::Ref<engine::VirtualCamera> CameraManager::_activeVcam;
engine::Ref<engine::BasicMultiChannelPerlin> CameraManager::_channelPerlin;
float CameraManager::_shakeDuration = 0.0f;

namespace {

// The callback puts the statics back to the initial values given above, so a new static needs a
// line in both places. The bool is there to make Register run during static initialisation.
const bool s_registered = engine::Statics::Register([] {
    CameraManager::_instance.reset();
    CameraManager::PAUSE_GAMESTATE_UPDATES = false;
    CameraManager::DESIRED_NEXT_GAMESTATE = Player::CameraGameState::Unknown;
    CameraManager::DESIRED_NEXT_PLAYERSTATE = Player::PlayerState::Unknown;
    CameraManager::CAMERA_STATE_INVALID = false;
    CameraManager::CAMERA_SCENE_STATE_ID = 0;
    CameraManager::_baseCamLookAtPositionForState.clear();
    CameraManager::_baseCamFollowPositionForState.clear();
    CameraManager::spotLightMode = false;
    CameraManager::AUTO_RESET_CAMERA = true;
    CameraManager::_autoResetDelay = 0.0f;
    CameraManager::_activeVcam.reset();
    CameraManager::_channelPerlin.reset();
    CameraManager::_shakeDuration = 0.0f;
});

// Stage spotlight values while a pair is matched.
constexpr float kSpotLightCloseUpRange = 19.79f;
constexpr float kSpotLightCloseUpIntensity = 9.8f;
// Passed to the vector SmoothDamp calls as the maximum speed, which leaves the smoothing time
// alone to set the pace.
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Null until a CameraManager has run Awake, and again after the statics are reset, so callers test
// it before use.
CameraManager* Director() { return CameraManager::_instance.get(); }

// The edited offset slot of state `index`, or null beyond the list or without edits.
engine::Vector3* EditedOffset(const CameraManager& director, int index) {
    // The returned pointer leads straight into the vector and is good only until the list is
    // resized; callers use it at once. With 4 entries, indices 0 to 3 give a slot, while 4 and -1
    // give null.
    CameraEdits* edits = director._edits.get();
    if (edits == nullptr || index < 0 || static_cast<std::size_t>(index) >= edits->_camFollowOffsetForState.size()) return nullptr;
    return &edits->_camFollowOffsetForState[static_cast<std::size_t>(index)];
}

// Lets the log lines take a missing camera or component without a check at each call.
std::string NameOf(const engine::Object* object) { return object != nullptr ? object->name() : std::string("null"); }

}  // namespace

// Scene data and AutoResetCamera are registered here. The base values and easing state are not,
// since Awake and the steering calls fill them at run time.
ISLE_REGISTER_TYPE(CameraManager, "CameraManager") {
    type.Base<engine::Behaviour>()
        .Field("_brain", &CameraManager::_brain)
        .Field("_mapCamera", &CameraManager::_mapCamera)
        .Field("_thirdPersonCamera", &CameraManager::_thirdPersonCamera)
        .Field("_thirdPersonIntroZombieCamera", &CameraManager::_thirdPersonIntroZombieCamera)
        .Field("_mainTarget", &CameraManager::_mainTarget)
        .Field("_secondaryTarget", &CameraManager::_secondaryTarget)
        .Field("_dynamicCameraGroupTarget", &CameraManager::_dynamicCameraGroupTarget)
        .Field("_ambientLight", &CameraManager::_ambientLight)
        .Field("_spotLight", &CameraManager::_spotLight)
        .Field("_spotLightColorCloseUp", &CameraManager::_spotLightColorCloseUp)
        .Field("_ambientLightColorCloseUp", &CameraManager::_ambientLightColorCloseUp)
        .Field("_ssaoVibrance", &CameraManager::_ssaoVibrance)
        .Field("_SSAOVibranceColorCloseUp", &CameraManager::_SSAOVibranceColorCloseUp)
        .Field("_edits", &CameraManager::_edits)
        .Method("AutoResetCamera", &CameraManager::AutoResetCamera);
}

// [SECTION] Creation and frame ---------------------------------------------------------

void CameraManager::Awake() {
    // The assignment is unconditional, so the last CameraManager to awake becomes the director.
    _instance = this;
    if (_thirdPersonCamera) {
        _bodyFollowThirdPersonTransposer = _thirdPersonCamera->GetComponent<engine::Transposer>();
        _bodyFollowThirdPersonComposer = _thirdPersonCamera->GetComponent<engine::Composer>();
    }
    // Taken from the map camera whether or not it is live, so its zoom goes on easing while
    // another camera is shown.
    if (_mapCamera) _bodyFollowMapCamTransposer = _mapCamera->GetComponent<engine::FramingTransposer>();
    if (engine::FramingTransposer* framing = _bodyFollowMapCamTransposer.get()) {
        // Base and target start equal, so the first frames hold the authored distance and damping
        // until a preset asks for something else.
        _baseCamDistance = _targetCamDistance = framing->cameraDistance;
        _baseXDampening = _targetXDampening = framing->xDamping;
        _baseMapCamOffsetPos = framing->trackedObjectOffset;
    }
    if (engine::TargetGroup* group = _dynamicCameraGroupTarget.get()) {
        // Member 0 is the player's weight, which the matching preset sets to zero and
        // ResetZoomToDefault puts back from this copy.
        if (group->targets.size() > 0) _basePlayerGroupWeight = group->targets[0].weight;
        if (group->targets.size() > 1) _baseSecondTargetGroupWeight = group->targets[1].weight;
    }
    // These copies are what SetSpotLightMode(false) restores; taken after a close-up had begun,
    // they would hold the close-up values.
    if (engine::Light* spot = _spotLight.get()) {
        baseSpotLightIntensity = spot->intensity();
        baseSpotLightColor = spot->color();
        baseSpotLightRange = spot->range();
    }
    if (_ambientLight) baseAmbientColorCloseUp = _ambientLight->color();
    if (_ssaoVibrance) baseSSAOVibranceColor = _ssaoVibrance->tint;
}

void CameraManager::Update() {
    const float deltaTime = engine::Time::deltaTime();
    if (_channelPerlin && _shakeDuration > 0.0f) {
        // Unscaled time lets a shake end on schedule even while the game is slowed or paused. The
        // amplitude stays full until then and drops to zero in one step.
        _shakeDuration -= engine::Time::unscaledDeltaTime();
        if (_shakeDuration <= 0.0f) _channelPerlin->amplitudeGain = 0.0f;
    }
    EaseFraming(deltaTime);
    // Without a secondary target the whole step is skipped: the follow object stays put and a
    // running hold does not count down.
    if (_groupCamTarget) FollowSecondaryTarget(deltaTime);
}

void CameraManager::EaseFraming(float deltaTime) {
    using engine::Mathf;
    // Distance and x damping belong to the map camera, while the follow offset and screen position
    // below go to whichever components were last made active. Each velocity member carries
    // SmoothDamp's speed from frame to frame and must not be shared between two values.
    if (engine::FramingTransposer* framing = _bodyFollowMapCamTransposer.get()) {
        framing->cameraDistance = Mathf::SmoothDamp(framing->cameraDistance, _targetCamDistance, targetCamVel, 0.5f, deltaTime);
        // The minimum moves together with the eased distance, so it cannot sit above the distance
        // just set and hold the camera back.
        framing->minimumDistance = framing->cameraDistance;
        // With 0.125 against 0.5 for the distance, the damping settles well before the zoom does.
        framing->xDamping = Mathf::SmoothDamp(framing->xDamping, _targetXDampening, targetxDampeningVel, 0.125f, deltaTime);
    }
    if (engine::Transposer* follow = _activeTransposer.get()) {
        // The goal is the sum last built by ApplyOffsetToActiveVCAMFollow, so a new offset glides
        // in instead of jumping.
        follow->followOffset = engine::Vector3::SmoothDamp(follow->followOffset, _smoothFollowTarget, followTargetVel, 0.25f,
                                                           kNoSpeedLimit, deltaTime);
    }
    if (engine::FramingTransposer* framing = _activeFramingTransposer.get()) {
        framing->screenX = Mathf::SmoothDamp(framing->screenX, _targetScreenBiasX, _screenXVel, 0.375f, deltaTime);
        framing->screenY = Mathf::SmoothDamp(framing->screenY, _targetScreenBiasY, _screenYVel, 0.375f, deltaTime);
    }
}

void CameraManager::FollowSecondaryTarget(float deltaTime) {
    if (_secondaryTarget) {
        // The goal lies one unit above the target: a target at (2, 0, 5) draws the follow object
        // to (2, 1, 5).
        const engine::Vector3 goal = _groupCamTarget->position() + engine::Vector3::up();
        _secondaryTarget->position(engine::Vector3::SmoothDamp(_secondaryTarget->position(), goal, groupCamVel, 0.25f, kNoSpeedLimit, deltaTime));
    }
    // Runs down the hold started by SetSecondaryCamTarget, in scaled time, and then turns the
    // auto-reset back on. It comes before the distance test so that a hold ending this frame can
    // already lead to a return.
    if (_autoResetDelay > 0.0f) {
        _autoResetDelay -= deltaTime;
        if (_autoResetDelay < 0.0f) {
            _autoResetDelay = 0.0f;
            AutoResetCamera(true);
        }
    }
    engine::Transform* player = Player::GetTransform();
    if (!AUTO_RESET_CAMERA || player == nullptr || !_secondaryTarget) return;
    // Measures the eased object, not the target it is heading for, so a far target is dropped only
    // once the object itself has travelled more than 12.3 units from the player.
    if (engine::Vector3::Distance(_secondaryTarget->position(), player->position()) <= AUTO_RESET_DISTANCE) return;
    // While a match runs the return goes to the stage's camera target instead of the player. The
    // scene search is reached only past the distance test, which spares the other frames its cost.
    MatchArea* stage = MatchArea::MATCHING_IN_PROGRESS ? engine::FindObjectOfType<MatchArea>() : nullptr;
    // No time is passed, so the auto-reset stays on. A target is already set at this point, so the
    // object eases back instead of jumping.
    SetSecondaryCamTarget(stage != nullptr ? stage->_camTargetTransform.get() : player);
}

// Changes the flag only. A hold still counting down will set it to true again when it ends.
void CameraManager::AutoResetCamera(bool enabled) { AUTO_RESET_CAMERA = enabled; }

// [SECTION] Zoom -----------------------------------------------------------------------

bool CameraManager::FixedCameraBlocks(bool forceOverride) { return !forceOverride && CheatController::IsFixedCamera(); }

// The index must be 0 or more; one past the end of the group, or a missing group, is ignored.
void CameraManager::SetMemberWeight(int index, float weight) {
    engine::TargetGroup* group = _dynamicCameraGroupTarget.get();
    if (group != nullptr && static_cast<int>(group->targets.size()) > index) group->targets[index].weight = weight;
}

// Undoes what the presets leave behind: the x damping from chunk steering and the zero player
// weight from matching last until this call. Under the fixed camera it needs forceOverride to have
// an effect.
void CameraManager::ResetZoomToDefault(bool forceOverride) {
    CameraManager* director = Director();
    if (director == nullptr || FixedCameraBlocks(forceOverride)) return;
    director->_targetCamDistance = director->_baseCamDistance;
    director->_targetXDampening = director->_baseXDampening;
    director->SetMemberWeight(0, director->_basePlayerGroupWeight);
}

// The presets scale the base distance, not the current one, so they replace each other instead of
// adding up. With a base of 100 this asks for 82, whatever was asked before, and it stays until
// another zoom request.
void CameraManager::SetCameraPlayerTakeHit() {
    if (CameraManager* director = Director(); director != nullptr && !FixedCameraBlocks(false)) {
        director->_targetCamDistance = 0.82f * director->_baseCamDistance;
    }
}

void CameraManager::SetCameraTeamFoundMode() {
    if (CameraManager* director = Director(); director != nullptr && !FixedCameraBlocks(false)) {
        director->_targetCamDistance = 1.182f * director->_baseCamDistance;
    }
}

// Besides moving in to 61.8 for a base of 100, it takes the player's weight out of the target
// group, leaving the framing to the other members.
void CameraManager::SetCameraMatchingMode() {
    if (CameraManager* director = Director(); director != nullptr && !FixedCameraBlocks(false)) {
        director->_targetCamDistance = 0.618f * director->_baseCamDistance;
        director->SetMemberWeight(0, 0.0f);
    }
}

void CameraManager::SetCameraCelebrateWinMode() {
    if (CameraManager* director = Director(); director != nullptr && !FixedCameraBlocks(false)) {
        director->_targetCamDistance = 0.382f * director->_baseCamDistance;
    }
}

// Pulls out to 161.8 for a base of 100 and cuts the x damping to 61.8% of its base. Later presets
// change the distance but not this damping.
void CameraManager::SetCameraChunkSteeringMode() {
    if (CameraManager* director = Director(); director != nullptr && !FixedCameraBlocks(false)) {
        director->_targetCamDistance = 1.618f * director->_baseCamDistance;
        director->_targetXDampening = 0.618f * director->_baseXDampening;
    }
}

// Takes the number as the distance itself, not as a factor of the base.
void CameraManager::AdjustZoomByOverride(int zoomLevel) {
    if (CameraManager* director = Director()) director->_targetCamDistance = static_cast<float>(zoomLevel);
}

// Like AdjustZoomByOverride, this does not ask about the fixed camera.
void CameraManager::AdjustZoomByGroupSize(int groupSize) {
    if (CameraManager* director = Director()) {
        // The square root keeps big groups from pushing the camera far out: 25 members give (4 * 5
        // + 126) * 0.5 = 73, and four times as many, 100, give only 83.
        const float distance = (4.0f * std::sqrt(static_cast<float>(groupSize)) + 126.0f) * 0.5f;
        director->_targetCamDistance = std::max(0.49f, distance);
    }
}

// [SECTION] Screen bias ----------------------------------------------------------------

void CameraManager::AdjustScreenHorizontalBias(float bias, bool forceOverride) {
    CameraManager* director = Director();
    // A tile's unlock animation owns the framing, forced or not.
    if (director == nullptr || FixedCameraBlocks(forceOverride) || LevelChunk::TWEENING) return;
    director->_targetScreenBiasX = bias;
}

// Follows the same rules as the horizontal bias, including the tile animation that even a forced
// call cannot override.
void CameraManager::AdjustScreenVerticalBias(float bias, bool forceOverride) {
    CameraManager* director = Director();
    if (director == nullptr || FixedCameraBlocks(forceOverride) || LevelChunk::TWEENING) return;
    director->_targetScreenBiasY = bias;
}

// Unlike the two setters, this one is not held back while a tile opens.
void CameraManager::IncreaseScreenHorizontalBias(float amount, bool forceOverride) {
    CameraManager* director = Director();
    if (director == nullptr || FixedCameraBlocks(forceOverride)) return;
    const float x = director->_targetScreenBiasX;
    // Multiplies the distance from the centre by 1 + amount and keeps the side: with amount 1, 0.6
    // becomes 0.7 and 0.4 becomes 0.3. A bias of 0.5 stays there, and repeated calls compound, as
    // in 0.6, 0.7, 0.9.
    director->_targetScreenBiasX = x - (0.5f - x) * amount;
}

// [SECTION] Targets, lights and shake --------------------------------------------------

void CameraManager::SetSecondaryCamTarget(engine::Transform* targetTrans, float autoResetTime) {
    CameraManager* director = Director();
    if (director == nullptr) return;
    // With no earlier target the follow object may be anywhere, so it is placed on the new one
    // first; otherwise it would sweep in from its old place. When one target replaces another this
    // is skipped and the object eases across.
    if (!director->_groupCamTarget && director->_secondaryTarget && targetTrans != nullptr) {
        director->_secondaryTarget->position(targetTrans->position());
    }
    // Null is accepted and stops the following.
    director->_groupCamTarget = targetTrans;
    // A time of 3 keeps the auto-reset off for 3 seconds, so a target far from the player is not
    // dropped early. With zero, a hold already running is left as it was.
    if (autoResetTime > 0.0f) {
        AUTO_RESET_CAMERA = false;
        _autoResetDelay = autoResetTime;
    }
}

void CameraManager::SetSpotLightMode(bool spotlightOn) {
    CameraManager* director = Director();
    if (director == nullptr) return;
    spotLightMode = spotlightOn;
    if (spotlightOn) {
        // The zoom calls obey the fixed camera, but the light and tint changes below do not, so
        // the look can change while the zoom stays.
        SetCameraMatchingMode();
    } else {
        ResetZoomToDefault();
    }
    if (engine::Light* ambient = director->_ambientLight.get()) {
        ambient->color(spotlightOn ? director->_ambientLightColorCloseUp : director->baseAmbientColorCloseUp);
    }
    if (engine::Light* spot = director->_spotLight.get()) {
        spot->color(spotlightOn ? director->_spotLightColorCloseUp : director->baseSpotLightColor);
        spot->range(spotlightOn ? kSpotLightCloseUpRange : director->baseSpotLightRange);
        spot->intensity(spotlightOn ? kSpotLightCloseUpIntensity : director->baseSpotLightIntensity);
    }
    if (SSAO_GI_VIBRANCE* effect = director->_ssaoVibrance.get()) {
        effect->tint = spotlightOn ? director->_SSAOVibranceColorCloseUp : director->baseSSAOVibranceColor;
    }
}

void CameraManager::ShakeCamera(float intensity, float duration, float frequency) {
    engine::VirtualCamera* live = GetActiveVirtualCamera();
    engine::Log::Info("ShakeCamera: " + engine::Format::ToString(intensity) + " length: " + engine::Format::ToString(duration) +
                      " cam:" + NameOf(live));
    // An existing noise component on the live camera is reused, so one is added only where none is
    // found. Once bound, later shakes keep to the same component even if another camera goes live.
    if (!_channelPerlin && live != nullptr) {
        engine::BasicMultiChannelPerlin* noise = live->GetComponent<engine::BasicMultiChannelPerlin>();
        _channelPerlin = noise != nullptr ? noise : live->sceneObject().AddComponent<engine::BasicMultiChannelPerlin>();
    }
    if (engine::BasicMultiChannelPerlin* noise = _channelPerlin.get()) {
        noise->amplitudeGain = intensity;
        noise->frequencyGain = frequency;
    }
    // A new shake overwrites the time left and the amplitude instead of adding to them. Update
    // ends it by counting this down.
    _shakeDuration = duration;
}

// [SECTION] Cameras and states ---------------------------------------------------------

bool CameraManager::OnChangeState(int camSceneID) {
    CameraManager* director = Director();
    if (director == nullptr) return false;
    // -1 keeps the current id, which lets a failed bind be retried for the same state. The id is
    // stored even if the bind below fails.
    if (camSceneID != -1) CAMERA_SCENE_STATE_ID = camSceneID;
    engine::VirtualCamera* live = director->_brain ? director->_brain->ActiveVirtualCamera() : nullptr;
    // The brain may report a camera whose priority has been lowered to 0 by a switch; that one
    // does not count as usable.
    const bool usable = live != nullptr && live->Priority >= 1;
    if (usable) {
        _activeVcam = live;
        director->_activeFramingTransposer = live->GetComponent<engine::FramingTransposer>();
        // Has to be set before the base position is taken below, because
        // GetActiveVCAMFollowPosition reads it from here.
        director->_activeTransposer = live->GetComponent<engine::Transposer>();
        _baseCamLookAtPositionForState.try_emplace(CAMERA_SCENE_STATE_ID, engine::Vector3{});
        // The first visit records the camera's offset as the state's base. Later visits keep that
        // base, as the live offset may by then include edits and dynamic offsets, and clear the
        // dynamic offset instead.
        if (_baseCamFollowPositionForState.contains(CAMERA_SCENE_STATE_ID)) {
            director->_dynamicOffset = {};
        } else {
            _baseCamFollowPositionForState[CAMERA_SCENE_STATE_ID] = GetActiveVCAMFollowPosition();
        }
    }
    // Tells ApplyOffsetToActiveVCAMFollow to try the bind again before it applies anything.
    CAMERA_STATE_INVALID = !usable;
    return usable;
}

void CameraManager::SwitchToMapCam(engine::Transform* lookAt) {
    CameraManager* director = Director();
    if (director == nullptr) return;
    engine::Log::Info("SwitchToMapCam");
    engine::VirtualCamera* map = director->_mapCamera.get();
    if (map == nullptr) return;
    // With a look-at target the camera turns to it and follows nothing; without one, _mainTarget
    // serves for both.
    map->LookAt = lookAt != nullptr ? lookAt : director->_mainTarget.get();
    map->Follow = lookAt != nullptr ? nullptr : director->_mainTarget.get();
    if (director->_thirdPersonCamera) director->_thirdPersonCamera->Priority = 0;
    map->Priority = 1;
    engine::Log::Info("CAMERA MANAGER START activeVCam:" + map->name());
    // The map camera is made active here directly, without waiting for the brain to report it, so
    // bias requests reach its framing from the next frame on.
    _activeVcam = map;
    director->_activeFramingTransposer = map->GetComponent<engine::FramingTransposer>();
    engine::Log::Info("CAMERA MANAGER _activeFramingTransposer:" + NameOf(director->_activeFramingTransposer.get()));
}

void CameraManager::SwitchToThirdPersonCam(engine::Transform* followTransform, engine::Transform* lookAt) {
    CameraManager* director = Director();
    if (director == nullptr) return;
    engine::Log::Info("SwitchToThirdPersonCam");
    // Only links and priorities change here; the active components still belong to the earlier
    // camera until OnChangeState finds this one live.
    if (engine::VirtualCamera* third = director->_thirdPersonCamera.get()) {
        third->Follow = followTransform;
        third->LookAt = lookAt;
        third->Priority = 1;
    }
    if (director->_mapCamera) director->_mapCamera->Priority = 0;
}

void CameraManager::SwitchToZombieCam() {
    CameraManager* director = Director();
    if (director == nullptr) return;
    if (director->_thirdPersonCamera) director->_thirdPersonCamera->Priority = 0;
    if (director->_mapCamera) director->_mapCamera->Priority = 0;
    if (engine::VirtualCamera* intro = director->_thirdPersonIntroZombieCamera.get()) {
        intro->Priority = 1;
        // Borrows the look-at target the third-person camera has at this moment; a later change
        // there is not passed on.
        intro->LookAt = director->_thirdPersonCamera ? director->_thirdPersonCamera->LookAt : nullptr;
    }
}

void CameraManager::ResetDynamicOffset() {
    if (CameraManager* director = Director()) director->_dynamicOffset = {};
}

// Only stored here; it shows once ApplyOffsetToActiveVCAMFollow next builds its sum.
void CameraManager::SetDynamicOffset(const engine::Vector3& offset) {
    if (CameraManager* director = Director()) director->_dynamicOffset = offset;
}

// Needs a state bound by OnChangeState. If the last bind failed, this call only retries it and
// drops the offset, so the caller has to ask again.
void CameraManager::ApplyOffsetToActiveVCAMFollow(const engine::Vector3& offset) {
    CameraManager* director = Director();
    if (director == nullptr) return;
    if (CAMERA_STATE_INVALID) {
        OnChangeState(-1);
        return;
    }
    engine::VirtualCamera* target = GetCurrentTargetVCam();
    if (target == nullptr || !target->Follow || !director->_activeTransposer) return;
    // For offset (0, 1, 0), base (0, 5, -8) and dynamic (0, 0, -2) the goal is (0, 6, -10).
    // Starting from the stored base, not the live offset, keeps repeated calls from piling up.
    director->_smoothFollowTarget = offset + _baseCamFollowPositionForState[CAMERA_SCENE_STATE_ID] + director->_dynamicOffset;
}

void CameraManager::ApplyOffsetToActiveVCAMLookAt(const engine::Vector3& /*offset*/) {}

// Gives zero while no transposer is bound, and OnChangeState then stores that zero as the state's
// base.
engine::Vector3 CameraManager::GetActiveVCAMFollowPosition() {
    CameraManager* director = Director();
    if (director == nullptr || !director->_activeTransposer) return {};
    return director->_activeTransposer->EffectiveOffset();
}

engine::Vector3 CameraManager::GetActiveVCAMLookAtPosition() { return {}; }

// False also when there is no director or brain to ask.
bool CameraManager::IsTransitioning() {
    CameraManager* director = Director();
    return director != nullptr && director->_brain && director->_brain->IsBlending();
}

engine::VirtualCamera* CameraManager::GetCurrentTargetVCam() {
    // The brain's active camera is the incoming one while it blends.
    CameraManager* director = Director();
    return director != nullptr && director->_brain ? director->_brain->ActiveVirtualCamera() : nullptr;
}

engine::VirtualCamera* CameraManager::GetActiveVirtualCamera() { return GetCurrentTargetVCam(); }

// [SECTION] Per-state offset editing ----------------------------------------------------

engine::Vector3 CameraManager::GetFollowOffsetForStateIndex(int stateIndex) {
    CameraManager* director = Director();
    const engine::Vector3* offset = director != nullptr ? EditedOffset(*director, stateIndex) : nullptr;
    return offset != nullptr ? *offset : engine::Vector3{};
}

void CameraManager::AllowOffsetsForState() {
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) (void)groups->ShowElement("CameraEditUIText");
    // Set even when the screen layer is missing, so edit mode does not depend on the text being
    // shown. Setting the desired game state to Unknown drops a request left from before the edit.
    PAUSE_GAMESTATE_UPDATES = true;
    DESIRED_NEXT_GAMESTATE = Player::CameraGameState::Unknown;
}

void CameraManager::SaveOffsetsForState() {
    if (ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance()) (void)groups->HideElement("CameraEditUIText");
    PAUSE_GAMESTATE_UPDATES = false;
}

// Writes into the shared CameraEdits list but does not touch the live camera; the value counts
// once someone reads it and passes it on as an offset.
void CameraManager::SetCurrentStateOffset(const engine::Vector3& offset) {
    if (engine::Vector3* slot = EditedOffset(*this, CAMERA_SCENE_STATE_ID)) *slot = offset;
}

engine::Vector3 CameraManager::GetCurrentStateOffset() const {
    const engine::Vector3* slot = EditedOffset(*this, CAMERA_SCENE_STATE_ID);
    return slot != nullptr ? *slot : engine::Vector3{};
}
