/*
 * Checks that a spinner's angle depends on physics time alone, by running the same turn at 30, 60
 * and 144 frames per second.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/testing/MathExpectations.h"
#include "engine/testing/TestRuntime.h"
#include "engine/ui/RectTransform.h"
#include "presentation/RotateUIElement.h"

TEST(RotateUIElementTest, TurnsHalfATurnPerSecondOfPhysicsTimeWhateverTheFrameRate) {
    for (const double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
        SCOPED_TRACE(frame);
        engine::testing::TestRuntime runtime;
        runtime.StepFrames(2, frame);
        engine::SceneObject* spinner = engine::SceneObject::CreateWith<engine::RectTransform>("Spinner");
        spinner->AddComponent<TavikEngine::RotateUIElement>()->speed = 0.5f;
        const float start = engine::Time::fixedTime();
        for (int i = 0; i < 3; ++i) {
            runtime.StepSeconds(0.37, frame);
            const float radians = (engine::Time::fixedTime() - start) * 3.14159265f;  // 180 degrees per second
            // Guards against a clock that stands still, which would let the angle check pass with
            // no turn at all.
            EXPECT_GT(engine::Time::fixedTime() - start, 0.35f * (i + 1));
            // The right axis turned by an angle a about z is (cos a, sin a, 0).
            engine::testing::ExpectNear({std::cos(radians), std::sin(radians), 0.0f}, spinner->transform().right(), 1e-3f);
        }
    }
}
