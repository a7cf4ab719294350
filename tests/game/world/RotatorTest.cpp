/*
 * Runs a table of axes, speeds and local or world turning on a child of a tilted parent, and
 * checks both the size of the turn and the axis it was made about.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/Rotator.h"

namespace {

class RotatorTest : public engine::testing::RuntimeTest {};

TEST_F(RotatorTest, TurnsAboutItsOwnAxisAtTurnsPerSecondAndNotForAZeroAxisOrSpeed) {
    // The parent leans 90 degrees about x, so a world turn and a local one differ in frame
    // but both turn the object about its own axis.
    struct Case {
        engine::Vector3 axis;
        float speed;
        bool local;
        float degrees;  // after 0.25 s
    } cases[] = {
        {{0, 1, 0}, 1.0f, false, 90.0f},
        {{0, 1, 0}, 1.0f, true, 90.0f},
        {{0, 0, 1}, 0.5f, true, 45.0f},
        {{0, 0, 0}, 1.0f, true, 0.0f},
        {{0, 1, 0}, 0.0f, false, 0.0f},
    };
    runtime.StepFrames(1, 0.01);  // the runtime's first frame only starts the clock
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis.y << c.axis.z << " " << c.speed << " " << c.local);
        engine::SceneObject* parent = engine::SceneObject::Create("Mill");
        parent->transform().rotation(engine::Quaternion::Euler(90, 0, 0));
        engine::SceneObject* sails = engine::SceneObject::Create("Sails");
        sails->transform().SetParent(&parent->transform(), false);
        sails->AddComponent<Rotator>()->Setup(c.axis, c.speed, c.local);
        const engine::Quaternion before = sails->transform().localRotation();
        // 25 frames of 0.01 s make 0.25 s, so one turn per second gives 90 degrees and half a turn
        // per second 45.
        runtime.StepFrames(25, 0.01);
        // Taking the starting rotation off from the left leaves the turn expressed in the object's
        // own frame, where it can be compared with the configured axis.
        const engine::Quaternion turned = engine::Quaternion::Inverse(before) * sails->transform().localRotation();
        EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::identity(), turned), c.degrees, 0.05f);
        // A turn of zero degrees has no axis to compare.
        if (c.degrees > 0.0f) {
            float angle = 0.0f;
            engine::Vector3 axis;
            turned.ToAngleAxis(angle, axis);
            // The same turn can be written with the axis and the angle both negated, so only the
            // direction's line counts, not its sign.
            EXPECT_NEAR(std::abs(engine::Vector3::Dot(axis, c.axis.normalized())), 1.0f, 1e-3f) << "about its own axis";
        }
        engine::Destroy(parent);
        runtime.StepFrames(1, 0.01);
    }
}

}  // namespace
