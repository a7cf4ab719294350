/*
 * Checks that a CameraStackManager on a base camera leaves the camera stack empty when the scene
 * has no UI camera.
 */
#include "game/characters/CameraStackManager.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"

namespace {

TEST(CameraStackManagerTest, WithoutAUICameraItStacksNothingAndUndoesNothing) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* object = engine::SceneObject::Create("Main Camera");
    object->tag("MainCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* stack = object->AddComponent<CameraStackManager>();
    runtime.StepFrames(1);
    EXPECT_TRUE(camera->cameraStack().empty());
    // Disabling takes the undo path, which must cope with nothing having been stacked and leave
    // the camera a base camera.
    stack->enabled(false);
    EXPECT_TRUE(camera->cameraStack().empty());
    EXPECT_EQ(camera->renderType(), engine::CameraRenderType::Base);
}

}  // namespace
