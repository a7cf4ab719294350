/*
 * Drives a MovementAI over a nav mesh and checks how it accepts destinations, reports progress,
 * stops and crosses links. SetUp lays the floor, Walker puts an agent on it and runs the start-up
 * frames, and most tests then set a destination and step frames, since the walk advances with
 * them. SetDestination ties these together: it refuses what it cannot reach, clears the flags of
 * the last walk and releases a stop.
 */
#include "game/characters/MovementAI.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestRuntime.h"
#include "game/world/LevelController.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 50.0;

class MovementAITest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Log::StartCapture();
        club_test::AddFloor(30.0f);
    }
    MovementAI* Walker(const Vector3& position, float speed = 4.0f) {
        engine::SceneObject* object = engine::SceneObject::Create("Walker");
        object->transform().position(position);
        auto* agent = object->AddComponent<engine::NavMeshAgent>();
        agent->speed(speed);
        agent->radius(0.4f);
        auto* movement = object->AddComponent<MovementAI>();
        // Assigned before the first frame, so the start-up code finds the agent. The two frames
        // let that code run before a test asks for a destination.
        movement->_navAgent = agent;
        runtime.StepFrames(2, kFrame);
        return movement;
    }
};

TEST_F(MovementAITest, RaisesTheAgentsSpeedOnceWhenItStarts) {
    MovementAI* movement = Walker({0.0f, 0.08f, 0.0f}, 4.0f);
    runtime.StepFrames(10, kFrame);
    // 4 × 1.382 = 5.528. The ten extra frames must not change it; a second raise would give about
    // 7.64.
    EXPECT_NEAR(movement->_navAgent->speed(), 4.0f * 1.382f, 1e-4f);
}

TEST_F(MovementAITest, RefusesDestinationsItCannotReach) {
    MovementAI* movement = Walker({0.0f, 0.08f, 0.0f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(movement->SetDestination({nan, 0.0f, 0.0f}));
    // back() on an empty log would be undefined, so the check asks for an empty log first.
    EXPECT_TRUE(engine::Log::Captured().empty() ||
                engine::Log::Captured().back().message.rfind("invalid nav mesh position at:", 0) != 0)
        << "a NaN is refused without a log";
    // The floor ends at x = 15, so this point lies 45 units off it, far past the 15-unit sample.
    EXPECT_FALSE(movement->SetDestination({60.0f, 0.08f, 0.0f}));
    EXPECT_EQ(engine::Log::Captured().back().message.rfind("invalid nav mesh position at:", 0), 0u);

    engine::SceneObject* bare = engine::SceneObject::Create("NoAgent");
    EXPECT_FALSE(bare->AddComponent<MovementAI>()->SetDestination({1.0f, 0.08f, 0.0f}));
}

TEST_F(MovementAITest, ADestinationBelowTheFloorIsRaisedBeforeSampling) {
    MovementAI* movement = Walker({0.0f, 0.08f, 0.0f});
    // 20 units under the floor is beyond the 15-unit sample; raised to the floor it is on the mesh.
    EXPECT_TRUE(movement->SetDestination({5.0f, LevelController::LEVEL_FLOOR_HEIGHT - 20.0f, 0.0f}));
    EXPECT_NEAR(movement->_navAgent->destination().x, 5.0f, 0.2f);
}

TEST_F(MovementAITest, IsNearWithinTwoAndAHalfUnitsAndArrivesWithinItsRadius) {
    MovementAI* movement = Walker({-6.0f, 0.08f, 0.0f});
    ASSERT_TRUE(movement->SetDestination({6.0f, 0.08f, 0.0f}));
    bool wasNearFirst = false;
    // The walk is 12 units at up to 5.528 units per second, a little over 2 s. The 300 frames
    // allow 6 s and end the loop if the walker does not arrive.
    for (int i = 0; i < 300 && !movement->HasReachedDestination(); ++i) {
        runtime.StepFrames(1, kFrame);
        const float remaining = movement->_navAgent->remainingDistance();
        // A frame covers about 0.11 units at full speed, so the stretch between near and reached
        // lasts many frames and must be seen at least once.
        if (movement->IsNearDestination() && !movement->HasReachedDestination()) wasNearFirst = true;
        if (movement->IsNearDestination()) { EXPECT_LT(remaining, 2.6f); }
    }
    EXPECT_TRUE(wasNearFirst);
    ASSERT_TRUE(movement->HasReachedDestination());
    // 0.4 × 1.18 = 0.472 units, plus 0.05 of leeway.
    EXPECT_LT((movement->transform().position() - Vector3{6.0f, 0.08f, 0.0f}).magnitude(), 0.4f * 1.18f + 0.05f);

    movement->SetDestination({-6.0f, 0.08f, 0.0f});
    EXPECT_FALSE(movement->HasReachedDestination()) << "a new destination clears the flags at once";
    EXPECT_FALSE(movement->IsNearDestination());
}

TEST_F(MovementAITest, StopHoldsTheAgentAndATeleportKeepsItOnTheMesh) {
    MovementAI* movement = Walker({-6.0f, 0.08f, 0.0f});
    movement->SetDestination({6.0f, 0.08f, 0.0f});
    runtime.StepFrames(20, kFrame);
    movement->Stop();
    EXPECT_TRUE(movement->IsStopped());
    const Vector3 held = movement->transform().position();
    runtime.StepFrames(20, kFrame);
    EXPECT_LT((movement->transform().position() - held).magnitude(), 0.3f) << "it brakes, then stands";

    movement->MoveToPosition({3.0f, 0.08f, 4.0f});
    EXPECT_TRUE(movement->_navAgent->isOnNavMesh());
    EXPECT_NEAR(movement->transform().position().z, 4.0f, 0.05f);
    EXPECT_TRUE(movement->SetDestination({3.0f, 0.08f, -4.0f})) << "and it walks on from there";
    EXPECT_FALSE(movement->IsStopped());

    // The SetDestination above left the agent running, so the false below shows that this Stop did
    // nothing.
    movement->SetNavMeshAgentActive(false);
    movement->Stop();  // ignored with the agent off
    EXPECT_FALSE(movement->IsStopped());
}

TEST_F(MovementAITest, CrossesALinkItselfAndAStopFreezesTheCrossingUntilANewDestinationIsAsked) {
    // A second floor 2 units beyond the main floor's east edge (x = 15), joined to it by a link.
    engine::SceneObject* level = engine::SceneObject::Find("Level");
    engine::SceneObject* east = engine::SceneObject::Create("East");
    east->SetParent(level);
    // Centred at x = 22 and 10 wide, this floor spans 17 to 27, and its top lies at -0.42 + 0.5 =
    // 0.08, the height the walkers stand at. The link's ends at 14.4 and 17.6 are each 0.6 inside
    // an edge.
    east->transform().position({22.0f, -0.42f, 0.0f});
    east->AddComponent<engine::BoxCollider>()->size({10.0f, 1.0f, 6.0f});
    engine::SceneObject* from = engine::SceneObject::Create("From");
    from->transform().position({14.4f, 0.08f, 0.0f});
    engine::SceneObject* to = engine::SceneObject::Create("To");
    to->transform().position({17.6f, 0.08f, 0.0f});
    auto* link = engine::SceneObject::Create("Jump")->AddComponent<engine::OffMeshLink>();
    link->startTransform(&from->transform());
    link->endTransform(&to->transform());
    runtime.StepSeconds(1.0, kFrame);  // the mesh takes up the new floor

    MovementAI* movement = Walker({10.0f, 0.08f, 0.0f});
    // Left on, the agent would cross the link by itself. Off, it waits there and MovementAI has to
    // carry it over.
    movement->_navAgent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(movement->SetDestination({24.0f, 0.08f, 0.0f}));
    for (int i = 0; i < 200 && !movement->IsMovingAcrossNavMeshLink(); ++i) runtime.StepFrames(1, kFrame);
    ASSERT_TRUE(movement->IsMovingAcrossNavMeshLink());
    const float height = movement->transform().position().y;
    runtime.StepFrames(10, kFrame);
    EXPECT_NEAR(movement->transform().position().y, height, 1e-4f) << "a crossing is level";
    EXPECT_FALSE(movement->SetDestination({24.0f, 0.08f, 1.0f})) << "refused while crossing";

    movement->Stop();
    const Vector3 paused = movement->transform().position();
    // Two spells are needed: the first lets the step under way finish, the second demands exactly
    // the same position.
    runtime.StepFrames(20, kFrame);
    EXPECT_LT((movement->transform().position() - paused).magnitude(), 0.3f) << "at most the step in flight";
    const Vector3 held = movement->transform().position();
    runtime.StepFrames(20, kFrame);
    EXPECT_EQ(movement->transform().position(), held);

    movement->SetDestination({24.0f, 0.08f, 0.0f});  // refused, but it releases the pause
    for (int i = 0; i < 200 && movement->IsMovingAcrossNavMeshLink(); ++i) runtime.StepFrames(1, kFrame);
    EXPECT_FALSE(movement->IsMovingAcrossNavMeshLink()) << "released, the crossing runs to its end";
    EXPECT_FALSE(movement->_navAgent->isOnOffMeshLink());
    EXPECT_FALSE(movement->IsStopped());
}

}  // namespace
