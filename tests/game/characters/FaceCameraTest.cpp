/*
 * Steps one frame with a tilted camera, a FaceCamera object and a CameraLookAt object, then
 * compares directions: the first must take on the camera's orientation, the second must aim at its
 * own target.
 */
#include "game/characters/FaceCamera.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/CameraLookAt.h"

using engine::Vector3;

namespace {

TEST(FaceCameraTest, TurnsParallelToTheScreenBesideALookAtThatFacesItsTarget) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* camera = engine::SceneObject::Create("Main Camera");
    camera->tag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().rotation(engine::Quaternion::Euler(40.0f, 20.0f, 0.0f));
    auto* facer = engine::SceneObject::Create("Sign")->AddComponent<FaceCamera>();
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->transform().position({0.0f, 0.0f, -4.0f});
    auto* looker = engine::SceneObject::Create("Looker")->AddComponent<CameraLookAt>();
    looker->target = &target->transform();
    runtime.StepFrames(1);
    // The dot product of two unit vectors reaches 1 only when they point the same way. Forward
    // alone would leave roll about that axis untested, so up is compared too.
    EXPECT_NEAR(Vector3::Dot(facer->transform().forward(), camera->transform().forward()), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(facer->transform().up(), camera->transform().up()), 1.0f, 1e-4f);
    EXPECT_NEAR(looker->transform().forward().z, -1.0f, 1e-4f);
}

}  // namespace
