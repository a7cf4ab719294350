/*
 * Checks how a path measures and walks its segments, and how a traverser moves an object along it
 * in the different playback modes. The fixture builds one three-point path and hands out
 * traversers that share it and report to one completion counter. A test creates a traverser, calls
 * Play, steps the simulated runtime by fixed frames and then reads position, path state and
 * counter. Speed 10 with 0.1 second frames gives one unit a frame, so frame counts read directly
 * as distances along the 25 unit path. Geometry is in world space, with the path's object at the
 * origin unless a test moves it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "framework/SimplePath.h"
#include "framework/SimpleTraverser.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Streaming the whole actual vector shows the other two components when just one fails. The
// tolerance absorbs the rounding that builds up when a position is reached by many small float
// steps.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << actual.ToString("F4");
    EXPECT_NEAR(expected.y, actual.y, tolerance) << actual.ToString("F4");
    EXPECT_NEAR(expected.z, actual.z, tolerance) << actual.ToString("F4");
}

// Waypoints (0, 0, 5), (0, 0, 15), (10, 0, 15): segments of 5, 10 and 10.
class PathFixture : public engine::testing::RuntimeTest {
protected:
    // The first segment runs from the path object's own position to the first waypoint, which is
    // why three waypoints give three segments. The cached lengths and directions come from
    // UpdateData, so it has to follow the assignment of the waypoints.
    void SetUp() override {
        path = SceneObject::Create("Path")->AddComponent<SimplePath>();
        path->path = {{0, 0, 5}, {0, 0, 15}, {10, 0, 15}};
        path->UpdateData();
    }

    // Builds the walker while it is inactive so that path, mode and direction are in place before
    // its first active frame. That order matters for Reverse mode, which puts the object at the
    // far end during this setup, before Play is called.
    SimpleTraverser* MakeTraverser(SimpleTraverser::PlaybackMode mode, bool reverse = false) {
        SceneObject* object = SceneObject::Create("Walker");
        object->SetActive(false);
        auto* traverser = object->AddComponent<SimpleTraverser>();
        traverser->path = path;
        traverser->mode = mode;
        traverser->reverse = reverse;
        traverser->speed = 10;
        // The callback captures the fixture, so walkers made in the same test add to the same
        // counter.
        traverser->onComplete = [this] { ++completions; };
        object->SetActive(true);
        runtime.StepFrames(1, 0.1);  // its first frame: started, not yet updating
        return traverser;
    }

    SimplePath* path = nullptr;
    int completions = 0;
};

}  // namespace

TEST_F(PathFixture, CachesSegmentsAndWalksThem) {
    // Exact comparison works here because the segment lengths are whole numbers: 5 from the origin
    // to z 5, then 10 along z and 10 along x.
    EXPECT_EQ((std::vector<float>{5, 10, 10}), path->distances);
    ExpectNear(Vector3::right(), path->directions[2]);
    EXPECT_FLOAT_EQ(25, path->GetTotalDistance());
    // The first two fields are the starting segment and the signed distance from its start; the
    // rest is the expected result. From segment 0, 12 units use up its 5 and leave 7 on segment 1.
    // From the start of segment 2, -4 steps back into segment 1 at 10 - 4 = 6, which is z 11.
    // Running off either end, or starting from an index outside the path, clamps to that end and
    // reports ended.
    struct Case { int index; float dist; bool ended; int segment; float within; Vector3 position; };
    const Case cases[] = {
        {0, 12, false, 1, 7, {0, 0, 12}},
        {0, 30, true, 2, 10, {10, 0, 15}},
        {2, -4, false, 1, 6, {0, 0, 11}},
        {2, -12, false, 0, 3, {0, 0, 3}},
        {0, 5, false, 0, 5, {0, 0, 5}},   // exactly a segment's length stays on it
        {0, -1, true, 0, 0, {0, 0, 0}},
        {5, 0, true, 2, 10, {10, 0, 15}},
        {-1, 3, true, 0, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SimplePath::TraverseResult r = path->Traverse(c.index, c.dist);
        EXPECT_EQ(c.ended, r.ended) << c.index << "," << c.dist;
        EXPECT_EQ(c.segment, r.segment) << c.index << "," << c.dist;
        EXPECT_FLOAT_EQ(c.within, r.distance) << c.index << "," << c.dist;
        ExpectNear(c.position, r.position);
    }
}

TEST_F(PathFixture, FollowsItsObjectAndOffsetsSideways) {
    path->transform().position({100, 0, 0});
    ExpectNear({100, 0, 12}, path->Traverse(0, 12).position);
    // Along +z, forward x up points left (-x).
    ExpectNear({98, 0, 3}, path->Traverse(0, 3, 2).position);
    // The sideways direction is the given segment's, even when the walk reaches another.
    ExpectNear({98, 0, 12}, path->Traverse(0, 12, 2).position);
    // A fixed seed makes the twenty draws the same on every run.
    engine::Random::InitState(3);
    for (int i = 0; i < 20; ++i) {
        Vector3 p = path->GetRandomPoint();
        bool onFirstLeg = std::fabs(p.x - 100) < 1e-3f && p.z >= 0 && p.z <= 15;
        bool onLastLeg = std::fabs(p.z - 15) < 1e-3f && p.x >= 100 && p.x <= 110;
        EXPECT_TRUE(onFirstLeg || onLastLeg) << p.ToString();
        Vector3 off = path->GetRandomPoint(1);  // moved along segment 0's side: x only
        // A side offset of up to 1 widens the x range from 100..110 to 99..111 and leaves z within
        // 0..15.
        EXPECT_TRUE(off.x >= 99 - 1e-3f && off.x <= 111 + 1e-3f && off.z >= 0 && off.z <= 15) << off.ToString();
    }
}

TEST_F(PathFixture, EmptyOrStaleCachesDoNotReadPastTheEnd) {
    // Only the lengths are dropped; the waypoints and directions stay filled, so the caches
    // disagree in size. The walk then has to end at the object's position.
    path->distances.clear();
    SimplePath::TraverseResult r = path->Traverse(0, 3);
    EXPECT_TRUE(r.ended);
    ExpectNear(Vector3::zero(), r.position);
}

TEST_F(PathFixture, SingleStopsAtTheEndAndCompletesAgainOnPlay) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::Single);
    t->Play();
    // Frame 25 lands exactly on the end, which still counts as being on the last segment. Frame 26
    // oversteps, is clamped to distance 10 on segment 2, and stops playback.
    runtime.StepFrames(35, 0.1);  // 1 unit a frame: past the end (25) on frame 26
    EXPECT_FALSE(t->isPlaying);
    EXPECT_EQ(2, t->pathIndex);
    EXPECT_FLOAT_EQ(10, t->pathDist);
    ExpectNear({10, 0, 15}, t->transform().position());
    EXPECT_EQ(1, completions);
    // Play does not rewind, so the next frame oversteps the end again and completes a second time
    // without moving.
    t->Play();
    runtime.StepFrames(1, 0.1);
    EXPECT_EQ(2, completions);
    ExpectNear({10, 0, 15}, t->transform().position());
}

TEST_F(PathFixture, LoopJumpsBackToTheStart) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::Loop);
    t->Play();
    runtime.StepFrames(26, 0.1);  // 26 units: just past the end
    EXPECT_TRUE(t->isPlaying);
    EXPECT_EQ(1, completions);
    EXPECT_EQ(0, t->pathIndex);
    // The overshoot of frame 26 is dropped rather than carried over: three more frames give z 3,
    // not 4.
    runtime.StepFrames(3, 0.1);
    ExpectNear({0, 0, 3}, t->transform().position());
}

TEST_F(PathFixture, PingPongRunsOneLegPerPlay) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::PingPong);
    t->Play();
    runtime.StepFrames(30, 0.1);
    EXPECT_FALSE(t->isPlaying);
    // The direction flips when the leg ends, not on the next Play, so the second Play needs no
    // further setup to walk back.
    EXPECT_TRUE(t->reverse);
    ExpectNear({10, 0, 15}, t->transform().position());
    t->Play();
    runtime.StepFrames(5, 0.1);
    ExpectNear({5, 0, 15}, t->transform().position());  // walking back
    runtime.StepFrames(30, 0.1);
    EXPECT_FALSE(t->isPlaying);
    EXPECT_FALSE(t->reverse);
    ExpectNear({0, 0, 0}, t->transform().position());
    EXPECT_EQ(2, completions);
}

TEST_F(PathFixture, PingPongLoopKeepsGoing) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::PingPongLoop);
    t->Play();
    runtime.StepFrames(30, 0.1);  // the end on frame 26, then 4 units back
    EXPECT_TRUE(t->isPlaying);
    EXPECT_TRUE(t->reverse);
    ExpectNear({6, 0, 15}, t->transform().position());
    // From x 6 the way back is 6 + 10 + 5 = 21 units. The 22nd frame passes the start, which flips
    // the direction again and counts the second completion.
    runtime.StepFrames(22, 0.1);  // 21 units back to the start, then off it
    EXPECT_FALSE(t->reverse);
    EXPECT_TRUE(t->isPlaying);
    EXPECT_EQ(2, completions);
}

TEST_F(PathFixture, ReverseStartsAtTheEnd) {
    // Reverse mode picks the starting end, while the reverse flag picks the direction of travel.
    // With the flag off, the walker pushes forward against the end and completes on each of the
    // three frames.
    SimpleTraverser* stays = MakeTraverser(SimpleTraverser::PlaybackMode::Reverse);
    ExpectNear({10, 0, 15}, stays->transform().position());
    stays->Play();
    runtime.StepFrames(3, 0.1);
    ExpectNear({10, 0, 15}, stays->transform().position());  // ended every frame
    EXPECT_EQ(3, completions);
    // A walker that kept playing would go on adding to the shared counter and spoil the check on
    // the second one.
    stays->Stop();
    completions = 0;
    SimpleTraverser* back = MakeTraverser(SimpleTraverser::PlaybackMode::Reverse, true);
    back->Play();
    runtime.StepFrames(5, 0.1);
    ExpectNear({5, 0, 15}, back->transform().position());
    runtime.StepFrames(30, 0.1);
    ExpectNear({0, 0, 0}, back->transform().position());
    EXPECT_TRUE(back->isPlaying);
    EXPECT_GT(completions, 0);
}

TEST_F(PathFixture, ManualStaysAtTheEndPlaying) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::Manual);
    t->Play();
    runtime.StepFrames(30, 0.1);
    EXPECT_TRUE(t->isPlaying);
    // Manual mode neither stops nor rewinds at the end, so two further frames there must add
    // exactly two completions.
    int atEnd = completions;
    runtime.StepFrames(2, 0.1);
    EXPECT_EQ(atEnd + 2, completions);
    t->WarpToStart();
    ExpectNear(Vector3::zero(), t->transform().position());
    EXPECT_EQ(0, t->pathIndex);
}

TEST_F(PathFixture, TurnsTowardsTheWayItMoves) {
    SimpleTraverser* t = MakeTraverser(SimpleTraverser::PlaybackMode::Manual);
    t->rotationSpeed = 1000;  // turn fully each frame
    t->transform().rotation(Quaternion::Euler(0, 45, 0));
    // One unit from 9.5 on segment 1 gives 0.5 on segment 2. The move from (0, 0, 14.5) to (0.5,
    // 0, 15) points along (1, 0, 1), so the heading follows the actual displacement, not the new
    // segment's direction.
    t->pathIndex = 1;
    t->pathDist = 9.5f;
    t->transform().position({0, 0, 14.5f});
    t->Play();
    runtime.StepFrames(1, 0.1);  // crosses onto the segment towards +x: (0.5, 0, 15)
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation({1, 0, 1}), t->transform().rotation()), 1.0f);
    runtime.StepFrames(20, 0.1);
    EXPECT_TRUE(t->isPlaying);
    // Standing at the end it keeps its last heading rather than turning to the default rotation.
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::right()), t->transform().rotation()), 1.0f);
    SimpleTraverser* still = MakeTraverser(SimpleTraverser::PlaybackMode::Single);
    still->transform().rotation(Quaternion::Euler(0, 45, 0));
    still->Play();
    runtime.StepFrames(2, 0.1);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(0, 45, 0), still->transform().rotation()), 0.01f);  // speed 0: no turning
}
