/*
 * Checks that a CameraFollow moves a fraction of the remaining way to its target plus offset each
 * frame, and ends up there looking at the target.
 */
#include "game/characters/CameraFollow.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/TestRuntime.h"

using engine::Vector3;

namespace {

TEST(CameraFollowTest, EasesTowardsTheTargetPlusOffsetAndLooksAtIt) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* target = engine::SceneObject::Create("Target");
    target->transform().position({10.0f, 0.0f, 0.0f});
    auto* follow = engine::SceneObject::Create("Cam")->AddComponent<CameraFollow>();
    runtime.StepFrames(1);  // started, with nothing to follow yet
    follow->target = &target->transform();
    follow->offset = {0.0f, 5.0f, -5.0f};
    follow->smoothSpeed = 30.0f;  // half the way each 60th of a second
    // The fraction is 30 x 1/60 = 0.5, so from the origin towards (10, 5, -5) one frame reaches
    // (5, 2.5, -2.5).
    runtime.StepFrames(1);
    const Vector3 at = follow->transform().position();
    EXPECT_NEAR(at.x, 5.0f, 1e-3f);
    EXPECT_NEAR(at.y, 2.5f, 1e-3f);
    EXPECT_NEAR(at.z, -2.5f, 1e-3f);
    // Each further frame halves the gap again, which leaves far less than the tolerance after
    // thirty.
    runtime.StepFrames(30);
    EXPECT_NEAR(Vector3::Distance(follow->transform().position(), {10.0f, 5.0f, -5.0f}), 0.0f, 1e-3f);
    const Vector3 toTarget = (target->transform().position() - follow->transform().position()).normalized();
    EXPECT_NEAR(Vector3::Dot(follow->transform().forward(), toTarget), 1.0f, 1e-4f);
}

}  // namespace
