/*
 * Steps a circling object frame by frame and checks its distance from the centre, its angle and
 * its final position.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/RotateAroundCenterOrigin.h"

namespace {

class RotateAroundCenterOriginTest : public engine::testing::RuntimeTest {};

TEST_F(RotateAroundCenterOriginTest, CirclesItsStartInTheXYPlaneAtFiveRadiansPerSecond) {
    runtime.StepFrames(1, 0.01);  // the runtime's first frame only starts the clock
    engine::SceneObject* bee = engine::SceneObject::Create("Bee");
    bee->transform().position({3, 2, 1});
    auto* circling = bee->AddComponent<RotateAroundCenterOrigin>();
    runtime.StepFrames(1, 0.01);
    // The centre stays at the point where the object was placed, although the object itself has
    // already moved off it.
    engine::testing::ExpectNear({3, 2, 1}, circling->_centre);
    for (int frame = 0; frame < 40; ++frame) {
        runtime.StepFrames(1, 0.01);
        const engine::Vector3 offset = bee->transform().position() - circling->_centre;
        EXPECT_NEAR(offset.magnitude(), RotateAroundCenterOrigin::Radius, 1e-4f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
    }
    // One frame before the loop and 40 inside it make 41 frames of 0.01 s, or 0.41 s, which at 5
    // radians per second gives 2.05 radians.
    EXPECT_NEAR(circling->_angle, 5.0f * 0.41f, 1e-3f) << "the frame it starts in turns it too";
    const float a = circling->_angle;
    engine::testing::ExpectNear(circling->_centre + engine::Vector3(std::sin(a), std::cos(a), 0) * 0.1875f, bee->transform().position());
}

}  // namespace
