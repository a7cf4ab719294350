/*
 * Checks where an Arrow parented to a player stands, which way it faces and when it hides, as its
 * target moves. The first test covers the immediate effect of SetTarget for a table of positions,
 * and the second follows a moving goal over several frames. Hiding is sticky: once the goal has
 * come close, the arrow stays off until Show is called, even if the goal moves away again.
 */
#include "game/characters/Arrow.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestRuntime.h"

using engine::Vector3;

namespace {

TEST(ArrowTest, StandsThreeUnitsTowardsTheTargetAndHidesWithinFourUnits) {
    struct Row {
        Vector3 target;
        bool shown;
    };
    const Row rows[] = {
        {{4.0f, 0.0f, 0.0f}, false},   // exactly 4 away
        {{4.01f, 0.0f, 0.0f}, true},
        {{0.0f, 7.0f, 0.0f}, false},   // straight above: no horizontal distance
        {{0.0f, -3.0f, 9.0f}, true},   // the height never counts
        {{-6.0f, 0.0f, -8.0f}, true},
    };
    for (const Row& row : rows) {
        // A fresh runtime for each row keeps the objects and the hidden state of one row from
        // reaching the next.
        engine::testing::TestRuntime runtime;
        engine::SceneObject* player = engine::SceneObject::Create("Player");
        engine::SceneObject* arrowObject = engine::SceneObject::Create("Arrow");
        arrowObject->transform().SetParent(&player->transform(), false);
        auto* arrow = arrowObject->AddComponent<Arrow>();
        engine::SceneObject* goal = engine::SceneObject::Create("Goal");
        goal->transform().position(row.target);
        runtime.StepFrames(1);

        arrow->SetTarget(&goal->transform());
        // No frame runs after SetTarget, so the call itself has to place the arrow and decide
        // whether it shows.
        EXPECT_EQ(arrowObject->activeSelf(), row.shown) << row.target.x << "," << row.target.z;
        if (!row.shown) continue;
        Vector3 flat{row.target.x, 0.0f, row.target.z};
        // For the target (-6, 0, -8) the flat length is 10 and the direction (-0.6, 0, -0.8), so
        // the arrow belongs at (-1.8, 0, -2.4).
        const Vector3 expected = player->transform().position() + flat.normalized() * 3.0f;
        const Vector3 at = arrowObject->transform().position();
        EXPECT_NEAR(at.x, expected.x, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-4f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
        const Vector3 facing = arrowObject->transform().forward();
        EXPECT_NEAR(facing.x, flat.normalized().x, 1e-3f);
        EXPECT_NEAR(facing.z, flat.normalized().z, 1e-3f);
    }
}

TEST(ArrowTest, FollowsAMovingTargetAndStaysHiddenOnceCloseUntilShownAgain) {
    engine::testing::TestRuntime runtime;
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    engine::SceneObject* arrowObject = engine::SceneObject::Create("Arrow");
    arrowObject->transform().SetParent(&player->transform(), false);
    auto* arrow = arrowObject->AddComponent<Arrow>();
    engine::SceneObject* goal = engine::SceneObject::Create("Goal");
    goal->transform().position({0.0f, 0.0f, 10.0f});
    arrow->SetTarget(&goal->transform());
    runtime.StepFrames(1);
    // The aim is taken from where the arrow stood, so it swings round over a few frames.
    goal->transform().position({10.0f, 0.0f, 0.0f});
    runtime.StepFrames(4);
    EXPECT_NEAR(arrowObject->transform().position().x, 3.0f, 0.01f);
    EXPECT_NEAR(arrowObject->transform().position().z, 0.0f, 0.1f);

    goal->transform().position({1.0f, 0.0f, 1.0f});
    // The goal is now about 1.41 units away, under the limit of 4, so one frame is enough to hide
    // the arrow.
    runtime.StepFrames(1);
    EXPECT_FALSE(arrowObject->activeSelf());
    goal->transform().position({0.0f, 0.0f, 20.0f});
    runtime.StepFrames(3);
    EXPECT_FALSE(arrowObject->activeSelf()) << "no after-frame placing while hidden";
    arrow->Show();
    EXPECT_TRUE(arrowObject->activeSelf());
    // Read without stepping a frame, so Show must also place the arrow again. With the goal at z =
    // 20 it should stand near z = 3.
    EXPECT_GT(arrowObject->transform().position().z, 2.5f);
}

}  // namespace
