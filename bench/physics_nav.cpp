// Physics, navigation crowds and tweens, each beside the bare library doing the same work in
// the same run where there is one.
//
// Goals: a physics step and a crowd update cost at most 1.15 times the bare library's (the
// "ratio" counter); 10 000 running tweens cost under 1 ms a frame.
//
// Each physics and crowd iteration runs one engine frame, built through the public components
// only, and steps a bare library world holding the same things (a Bullet world of the same
// boxes, a DetourCrowd of the same agents on a floor built straight with Recast), timing both:
// the reported time is the engine's, "bare_us" the library's, "ratio" engine over bare, in
// thread CPU time, so "ratio" is the engine layer's cost on top of the library's. Iteration
// counts are fixed so every run does the same simulation.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <btBulletDynamicsCommon.h>

#include "bench/ThreadCpuClock.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Thread CPU time: the machine may be busy with other work, which wall time would count.
struct Clock {
    using time_point = double;
    static double now() { return isle_bench::ThreadCpuSeconds(); }
};

double Seconds(double from, double to) { return to - from; }

// Box positions of a resting grid: 1 m boxes 1.5 m apart on the floor.
std::vector<Vector3> Grid(int count) {
    std::vector<Vector3> positions;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        positions.emplace_back(static_cast<float>(i % side) * 1.5f - side * 0.75f, 0.5f, static_cast<float>(i / side) * 1.5f - side * 0.75f);
    }
    return positions;
}

// [SECTION] Bare Bullet ----------------------------------------------------------------------

struct BareBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(200, 0.5f, 200)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareBullet(int count) {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto floor = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(0.6f);
        world.addRigidBody(floor.get());
        bodies.push_back(std::move(floor));
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (const Vector3& p : Grid(count)) {
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setFriction(0.6f);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~BareBullet() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void Step() { world.stepSimulation(0.02f, 1, 0.02f); }
};

void EngineBoxes(int count) {
    SceneObject* floor = SceneObject::Create("Floor");
    floor->transform().position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size({400, 1, 400});
    for (const Vector3& p : Grid(count)) {
        SceneObject* box = SceneObject::Create("Box");
        box->transform().position(p);
        box->AddComponent<BoxCollider>();
        // No sleeping, as in the bare world: the cost of every body, every step.
        box->AddComponent<Rigidbody>()->sleepMode(RigidbodySleepMode::NeverSleep);
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1, 0.02);
    EngineBoxes(count);
    BareBullet bare(count);
    double bareTotal = 0.0, engineTotal = 0.0;
    bool engineFirst = true;
    for (auto _ : state) {
        // Alternating who goes first evens out whose data the caches hold.
        double engine = 0.0, library = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            if ((turn == 0) == engineFirst) {
                runtime.StepFrames(1, 0.02);  // exactly one fixed step
                engine = Seconds(t0, Clock::now());
            } else {
                bare.Step();
                library = Seconds(t0, Clock::now());
            }
        }
        engineFirst = !engineFirst;
        engineTotal += engine;
        bareTotal += library;
        state.SetIterationTime(engine);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareTotal / n * 1e6;
    state.counters["ratio"] = engineTotal / bareTotal;
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Iterations(250)->UseManualTime()->Unit(benchmark::kMillisecond);

// [SECTION] Crowds ---------------------------------------------------------------------------

// Agents on a 40 x 40 m grid, each heading for the point mirrored through the centre.
std::vector<std::pair<Vector3, Vector3>> Routes(int count) {
    std::vector<std::pair<Vector3, Vector3>> routes;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const float spacing = 40.0f / static_cast<float>(side);
    for (int i = 0; i < count; ++i) {
        const Vector3 start(static_cast<float>(i % side) * spacing - 20.0f, 0.0f, static_cast<float>(i / side) * spacing - 20.0f);
        routes.emplace_back(start, Vector3(-start.x, 0.0f, -start.z));
    }
    return routes;
}

// The bare library's crowd: the same 60 x 60 m floor built straight with Recast into one
// Detour tile, and agents with the engine's default settings.
struct BareCrowd {
    dtNavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;

    explicit BareCrowd(const std::vector<std::pair<Vector3, Vector3>>& routes) {
        const NavMeshBuildSettings s = NavMesh::buildSettings();
        rcConfig cfg{};
        cfg.cs = s.voxelSize;
        cfg.ch = s.voxelSize * 0.5f;
        cfg.walkableSlopeAngle = s.agentSlope;
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = 1.3f;
        cfg.minRegionArea = 64;
        cfg.mergeRegionArea = 400;
        cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg.detailSampleDist = cfg.cs * 6.0f;
        cfg.detailSampleMaxError = cfg.ch;
        const float verts[] = {-30, 0, -30, -30, 0, 30, 30, 0, 30, 30, 0, -30};
        const int tris[] = {0, 1, 2, 0, 2, 3};
        unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
        rcVcopy(cfg.bmin, verts);
        rcVcopy(cfg.bmax, verts + 6);
        cfg.bmin[1] = -1.0f;
        cfg.bmax[1] = 1.0f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        rcContext ctx(false);
        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
        rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb);
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
        rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
        rcBuildDistanceField(&ctx, *chf);
        rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        rcContourSet* contours = rcAllocContourSet();
        rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours);
        rcPolyMesh* poly = rcAllocPolyMesh();
        rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly);
        rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
        rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail);
        for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = 1;
        dtNavMeshCreateParams params{};
        params.verts = poly->verts;
        params.vertCount = poly->nverts;
        params.polys = poly->polys;
        params.polyAreas = poly->areas;
        params.polyFlags = poly->flags;
        params.polyCount = poly->npolys;
        params.nvp = poly->nvp;
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentClimb;
        rcVcopy(params.bmin, poly->bmin);
        rcVcopy(params.bmax, poly->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        dtCreateNavMeshData(&params, &data, &size);
        mesh = dtAllocNavMesh();
        mesh->init(data, size, DT_TILE_FREE_DATA);
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);

        crowd = dtAllocCrowd();
        crowd->init(1024, 3.0f, mesh);
        // The engine's agents avoid at high quality unless told otherwise: Detour's sample
        // settings of 7 divisions, 3 rings, 3 levels deep.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 7;
        avoidance.adaptiveRings = 3;
        avoidance.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(3, &avoidance);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 4096);
        const float extents[3] = {2, 4, 2};
        for (const auto& [start, end] : routes) {
            dtCrowdAgentParams ap{};
            ap.radius = 0.5f;
            ap.height = 2.0f;
            ap.maxAcceleration = 8.0f;
            ap.maxSpeed = 3.5f;
            ap.collisionQueryRange = ap.radius * 12.0f;
            ap.pathOptimizationRange = ap.radius * 30.0f;
            ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
            ap.obstacleAvoidanceType = 3;
            const int id = crowd->addAgent(&start.x, &ap);
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&end.x, extents, crowd->getFilter(0), &ref, nearest);
            if (id >= 0 && ref != 0) crowd->requestMoveTarget(id, ref, nearest);
        }
    }
    ~BareCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1, 1.0 / 30.0);
    SceneObject* level = SceneObject::Create("Level");
    level->AddComponent<NavMeshSurface>()->collectObjects(NavMeshSurface::CollectObjects::Children);
    SceneObject* ground = SceneObject::Create("Ground");
    ground->SetParent(level);
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size({60, 1, 60});
    NavMesh::Rebuild();

    for (const auto& [start, end] : Routes(count)) {
        SceneObject* walker = SceneObject::Create("Walker");
        walker->transform().position(start);
        walker->AddComponent<NavMeshAgent>()->SetDestination(end);
    }
    BareCrowd bareCrowd(Routes(count));
    dtCrowd* bare = bareCrowd.crowd;
    double bareTotal = 0.0, engineTotal = 0.0;
    bool engineFirst = true;
    for (auto _ : state) {
        double engine = 0.0, library = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            if ((turn == 0) == engineFirst) {
                runtime.StepFrames(1, 1.0 / 30.0);
                engine = Seconds(t0, Clock::now());
            } else {
                bare->update(1.0f / 30.0f, nullptr);
                library = Seconds(t0, Clock::now());
            }
        }
        engineFirst = !engineFirst;
        engineTotal += engine;
        bareTotal += library;
        state.SetIterationTime(engine);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareTotal / n * 1e6;
    state.counters["ratio"] = engineTotal / bareTotal;
}
BENCHMARK(BM_CrowdUpdate)->Arg(200)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// [SECTION] Tweens ---------------------------------------------------------------------------

// A frame with `count` float tweens running (they last far longer than the run).
void BM_TweenFloats(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values) {
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 10000.0f);
    }
    for (auto _ : state) runtime.StepFrames(1);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenFloats)->Arg(10000)->Unit(benchmark::kMillisecond);

// A frame with `count` move tweens on as many transforms.
void BM_TweenTransforms(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1);
    for (int i = 0; i < count; ++i) {
        Transform& t = SceneObject::Create("Mover")->transform();
        DOMove(t, {static_cast<float>(i), 1.0f, 0.0f}, 10000.0f);
    }
    for (auto _ : state) runtime.StepFrames(1);
}
BENCHMARK(BM_TweenTransforms)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
