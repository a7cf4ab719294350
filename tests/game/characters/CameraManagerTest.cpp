/*
 * Drives the CameraManager through its static requests and checks the targets it stores, the
 * values eased into the cameras over time, and the rules that block or reset requests. The fixture
 * builds a small rig of brain, two virtual cameras and a target group, and most tests call a
 * static function, then read the director's fields at once or step frames first to see the eased
 * result. Several switches are static, such as AUTO_RESET_CAMERA and CAMERA_SCENE_STATE_ID, so
 * tests set the ones they depend on. The last two tests use shipped templates.
 */
#include "game/characters/CameraManager.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/camera/BasicMultiChannelPerlin.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/FramingTransposer.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/Transposer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/CameraEdits.h"
#include "game/characters/MatchArea.h"
#include "game/world/ScreenLayerDynamicGroups.h"
#include "game/world/CheatController.h"
#include "game/world/LevelChunk.h"

using engine::Vector3;

namespace {

// The preset tests express their expected values as factors of these two numbers, so changing them
// changes the expected results along with the rig.
constexpr float kBaseDistance = 20.0f;
constexpr float kBaseXDamping = 2.0f;

// A director with its map and third-person cameras, the group of player and secondary target,
// and a stand-in player object named "Player" at (0, 1, 0).
class CameraManagerTest : public ::testing::Test {
protected:
    // Constructed before SetUp runs, so the scene objects are created inside a running runtime.
    // The members below are plain pointers into that scene.
    engine::testing::TestRuntime runtime;
    engine::CameraBrain* brain = nullptr;
    engine::VirtualCamera* map = nullptr;
    engine::VirtualCamera* third = nullptr;
    engine::FramingTransposer* framing = nullptr;
    engine::Transform* player = nullptr;
    engine::Transform* secondary = nullptr;
    engine::TargetGroup* group = nullptr;
    CameraManager* director = nullptr;

    void SetUp() override {
        brain = engine::SceneObject::Create("Main Camera")->AddComponent<engine::CameraBrain>();
        player = &engine::SceneObject::Create("Player")->transform();
        player->position({0.0f, 1.0f, 0.0f});
        secondary = &engine::SceneObject::Create("SecondaryTarget")->transform();

        engine::SceneObject* groupObject = engine::SceneObject::Create("CameraGroup");
        group = groupObject->AddComponent<engine::TargetGroup>();
        // The order matters: the player becomes targets[0], which is the entry whose weight the
        // preset tests read.
        group->AddMember(player, 1.0f, 1.0f);
        group->AddMember(secondary, 0.5f, 1.0f);

        map = engine::SceneObject::Create("MapCamera")->AddComponent<engine::VirtualCamera>();
        // Priority 1 against 0 makes the map camera the live one at the start. Tests that need the
        // third-person camera live raise it to 5 and step a frame.
        map->Priority = 1;
        framing = map->sceneObject().AddComponent<engine::FramingTransposer>();
        framing->cameraDistance = kBaseDistance;
        framing->xDamping = kBaseXDamping;
        third = engine::SceneObject::Create("ThirdPersonCamera")->AddComponent<engine::VirtualCamera>();
        third->Priority = 0;
        third->sceneObject().AddComponent<engine::Transposer>()->followOffset = {0.0f, 3.0f, -6.0f};

        // Fields first, then activation, as scene loading does.
        engine::SceneObject* object = engine::SceneObject::Create("CameraManager");
        object->SetActive(false);
        director = object->AddComponent<CameraManager>();
        director->_brain = brain;
        director->_mapCamera = map;
        director->_thirdPersonCamera = third;
        director->_mainTarget = &groupObject->transform();
        director->_secondaryTarget = secondary;
        director->_dynamicCameraGroupTarget = group;
        object->SetActive(true);
        runtime.StepFrames(1);
    }
};

// The bases are read from the rig and not from constants in the director, so the unequal group
// weights 1 and 0.5 also show that the two members aren't mixed up.
TEST_F(CameraManagerTest, CapturesTheMapCameraAndGroupBasesWhenCreated) {
    EXPECT_EQ(CameraManager::_instance.get(), director);
    EXPECT_FLOAT_EQ(director->_baseCamDistance, kBaseDistance);
    EXPECT_FLOAT_EQ(director->_targetCamDistance, kBaseDistance);
    EXPECT_FLOAT_EQ(director->_baseXDampening, kBaseXDamping);
    EXPECT_FLOAT_EQ(director->_basePlayerGroupWeight, 1.0f);
    EXPECT_FLOAT_EQ(director->_baseSecondTargetGroupWeight, 0.5f);
}

TEST_F(CameraManagerTest, ZoomPresetsScaleTheBaseDistanceAndTheFramingEasesThere) {
    struct Row {
        const char* name;
        std::function<void()> apply;
        float distanceFactor;
        float xDampingFactor;
        float playerWeight;
    };
    // The last two rows take a distance and not a factor, so they are divided by the base to fit
    // the table: an override of 7 expects 7, and a group of 4 expects 67.
    const Row rows[] = {
        {"take hit", &CameraManager::SetCameraPlayerTakeHit, 0.82f, 1.0f, 1.0f},
        {"team found", &CameraManager::SetCameraTeamFoundMode, 1.182f, 1.0f, 1.0f},
        {"matching", &CameraManager::SetCameraMatchingMode, 0.618f, 1.0f, 0.0f},  // the player leaves the frame
        {"celebrate", &CameraManager::SetCameraCelebrateWinMode, 0.382f, 1.0f, 1.0f},
        {"chunk steering", &CameraManager::SetCameraChunkSteeringMode, 1.618f, 0.618f, 1.0f},
        {"override 7", [] { CameraManager::AdjustZoomByOverride(7); }, 7.0f / kBaseDistance, 1.0f, 1.0f},
        {"group of 4", [] { CameraManager::AdjustZoomByGroupSize(4); }, 67.0f / kBaseDistance, 1.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Resets first, so that a changed damping or the zero player weight of the matching row
        // can't carry over into the next row.
        CameraManager::ResetZoomToDefault();
        row.apply();
        // With a base of 20, matching expects 12.36 and chunk steering 32.36. Chunk steering is
        // also the row that lowers the damping, from 2 to 1.236.
        EXPECT_FLOAT_EQ(director->_targetCamDistance, row.distanceFactor * kBaseDistance);
        EXPECT_FLOAT_EQ(director->_targetXDampening, row.xDampingFactor * kBaseXDamping);
        EXPECT_FLOAT_EQ(group->targets[0].weight, row.playerWeight);
    }
    // Chunk steering and the zoom rows leave the weight at 1, so this mainly confirms that a reset
    // ends with the player in the frame.
    CameraManager::ResetZoomToDefault();
    EXPECT_FLOAT_EQ(group->targets[0].weight, 1.0f);

    CameraManager::SetCameraCelebrateWinMode();
    runtime.StepSeconds(4.0);
    EXPECT_NEAR(framing->cameraDistance, 0.382f * kBaseDistance, 0.01f);
    // The minimum distance has to move with the camera distance, otherwise the framing could
    // refuse to come as close as the preset asks.
    EXPECT_FLOAT_EQ(framing->minimumDistance, framing->cameraDistance);
}

TEST_F(CameraManagerTest, TheFixedCameraBlocksPresetsAndBiasUnlessForcedAndATileUnlockBlocksBiasEvenForced) {
    CheatController* cheats = engine::SceneObject::Create("Cheats")->AddComponent<CheatController>();
    cheats->FIXED_CAMERA = true;
    ASSERT_TRUE(CheatController::IsFixedCamera());
    const std::function<void()> blocked[] = {
        &CameraManager::SetCameraPlayerTakeHit, &CameraManager::SetCameraTeamFoundMode, &CameraManager::SetCameraMatchingMode,
        &CameraManager::SetCameraCelebrateWinMode, &CameraManager::SetCameraChunkSteeringMode,
        [] { CameraManager::AdjustScreenHorizontalBias(0.9f); }, [] { CameraManager::AdjustScreenVerticalBias(0.9f); },
        [] { CameraManager::IncreaseScreenHorizontalBias(1.0f); }};
    // No preset gives 5 and the base is 20, so any request that slips through, the plain reset
    // included, would show up as a different distance.
    director->_targetCamDistance = 5.0f;
    for (const auto& request : blocked) request();
    CameraManager::ResetZoomToDefault();
    EXPECT_FLOAT_EQ(director->_targetCamDistance, 5.0f);
    EXPECT_FLOAT_EQ(director->_targetXDampening, kBaseXDamping);
    // 0.5 is the neutral screen position, which the three blocked bias requests must leave alone.
    EXPECT_FLOAT_EQ(director->_targetScreenBiasX, 0.5f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasY, 0.5f);
    EXPECT_FLOAT_EQ(group->targets[0].weight, 1.0f);

    // Forced requests and the explicit zoom still go through.
    CameraManager::AdjustZoomByOverride(30);
    // The override has no force argument, yet it works under the fixed camera. This is why it
    // isn't in the blocked list above.
    EXPECT_FLOAT_EQ(director->_targetCamDistance, 30.0f);
    CameraManager::ResetZoomToDefault(true);
    EXPECT_FLOAT_EQ(director->_targetCamDistance, kBaseDistance);
    CameraManager::AdjustScreenHorizontalBias(0.8f, true);
    CameraManager::AdjustScreenVerticalBias(0.7f, true);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasX, 0.8f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasY, 0.7f);

    // While a tile opens its animation owns the framing.
    cheats->FIXED_CAMERA = false;
    LevelChunk::TWEENING = true;
    // The horizontal request is forced and the vertical one is not, and both are dropped, leaving
    // the 0.8 and 0.7 set earlier.
    CameraManager::AdjustScreenHorizontalBias(0.2f, true);
    CameraManager::AdjustScreenVerticalBias(0.2f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasX, 0.8f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasY, 0.7f);
    // The flag is static, so it is cleared here both to show that requests work again and to leave
    // it off afterwards.
    LevelChunk::TWEENING = false;
    CameraManager::AdjustScreenHorizontalBias(0.2f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasX, 0.2f);
}

TEST_F(CameraManagerTest, ScreenBiasRequestsEaseTheLiveFraming) {
    // Selects the map camera's framing as the active one, so that the bias has a live framing to
    // ease.
    CameraManager::SwitchToMapCam();
    CameraManager::AdjustScreenHorizontalBias(0.7768f);
    CameraManager::AdjustScreenVerticalBias(0.6f);
    EXPECT_FLOAT_EQ(director->_targetScreenBiasX, 0.7768f);
    runtime.StepSeconds(0.1);
    EXPECT_GT(framing->screenX, 0.5f);
    // Together with the check above this holds the value strictly between start and target after a
    // tenth of a second, which rules out both a jump and no movement.
    EXPECT_LT(framing->screenX, 0.7768f) << "eased, not jumped";
    runtime.StepSeconds(4.0);
    EXPECT_NEAR(framing->screenX, 0.7768f, 1e-3f);
    EXPECT_NEAR(framing->screenY, 0.6f, 1e-3f);

    CameraManager::IncreaseScreenHorizontalBias(1.0f);  // x - (0.5 - x)
    // With x = 0.7768 the result is 0.7768 - (0.5 - 0.7768) = 1.0536. The distance from the centre
    // doubles, and the target isn't limited to 1.
    EXPECT_NEAR(director->_targetScreenBiasX, 0.7768f + 0.2768f, 1e-5f);
}

// The two rows sit on either side of the limit: 12.3 is still kept, while 12.31 sends the group
// target back to the player.
TEST_F(CameraManagerTest, KeepsASecondaryTargetUpToTwelvePointThreeUnitsFromThePlayer) {
    // The secondary point rests one unit above its target so no easing moves it.
    engine::Transform* far = &engine::SceneObject::Create("Far")->transform();
    const struct {
        float distance;
        bool kept;
    } rows[] = {{12.3f, true}, {12.31f, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.distance);
        far->position({row.distance, 0.0f, 0.0f});
        CameraManager::SetSecondaryCamTarget(far);
        // The player is also at y = 1, so the gap between the two points is exactly the row's
        // distance. Measured from the target object at y = 0 it would be about 12.34 in the first
        // row, already over the limit.
        secondary->position({row.distance, 1.0f, 0.0f});
        // Clears the easing speed left by the previous row, which could otherwise push the point
        // across such a narrow limit.
        director->groupCamVel = {};
        runtime.StepFrames(1);
        EXPECT_EQ(director->_groupCamTarget.get(), row.kept ? far : player);
    }
}

TEST_F(CameraManagerTest, WhileMatchingTheAutoResetFramesTheStageInstead) {
    engine::SceneObject* stage = engine::SceneObject::Create("Stage");
    auto* matchArea = stage->AddComponent<MatchArea>();
    engine::Transform* stageTarget = &engine::SceneObject::Create("StageTarget")->transform();
    matchArea->_camTargetTransform = stageTarget;
    // With this flag set, the fallback for a target that is too far away becomes the stage's
    // camera target and no longer the player.
    MatchArea::MATCHING_IN_PROGRESS = true;

    engine::Transform* far = &engine::SceneObject::Create("Far")->transform();
    // 40 units is well past the limit of 12.3, so the automatic reset applies on the next frame.
    far->position({40.0f, 0.0f, 0.0f});
    CameraManager::SetSecondaryCamTarget(far);
    runtime.StepFrames(1);
    EXPECT_EQ(director->_groupCamTarget.get(), stageTarget);
}

TEST_F(CameraManagerTest, AResetTimeHoldsTheTargetThatLongThenAutoResetReturns) {
    engine::Transform* far = &engine::SceneObject::Create("Far")->transform();
    far->position({40.0f, 0.0f, 0.0f});
    CameraManager::SetSecondaryCamTarget(far, 2.25f);
    // Holding works by switching the automatic reset off. Without that, a target 40 units away
    // would be dropped on the first frame.
    EXPECT_FALSE(CameraManager::AUTO_RESET_CAMERA);
    runtime.StepSeconds(2.0);
    EXPECT_EQ(director->_groupCamTarget.get(), far);
    // Brings the total to 2.5 seconds, past the 2.25 asked for, so the switch is back on and the
    // target has already returned to the player.
    runtime.StepSeconds(0.5);
    EXPECT_TRUE(CameraManager::AUTO_RESET_CAMERA);
    EXPECT_EQ(director->_groupCamTarget.get(), player);

    // Switched off by hand so that the next call can be seen to leave it alone. Starting from true
    // would not tell a call that ignores the switch from one that turns it on.
    CameraManager::AUTO_RESET_CAMERA = false;
    CameraManager::SetSecondaryCamTarget(far, 0.0f);
    EXPECT_FALSE(CameraManager::AUTO_RESET_CAMERA) << "no reset time leaves the switch as it is";
}

TEST_F(CameraManagerTest, TheFirstShakeBindsToTheLiveCameraAndRunsForItsUnscaledDuration) {
    // The map camera has no noise component at first, so the one found after the call was added by
    // the shake.
    ASSERT_EQ(map->GetComponent<engine::BasicMultiChannelPerlin>(), nullptr);
    CameraManager::ShakeCamera(1.0f, 0.125f, 5.0f);
    engine::BasicMultiChannelPerlin* noise = map->GetComponent<engine::BasicMultiChannelPerlin>();
    ASSERT_NE(noise, nullptr);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 1.0f);
    EXPECT_FLOAT_EQ(noise->frequencyGain, 5.0f);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, "ShakeCamera: 1 length: 0.125 cam:MapCamera"));
    // Longer than the 0.125 seconds of the shake, so the amplitude must be back at zero.
    runtime.StepSeconds(0.2);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);

    // Later shakes drive the same noise even when another camera is live.
    third->Priority = 5;
    // The brain needs a frame to make the third-person camera live after its priority changes.
    runtime.StepFrames(1);
    CameraManager::ShakeCamera(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
    // The third-person camera gets no noise of its own, so the binding made by the first shake
    // decides which camera carries later ones.
    EXPECT_EQ(third->GetComponent<engine::BasicMultiChannelPerlin>(), nullptr);
}

TEST_F(CameraManagerTest, OnChangeStateRecordsANewStateAndClearsTheDynamicOffsetForAKnownOne) {
    // The recorded offset comes from the live camera, so the third-person camera with its (0, 3,
    // -6) must be live before the first state change.
    third->Priority = 5;
    runtime.StepFrames(1);
    CameraManager::SetDynamicOffset({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(CameraManager::OnChangeState(3));
    EXPECT_EQ(CameraManager::CAMERA_SCENE_STATE_ID, 3);
    engine::testing::ExpectNear({0.0f, 3.0f, -6.0f}, CameraManager::_baseCamFollowPositionForState.at(3));
    // The first change to a state only records its base and keeps the dynamic offset. The repeated
    // call below finds the state known and clears it.
    engine::testing::ExpectNear({1.0f, 2.0f, 3.0f}, director->_dynamicOffset);
    EXPECT_TRUE(CameraManager::OnChangeState(3));
    engine::testing::ExpectNear({}, director->_dynamicOffset);

    third->Priority = 0;
    map->Priority = 0;
    runtime.StepFrames(1);
    // With both priorities at 0 the change is refused, and the failure is also kept in
    // CAMERA_STATE_INVALID for code that doesn't see the return value.
    EXPECT_FALSE(CameraManager::OnChangeState(1)) << "no camera of priority 1 or more is live";
    EXPECT_TRUE(CameraManager::CAMERA_STATE_INVALID);
}

TEST_F(CameraManagerTest, SwitchingCamerasSetsPrioritiesAndTargets) {
    CameraManager::SwitchToThirdPersonCam(player, secondary);
    EXPECT_EQ(third->Priority, 1);
    EXPECT_EQ(map->Priority, 0);
    EXPECT_EQ(third->Follow.get(), player);
    CameraManager::SwitchToMapCam(secondary);
    EXPECT_EQ(map->Priority, 1);
    EXPECT_EQ(third->Priority, 0);
    EXPECT_EQ(map->LookAt.get(), secondary);
    // Passing a target makes the map camera look at it from where it stands, so following is
    // switched off. The call without a target below restores following of the main target.
    EXPECT_EQ(map->Follow.get(), nullptr);
    CameraManager::SwitchToMapCam();
    EXPECT_EQ(map->Follow.get(), director->_mainTarget.get());
    // The active framing is set by the switch, and the screen bias works through it.
    EXPECT_EQ(director->_activeFramingTransposer.get(), framing);
}

TEST_F(CameraManagerTest, EditsTheFollowOffsetOfTheCurrentStateOnlyWithinItsList) {
    auto* edits = director->sceneObject().AddComponent<CameraEdits>();
    // The position in the list is the state id, so state 0 has (0, 1, 0) and state 1 has (0, 2,
    // -3).
    edits->_camFollowOffsetForState = {{0, 1, 0}, {0, 2, -3}};
    // The component already exists on the same object, but the director only uses the one assigned
    // to _edits.
    EXPECT_EQ(CameraManager::GetFollowOffsetForStateIndex(1), Vector3()) << "no edits linked yet reads as zero";
    director->_edits = edits;

    CameraManager::CAMERA_SCENE_STATE_ID = 1;
    EXPECT_EQ(director->GetCurrentStateOffset(), Vector3(0, 2, -3));
    director->SetCurrentStateOffset({4, 5, 6});
    EXPECT_EQ(CameraManager::GetFollowOffsetForStateIndex(1), Vector3(4, 5, 6));
    EXPECT_EQ(CameraManager::GetFollowOffsetForStateIndex(0), Vector3(0, 1, 0));

    // State 2 is the first one past a list of two, so it tests the exact upper edge. A write there
    // is ignored, and a read gives zero, as it does for -1.
    CameraManager::CAMERA_SCENE_STATE_ID = 2;
    director->SetCurrentStateOffset({9, 9, 9});
    EXPECT_EQ(edits->_camFollowOffsetForState.size(), 2u) << "a state beyond the list is not added";
    EXPECT_EQ(director->GetCurrentStateOffset(), Vector3());
    EXPECT_EQ(CameraManager::GetFollowOffsetForStateIndex(2), Vector3());
    EXPECT_EQ(CameraManager::GetFollowOffsetForStateIndex(-1), Vector3());
}

TEST_F(CameraManagerTest, EditModeShowsItsPanelAndHoldsStateChangesUntilSaved) {
    // Set before the template is loaded, since GameHUD comes from the shipped content.
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    ASSERT_NE(engine::Instantiate(*engine::Resources::LoadTemplate("Templates/GameHUD")), nullptr);
    runtime.StepFrames(2);
    ScreenLayerDynamicGroups* groups = ScreenLayerDynamicGroups::_pInstance();
    ASSERT_NE(groups, nullptr);
    engine::CanvasGroup* panel = groups->GetElement("CameraEditUIText").second;
    ASSERT_NE(panel, nullptr);

    // A pending state is set first to show that entering edit mode discards it, so it can't be
    // applied once updates resume.
    CameraManager::DESIRED_NEXT_GAMESTATE = Player::CameraGameState::Shop;
    CameraManager::AllowOffsetsForState();
    EXPECT_TRUE(CameraManager::PAUSE_GAMESTATE_UPDATES);
    EXPECT_EQ(CameraManager::DESIRED_NEXT_GAMESTATE, Player::CameraGameState::Unknown);
    // The panel's alpha changes over time, so it is read only after 0.3 seconds, both when showing
    // and when hiding.
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);

    CameraManager::SaveOffsetsForState();
    EXPECT_FALSE(CameraManager::PAUSE_GAMESTATE_UPDATES);
    runtime.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.0f);
}

// Runs on shipped data and without the fixture, so it guards the content and not the code. A state
// without a slot would read a zero offset and silently ignore edits, as the list test above shows.
TEST(CameraDirectorContent, TheShippedDirectorCarriesAnOffsetSlotForEveryCameraState) {
    engine::testing::TestRuntime runtime;
    engine::Application::dataPath(ISLE_ASSETS_DIR);
    engine::SceneObject* object = engine::Instantiate(*engine::Resources::LoadTemplate("Templates/CameraDirector"));
    ASSERT_NE(object, nullptr);
    CameraEdits* edits = object->GetComponent<CameraManager>()->_edits.get();
    ASSERT_NE(edits, nullptr);
    EXPECT_EQ(edits->_camFollowOffsetForState.size(), 4u) << "Unknown, Movement, Cutscene and Shop";
}

}  // namespace

