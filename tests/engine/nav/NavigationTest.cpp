/*
 * Runs agents, links, area masks, carving and mesh rebuilds in a test runtime and checks where
 * agents end up and what mesh queries return. The fixture creates a surface that collects its
 * children, so a floor becomes walkable by being parented to that object. Tests lay floors first,
 * then add agents, then advance time with Run, because paths and movement are worked out as frames
 * are stepped. The last test replays the same agents in a separate Detour crowd and compares the
 * two frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// GoogleTest makes a new fixture for each test, so every test starts with its own runtime and its
// own level object.
class NavigationTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    SceneObject* level = nullptr;

    void SetUp() override {
        runtime.StepFrames(1);
        level = SceneObject::Create("Level");
        // Collecting children only keeps surfaces apart: a floor under another object, such as the
        // VIP or the pit further down, is left to that object's surface and its area.
        level->AddComponent<NavMeshSurface>()->collectObjects(NavMeshSurface::CollectObjects::Children);
    }

    // A floor slab whose top is at y = 0, under `parent`.
    static BoxCollider* Floor(SceneObject* parent, const std::string& name, const Vector3& centre, const Vector3& size) {
        SceneObject* object = SceneObject::Create(name);
        object->SetParent(parent);
        // Only x and z of the two vectors are used. The box is 1 high and centred at -0.5, which
        // puts its top at 0; centre x 6 with size 10 covers x from 1 to 11.
        object->transform().position({centre.x, -0.5f, centre.z});
        auto* box = object->AddComponent<BoxCollider>();
        box->size({size.x, 1.0f, size.z});
        return box;
    }

    // The position is set before the component is added, so the agent is placed on the mesh from
    // there; tests check isOnNavMesh without stepping a frame. At an acceleration of 40 the
    // default speed of 8 is reached in about 0.2 s, which keeps walking times close to distance
    // over speed.
    static NavMeshAgent* Agent(const Vector3& position, float speed = 8.0f) {
        SceneObject* object = SceneObject::Create("Walker");
        object->transform().position(position);
        auto* agent = object->AddComponent<NavMeshAgent>();
        agent->speed(speed);
        agent->acceleration(40.0f);
        return agent;
    }

    // Steps at 30 frames a second, so Run(1.0 / 30.0) is a single frame.
    void Run(double seconds) { runtime.StepSeconds(seconds, 1.0 / 30.0); }

    // Distance on the ground plane. Height is left out because an agent's y may differ a little
    // from the floor's.
    static float Flat(const Vector3& a, const Vector3& b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }
};

TEST_F(NavigationTest, AgentWalksToItsDestinationAndReportsTheDistanceLeft) {
    Floor(level, "Ground", {0, 0, 0}, {20, 1, 20});
    NavMeshAgent* agent = Agent({-7, 0, -7});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({7, 0, 7}));
    // SetDestination only files the request. Until the next frame the path is pending and the
    // distance left is infinite, so code that waits for a small remaining distance does not finish
    // too early.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    Run(1.0 / 30.0);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The straight line is 14 * 1.414, about 19.8 m; the slack covers the first frame of movement.
    EXPECT_NEAR(agent->remainingDistance(), Flat({-7, 0, -7}, {7, 0, 7}), 0.6f);
    Run(1.0);
    const float halfway = agent->remainingDistance();
    // At a top speed of 8 the agent covers somewhat less than 8 m in this second; the check asks
    // for at least 4.
    EXPECT_LT(halfway, 19.8f - 4.0f);
    EXPECT_GT(agent->velocity().magnitude(), 1.0f);
    Run(3.0);
    EXPECT_LT(Flat(agent->transform().position(), {7, 0, 7}), 0.3f);
    EXPECT_LT(agent->remainingDistance(), 0.3f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
    EXPECT_NEAR(agent->destination().x, 7.0f, 1e-3f);
}

TEST_F(NavigationTest, StoppedAgentsHoldStillAndWarpedAgentsJump) {
    Floor(level, "Ground", {0, 0, 0}, {20, 1, 20});
    NavMeshAgent* agent = Agent({-7, 0, 0});
    agent->SetDestination({7, 0, 0});
    Run(0.5);
    agent->isStopped(true);
    const Vector3 held = agent->transform().position();
    Run(0.5);
    EXPECT_LT(Flat(agent->transform().position(), held), 0.05f);
    // Stopping keeps the path, so clearing isStopped is enough to walk on, with no new
    // SetDestination.
    EXPECT_TRUE(agent->hasPath());
    agent->isStopped(false);
    Run(3.0);
    EXPECT_LT(Flat(agent->transform().position(), {7, 0, 0}), 0.3f);

    ASSERT_TRUE(agent->Warp({-5, 0, 5}));
    EXPECT_LT(Flat(agent->transform().position(), {-5, 0, 5}), 1e-3f);
    // A successful warp drops the path, so the agent stays where it was put instead of walking
    // back to the old destination.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->Warp({100, 0, 100}));  // nowhere near the mesh
    agent->ResetPath();
    // With no path the distance left is 0, unlike the infinity reported while a path is pending.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    Floor(level, "Ground", {0, 0, 0}, {20, 1, 20});
    NavMeshAgent* agent = Agent({-7, 0, 0});
    agent->stoppingDistance(3.0f);
    agent->SetDestination({7, 0, 0});
    Run(4.0);
    // The walk is 14 m long and should end about 3 m short; the bounds leave room for braking.
    const float left = Flat(agent->transform().position(), {7, 0, 0});
    EXPECT_GT(left, 2.0f);
    EXPECT_LT(left, 3.6f);
}

TEST_F(NavigationTest, AgentsWaitOnALinkUntilCodeCompletesItAndThenWalkOn) {
    Floor(level, "West", {-6, 0, 0}, {10, 1, 6});
    Floor(level, "East", {6, 0, 0}, {10, 1, 6});  // a 2 m gap between x = -1 and 1
    SceneObject* from = SceneObject::Create("From");
    from->transform().position({-1.6f, 0, 0});
    SceneObject* to = SceneObject::Create("To");
    to->transform().position({1.6f, 0, 0});
    auto* link = SceneObject::Create("Jump")->AddComponent<OffMeshLink>();
    // The link ends lie 0.6 m inside the slab edges at -1 and 1, because walkable mesh stops short
    // of an edge by the agent's radius.
    link->startTransform(&from->transform());
    link->endTransform(&to->transform());

    NavMeshAgent* agent = Agent({-8, 0, 0});
    agent->autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    NavMeshPath path;
    // The slabs do not touch, so a complete path proves that the link joins them.
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Steps a frame at a time, up to 120 frames or 4 s, and stops on the first frame in which the
    // agent is on the link.
    for (int i = 0; i < 120 && !agent->isOnOffMeshLink(); ++i) Run(1.0 / 30.0);
    ASSERT_TRUE(agent->isOnOffMeshLink());
    const OffMeshLinkData data = agent->currentOffMeshLinkData();
    EXPECT_NEAR(data.startPos.x, -1.6f, 0.2f);
    EXPECT_NEAR(data.endPos.x, 1.6f, 0.2f);
    EXPECT_EQ(data.offMeshLink.get(), link);
    // Beyond the link there are still 6.4 m to walk, from 1.6 to 8, so the distance must take in
    // the part after the crossing.
    EXPECT_GT(agent->remainingDistance(), 6.0f);
    Run(1.0);
    EXPECT_TRUE(agent->isOnOffMeshLink());  // it waits for the code
    EXPECT_LT(agent->transform().position().x, -0.9f);

    // The code crosses as a game routine would: updates off, carry the object, complete.
    agent->updatePosition = false;
    agent->transform().position(data.endPos);
    // The agent's own position has to follow the object before updatePosition is switched on
    // again; otherwise the two would disagree about which side of the gap it is on.
    agent->nextPosition(data.endPos);
    agent->updatePosition = true;
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    Run(2.0);
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, 0}), 0.3f);
}

TEST_F(NavigationTest, AgentsCrossLinksByThemselvesWhenAllowed) {
    Floor(level, "West", {-6, 0, 0}, {10, 1, 6});
    Floor(level, "East", {6, 0, 0}, {10, 1, 6});
    SceneObject* from = SceneObject::Create("From");
    from->transform().position({-1.6f, 0, 0});
    SceneObject* to = SceneObject::Create("To");
    to->transform().position({1.6f, 0, 0});
    auto* link = SceneObject::Create("Jump")->AddComponent<OffMeshLink>();
    link->startTransform(&from->transform());
    link->endTransform(&to->transform());
    NavMeshAgent* agent = Agent({-8, 0, 0});
    agent->SetDestination({8, 0, 0});
    // The agent keeps the default autoTraverseOffMeshLink here. The route is 16 m, about 2 s at
    // full speed, which leaves time for the crossing.
    Run(4.0);
    EXPECT_LT(Flat(agent->transform().position(), {8, 0, 0}), 0.3f);
    EXPECT_FALSE(agent->isOnOffMeshLink());
}

TEST_F(NavigationTest, SamplingHonoursAreaMasks) {
    Floor(level, "Ground", {0, 0, 0}, {10, 1, 10});
    SceneObject* vip = SceneObject::Create("VIP");
    auto* vipSurface = vip->AddComponent<NavMeshSurface>();
    vipSurface->collectObjects(NavMeshSurface::CollectObjects::Children);
    // Area 3 appears in masks as bit 1 << 3, that is 8, so a mask of 1 covers area 0 only.
    vipSurface->defaultArea(3);
    Floor(vip, "Lounge", {20, 0, 0}, {10, 1, 10});
    SceneObject* pit = SceneObject::Create("Pit");
    auto* pitSurface = pit->AddComponent<NavMeshSurface>();
    pitSurface->collectObjects(NavMeshSurface::CollectObjects::Children);
    // This area yields no walkable mesh at all: the query at x = -20 fails even with AllAreas.
    pitSurface->defaultArea(NavMesh::GetAreaFromName("Not Walkable"));
    Floor(pit, "Lava", {-20, 0, 0}, {10, 1, 10});

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({1, 0.5f, 1}, hit, 2.0f, 1));
    EXPECT_EQ(hit.mask, 1);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({20, 0, 0}, hit, 2.0f, 1));
    // A failed query overwrites the hit with an infinite position, so the return value must be
    // checked before the hit is used.
    EXPECT_TRUE(std::isinf(hit.position.x));
    ASSERT_TRUE(NavMesh::SamplePosition({20, 0, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_TRUE(NavMesh::SamplePosition({20, 0, 0}, hit, 2.0f, 1 << 3));
    EXPECT_FALSE(NavMesh::SamplePosition({-20, 0, 0}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({1, 5, 1}, hit, 2.0f, NavMesh::AllAreas));  // too far above
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    // An unknown name gives -1, which must be caught before it is used as a shift count for a
    // mask.
    EXPECT_EQ(NavMesh::GetAreaFromName("Moat"), -1);
}

TEST_F(NavigationTest, AddingAFloorRebuildsTheMeshUnderIt) {
    Floor(level, "Hub", {0, 0, 0}, {10, 1, 10});
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({15, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    const int builds = NavMesh::tileBuildCount();
    Floor(level, "Opened tile", {15, 0, 0}, {10, 1, 10});
    // Changes are gathered before the mesh is rebuilt: 0.1 s after adding the floor is too soon,
    // 0.4 s in all is enough.
    Run(0.1);
    EXPECT_FALSE(NavMesh::SamplePosition({15, 0, 0}, hit, 1.0f, NavMesh::AllAreas));  // waits for quiet
    Run(0.3);
    EXPECT_TRUE(NavMesh::SamplePosition({15, 0, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_GT(NavMesh::tileBuildCount(), builds);

    // An agent waiting off the mesh steps on once the mesh reaches it.
    NavMeshAgent* agent = Agent({30, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[NavMeshAgent] Place: 'Walker' is not close enough to the navigation mesh"));
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(Log::HasCaptured(LogType::Error,
                                 "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh."));
    Floor(level, "Far tile", {30, 0, 0}, {10, 1, 10});
    // Long enough for the delayed rebuild. Nothing is called on the agent; it finds the new mesh
    // by itself.
    Run(0.5);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST_F(NavigationTest, CarvingObstaclesCutTheMeshAndPathsGoAround) {
    Floor(level, "Ground", {0, 0, 0}, {20, 1, 20});
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    SceneObject* block = SceneObject::Create("Stage blocker");
    block->transform().position({0, 0.5f, 0});
    auto* obstacle = block->AddComponent<NavMeshObstacle>();
    // Covers z from -8 to 8 on a ground that ends at 10, which leaves a passage of under 2 m at
    // either end.
    obstacle->size({4, 2, 16});
    obstacle->carving(true);
    // Rebuilds at once, so the checks that follow need no waiting time.
    NavMesh::Rebuild();
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::AllAreas, path));
    float longest = 0.0f;
    // The direct route would stay at z = 0, so the largest |z| among the corners shows whether the
    // path went round an end.
    for (const Vector3& corner : path.corners) longest = std::max(longest, std::fabs(corner.z));
    EXPECT_GT(longest, 8.0f);  // around the end of the blocker
    obstacle->enabled(false);
    // Disabling the obstacle goes through the delayed rebuild, hence the wait before the middle is
    // walkable again.
    Run(0.4);
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
}

// The crowd moves agents exactly as a bare Detour crowd on the same mesh does with avoidance on
// for everyone: agents standing with no target (which skip avoidance) next to walkers passing
// close by, and one that stops short by dropping its path, whose desired speed stays behind.
TEST_F(NavigationTest, CrowdMovesAgentsAsDetourDoesWithAvoidanceForAll) {
    Floor(level, "Ground", {0, 0, 0}, {20, 1, 20});
    std::vector<NavMeshAgent*> agents;
    // Agents 0 to 4 stand at x = -2 to 2, 1 m apart. The three walkers take indexes 5 to 7 and
    // cross that row midway between two neighbours, 0.5 m from each. The index ranges are used
    // again below.
    for (int i = 0; i < 5; ++i) agents.push_back(Agent({-2.0f + static_cast<float>(i), 0, 0}, 3.5f));
    for (float x : {-1.5f, 0.5f, 1.5f}) {
        agents.push_back(Agent({x, 0, -6}, 3.5f));
        ASSERT_TRUE(agents.back()->SetDestination({x, 0, 6}));
    }
    NavMeshAgent* quitter = agents.back();

    NavMeshWorld& world = NavMeshWorld::Get();
    dtCrowd& crowd = world.crowd();
    dtCrowd* bare = dtAllocCrowd();
    // The bare crowd shares the world's mesh, so the mesh must stay unchanged while the two run
    // side by side.
    ASSERT_TRUE(bare->init(crowd.getAgentCount(), 3.0f, &world.mesh()));
    // The avoidance settings and the filter are copied so that the avoidance flag is the only
    // intended difference. This level is a loop index and hides the fixture's member.
    for (int level = 0; level < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++level) {
        bare->setObstacleAvoidanceParams(level, crowd.getObstacleAvoidanceParams(level));
    }
    *bare->getEditableFilter(0) = *crowd.getFilter(0);
    for (int i = 0; i < static_cast<int>(agents.size()); ++i) {
        const dtCrowdAgent& agent = *crowd.getAgent(i);
        ASSERT_TRUE(agent.active);
        // A copy, so forcing avoidance on leaves the engine's own agent as it was.
        dtCrowdAgentParams params = agent.params;
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The slots must match, because everything after this pairs the two crowds by index.
        ASSERT_EQ(bare->addAgent(agent.npos, &params), i);
        // Passes on the target polygon and point the engine already found, so both crowds head for
        // exactly the same place.
        if (agent.targetState != DT_CROWDAGENT_TARGET_NONE) bare->requestMoveTarget(i, agent.targetRef, agent.targetPos);
    }

    float closest = 100.0f;  // between a walker and a standing agent
    for (int frame = 1; frame <= 90; ++frame) {
        if (frame == 25) {
            // Both crowds drop the target before the same update; a frame's difference would make
            // them diverge.
            quitter->ResetPath();
            bare->resetMoveTarget(static_cast<int>(agents.size()) - 1);
        }
        runtime.StepFrames(1, 1.0 / 30.0);
        bare->update(1.0f / 30.0f, nullptr);
        for (int i = 0; i < static_cast<int>(agents.size()); ++i) {
            const dtCrowdAgent& ours = *crowd.getAgent(i);
            const dtCrowdAgent& theirs = *bare->getAgent(i);
            for (int axis = 0; axis < 3; ++axis) {
                // Exact equality on purpose: a tiny difference would grow from frame to frame. The
                // assertion stops at the first mismatch and names the agent and frame.
                ASSERT_EQ(ours.npos[axis], theirs.npos[axis]) << "agent " << i << ", frame " << frame;
                ASSERT_EQ(ours.vel[axis], theirs.vel[axis]) << "agent " << i << ", frame " << frame;
            }
            if (i >= 5) {
                for (int j = 0; j < 5; ++j) closest = std::min(closest, dtVdist2D(ours.npos, crowd.getAgent(j)->npos));
            }
        }
    }
    // Without this check the comparison could pass simply because both crowds had avoidance on for
    // everyone.
    EXPECT_EQ(crowd.getAgent(0)->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE, 0);  // it did skip avoidance
    EXPECT_LT(closest, 1.2f);  // the walkers went between the standing agents
    // Walker 5 started at z = -6, so being past 1 means it got through the row at z = 0.
    EXPECT_GT(agents[5]->transform().position().z, 1.0f);
    // Pairs with dtAllocCrowd above; Detour objects are released through their own free function.
    dtFreeCrowd(bare);
}

}  // namespace
