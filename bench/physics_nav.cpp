// Physics, navigation crowds and tweens, each beside the bare library doing the same work in
// the same run where there is one.
//
// Goals: a physics step and a crowd update cost at most 1.15 times the bare library's (the
// "ratio" counter); 10 000 running tweens cost under 1 ms a frame.
//
// Each physics and crowd iteration steps the engine world and an identical bare world once and
// times them separately: the reported time is the engine's, "bare_us" the library's, "ratio"
// engine over bare, both in thread CPU time. The iteration count is fixed so both do exactly the
// same simulation.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestRuntime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Thread CPU time: the machine may be busy with other work, which wall time would count.
struct Clock {
    using time_point = double;
    static double now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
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
        box->AddComponent<Rigidbody>();
    }
    // No sleeping, as in the bare world: the cost of every body, every step.
    for (detail::BodyBinding* body : detail::PhysicsWorld::Get().bodies()) body->body->setActivationState(DISABLE_DEACTIVATION);
}

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(1, 0.02);
    EngineBoxes(count);
    BareBullet bare(count);
    double bareTotal = 0.0, engineTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        runtime.StepFrames(1, 0.02);  // exactly one fixed step
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        engineTotal += Seconds(t0, t1);
        bareTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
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

dtCrowdAgentParams CrowdParams() {
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 3;
    return params;
}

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
    NavMeshWorld& world = NavMeshWorld::Get();
    world.RebuildAll();

    // The bare crowd walks the same agents on the same mesh.
    dtCrowd* bare = dtAllocCrowd();
    bare->init(1024, 3.0f, &world.mesh());
    for (int i = 0; i < 4; ++i) bare->setObstacleAvoidanceParams(i, world.crowd().getObstacleAvoidanceParams(i));
    const dtCrowdAgentParams params = CrowdParams();
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    for (const auto& [start, end] : Routes(count)) {
        SceneObject* walker = SceneObject::Create("Walker");
        walker->transform().position(start);
        auto* agent = walker->AddComponent<NavMeshAgent>();
        agent->SetDestination(end);
        const int index = bare->addAgent(&start.x, &params);
        dtPolyRef ref = 0;
        float nearest[3];
        bare->getNavMeshQuery()->findNearestPoly(&end.x, extents, bare->getFilter(0), &ref, nearest);
        bare->requestMoveTarget(index, ref, nearest);
    }
    double bareTotal = 0.0, engineTotal = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        runtime.StepFrames(1, 1.0 / 30.0);
        const auto t1 = Clock::now();
        bare->update(1.0f / 30.0f, nullptr);
        const auto t2 = Clock::now();
        engineTotal += Seconds(t0, t1);
        bareTotal += Seconds(t1, t2);
        state.SetIterationTime(Seconds(t0, t1));
    }
    dtFreeCrowd(bare);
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
