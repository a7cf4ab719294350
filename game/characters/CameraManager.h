#pragma once
// The game's camera director, on top of the virtual cameras: the map camera of normal play, a
// third-person and an intro camera, and a target group framing the player with a secondary
// target. Other code steers it only through the statics below; every frame it eases the live
// framing towards what was asked.

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/characters/Player.h"

namespace engine {
class BasicMultiChannelPerlin;
class CameraBrain;
class Composer;
class FramingTransposer;
class Light;
class TargetGroup;
class Transform;
class Transposer;
class VirtualCamera;
}  // namespace engine

class CameraEdits;
class SSAO_GI_VIBRANCE;

class CameraManager : public engine::Behaviour {
public:
    /// The secondary target snaps back when it strays further than this from the player. [Units: wu]
    static constexpr float AUTO_RESET_DISTANCE = 12.3f;

    static engine::Ref<CameraManager> _instance;
    /// Camera edit mode: state changes are queued instead of applied.
    static bool PAUSE_GAMESTATE_UPDATES;
    static Player::CameraGameState DESIRED_NEXT_GAMESTATE;
    static Player::PlayerState DESIRED_NEXT_PLAYERSTATE;
    /// The last OnChangeState found no usable live camera.
    static bool CAMERA_STATE_INVALID;
    static int CAMERA_SCENE_STATE_ID;
    static std::map<int, engine::Vector3> _baseCamLookAtPositionForState;
    static std::map<int, engine::Vector3> _baseCamFollowPositionForState;
    static bool spotLightMode;
    /// The secondary target returns to the player once it strays too far.
    static bool AUTO_RESET_CAMERA;
    static float _autoResetDelay;
    static engine::Ref<engine::VirtualCamera> _activeVcam;
    /// The noise the shake drives; bound to the camera live at the first shake.
    static engine::Ref<engine::BasicMultiChannelPerlin> _channelPerlin;
    static float _shakeDuration;

    // --- Zoom presets (skipped under the fixed camera unless forced) ---
    static void ResetZoomToDefault(bool forceOverride = false);
    static void SetCameraPlayerTakeHit();
    static void SetCameraTeamFoundMode();
    static void SetCameraMatchingMode();
    static void SetCameraCelebrateWinMode();
    static void SetCameraChunkSteeringMode();
    /// Distance = `zoomLevel`, whatever the fixed camera says.
    static void AdjustZoomByOverride(int zoomLevel);
    static void AdjustZoomByGroupSize(int groupSize);

    // --- Screen bias: where the followed point sits on screen, 0..1 ---
    /// Ignored under the fixed camera unless forced, and always while a tile opens.
    static void AdjustScreenHorizontalBias(float bias = 0.5f, bool forceOverride = false);
    static void AdjustScreenVerticalBias(float bias = 0.5f, bool forceOverride = false);
    static void IncreaseScreenHorizontalBias(float amount = 1.0f, bool forceOverride = false);

    /// Frames `targetTrans` with the player; a positive time holds it that long before auto-reset.
    static void SetSecondaryCamTarget(engine::Transform* targetTrans, float autoResetTime = 0.0f);
    static void SetSpotLightMode(bool spotlightOn);
    /// Full-amplitude noise for `duration` seconds (unscaled).
    static void ShakeCamera(float intensity, float duration, float frequency = 5.0f);
    /// Takes the live camera's components for the state; false when none of priority 1 or more is live.
    static bool OnChangeState(int camSceneID = -1);
    static void SwitchToMapCam(engine::Transform* lookAt = nullptr);
    static void SwitchToThirdPersonCam(engine::Transform* followTransform, engine::Transform* lookAt);
    static void SwitchToZombieCam();
    static void ResetDynamicOffset();
    static void SetDynamicOffset(const engine::Vector3& offset);
    static void ApplyOffsetToActiveVCAMFollow(const engine::Vector3& offset);
    static void ApplyOffsetToActiveVCAMLookAt(const engine::Vector3& offset);
    [[nodiscard]] static engine::Vector3 GetActiveVCAMFollowPosition();
    [[nodiscard]] static engine::Vector3 GetActiveVCAMLookAtPosition();
    [[nodiscard]] static bool IsTransitioning();
    [[nodiscard]] static engine::VirtualCamera* GetCurrentTargetVCam();
    [[nodiscard]] static engine::VirtualCamera* GetActiveVirtualCamera();

    // --- Per-state offset editing ---
    /// The edited follow offset of state `stateIndex`, or zero beyond the list (or without edits).
    [[nodiscard]] static engine::Vector3 GetFollowOffsetForStateIndex(int stateIndex);
    /// Shows "CameraEditUIText" and holds state changes until the offsets are saved.
    static void AllowOffsetsForState();
    /// Hides "CameraEditUIText" and lets state changes through again.
    static void SaveOffsetsForState();
    /// Sets the edited follow offset of the current state; ignored beyond the list.
    void SetCurrentStateOffset(const engine::Vector3& offset);
    /// The edited follow offset of the current state, or zero beyond the list.
    [[nodiscard]] engine::Vector3 GetCurrentStateOffset() const;

    /// Switches the auto-reset on or off.
    void AutoResetCamera(bool enabled);

    // --- Scene data ---
    engine::Ref<engine::CameraBrain> _brain;
    engine::Ref<engine::VirtualCamera> _mapCamera;
    engine::Ref<engine::VirtualCamera> _thirdPersonCamera;
    engine::Ref<engine::VirtualCamera> _thirdPersonIntroZombieCamera;
    engine::Ref<engine::Transform> _mainTarget;
    /// Eases towards the current secondary target; member 1 of the group.
    engine::Ref<engine::Transform> _secondaryTarget;
    engine::Ref<engine::TargetGroup> _dynamicCameraGroupTarget;
    engine::Ref<engine::Light> _ambientLight;
    engine::Ref<engine::Light> _spotLight;
    engine::Color _spotLightColorCloseUp;
    engine::Color _ambientLightColorCloseUp;
    /// The image effect on the game camera; its tint follows the spotlight mode.
    engine::Ref<SSAO_GI_VIBRANCE> _ssaoVibrance;
    engine::Color _SSAOVibranceColorCloseUp;
    /// Follow offsets per camera scene state.
    engine::Ref<CameraEdits> _edits;

    // --- Captured at creation ---
    float baseSpotLightIntensity = 0.0f;
    engine::Color baseSpotLightColor;
    float baseSpotLightRange = 0.0f;
    engine::Color baseAmbientColorCloseUp;
    engine::Color baseSSAOVibranceColor;
    engine::Vector3 _baseMapCamOffsetPos;
    float _basePlayerGroupWeight = 1.0f;
    float _baseSecondTargetGroupWeight = 1.0f;
    float _baseCamDistance = 0.0f;
    float _baseXDampening = 0.0f;

    // --- Live requests and easing state ---
    engine::Ref<engine::Transposer> _bodyFollowThirdPersonTransposer;
    engine::Ref<engine::FramingTransposer> _bodyFollowMapCamTransposer;
    engine::Ref<engine::Composer> _bodyFollowThirdPersonComposer;
    engine::Vector3 _dynamicOffset;
    engine::Ref<engine::Transposer> _activeTransposer;
    engine::Ref<engine::FramingTransposer> _activeFramingTransposer;
    engine::Vector3 _smoothFollowTarget;
    engine::Vector3 followTargetVel;
    float _targetCamDistance = 0.0f;
    float _targetXDampening = 0.0f;
    float targetCamVel = 0.0f;
    float _targetScreenBiasX = 0.5f;
    float _targetScreenBiasY = 0.5f;
    float _screenXVel = 0.0f;
    float _screenYVel = 0.0f;
    engine::Ref<engine::Transform> _groupCamTarget;
    engine::Vector3 groupCamVel;
    float targetxDampeningVel = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    static bool FixedCameraBlocks(bool forceOverride);
    void SetMemberWeight(int index, float weight);
    void EaseFraming(float deltaTime);
    void FollowSecondaryTarget(float deltaTime);
};
