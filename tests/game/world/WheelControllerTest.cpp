/*
 * Moves a car between frames and checks how far WheelController turns its wheels: distance times
 * power times frame time, in degrees. The controller compares the car's position with the one it
 * remembered, so each test runs one frame before moving the car and one after it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/WheelController.h"

namespace {

class WheelControllerTest : public engine::testing::RuntimeTest {};

// Degrees the wheel turned about its own z axis, read off where its x axis points (angles
// this small are lost in an angle-axis read-out).
float TurnAboutZ(const engine::Transform& wheel) {
    // Turning the unit x axis by an angle gives (cos, sin) in the xy plane, so atan2 gets the
    // angle back with its sign. The factor 57.29578 turns radians into degrees.
    const engine::Vector3 x = wheel.localRotation() * engine::Vector3(1, 0, 0);
    return std::atan2(x.y, x.x) * 57.29578f;
}

TEST_F(WheelControllerTest, TurnsBothWheelsByDistanceTimesPowerTimesFrameTime) {
    struct Case {
        float move, power, frame, degrees;
    } cases[] = {
        {10.0f, 1.0f, 0.02f, 0.2f},  // a car moving 10 units in a frame of 0.02 s
        {10.0f, 3.0f, 0.02f, 0.6f},
        {0.0f, 1.0f, 0.02f, 0.0f},   // standing still turns nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        engine::SceneObject* car = engine::SceneObject::Create("Car");
        engine::SceneObject* front = engine::SceneObject::Create("Front");
        engine::SceneObject* back = engine::SceneObject::Create("Back");
        front->transform().SetParent(&car->transform(), false);
        back->transform().SetParent(&car->transform(), false);
        auto* wheels = car->AddComponent<WheelController>();
        // The wheels are linked before the first frame, so the controller has them when it starts.
        wheels->_wheelsFront = &front->transform();
        wheels->_wheelsBack = &back->transform();
        wheels->_power = c.power;
        runtime.StepFrames(1, c.frame);  // starts: remembers where it stands

        // The whole move falls within one frame: 10 units at power 3 over 0.02 s gives 10 * 3 *
        // 0.02 = 0.6 degrees.
        car->transform().position(car->transform().position() + engine::Vector3(c.move, 0, 0));
        runtime.StepFrames(1, c.frame);
        EXPECT_NEAR(TurnAboutZ(front->transform()), c.degrees, 1e-3f);
        EXPECT_NEAR(TurnAboutZ(back->transform()), c.degrees, 1e-3f);
        // The car is removed and a frame is run so that the next case begins without it.
        engine::Destroy(car);
        runtime.StepFrames(1, c.frame);
    }
}

TEST_F(WheelControllerTest, AMissingWheelIsSkipped) {
    engine::SceneObject* car = engine::SceneObject::Create("Car");
    engine::SceneObject* front = engine::SceneObject::Create("Front");
    auto* wheels = car->AddComponent<WheelController>();
    // The back wheel stays unlinked. The front one is not a child of the car either, so it can
    // only be reached through this link.
    wheels->_wheelsFront = &front->transform();
    runtime.StepFrames(1, 0.02);
    car->transform().position({10, 0, 0});
    runtime.StepFrames(1, 0.02);
    // The power is left at its default. The expected 10 * 0.02 = 0.2 degrees holds only if that
    // default is 1.
    EXPECT_NEAR(TurnAboutZ(front->transform()), 0.2f, 1e-3f);
}

}  // namespace
