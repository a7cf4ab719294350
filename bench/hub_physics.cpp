// The physics and navigation share of the shipped hub frame: the hub of bench/hub_frame (25
// open tiles, 100 guests, 30 animals, a finger circling the joystick), timing only the
// Physics phase (the step with its trigger and collision callbacks) and the Navigation
// phase (the crowd and its agents) of each frame.
//
// Goal: together at most 0.2 ms of CPU per hub frame (a fifth of the frame's 1 ms).
//
// Each iteration runs 60 frames at 30 frames a second; the reported time is the physics
// phase per frame, "nav_us" the navigation phase per frame, "pairs" the pairs that reached
// the narrow phase per step and "trigger_pairs" those of them with a trigger. Times are
// thread CPU time; the random source is seeded so every run does the same work.

#include <benchmark/benchmark.h>

#include "bench/HubScene.h"
#include "bench/ThreadCpuClock.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestRuntime.h"

namespace {

using isle_bench::HubScene;

// Adds up the thread time between a hook placed first in a phase and one placed last.
struct PhaseTimer {
    engine::FramePhase phase;
    double started = 0.0, total = 0.0;
    engine::EventToken first = 0, last = 0;

    explicit PhaseTimer(engine::FramePhase p) : phase(p) {
        first = engine::Runtime::AddHook(phase, engine::HookOrder::InputDevices, [this] { started = isle_bench::ThreadCpuSeconds(); });
        last = engine::Runtime::AddHook(phase, engine::HookOrder::Default, [this] { total += isle_bench::ThreadCpuSeconds() - started; });
    }
    ~PhaseTimer() {
        engine::Runtime::RemoveHook(phase, first);
        engine::Runtime::RemoveHook(phase, last);
    }
};

// Counts the pairs Bullet tests in the narrow phase, split by whether a trigger is among them.
struct PairCensus {
    static inline long pairs = 0, triggerPairs = 0, steps = 0;
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        ++pairs;
        if (!a->hasContactResponse() || !b->hasContactResponse()) ++triggerPairs;
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
};

void BM_HubPhysics(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    HubScene hub("isleclub-hub-physics");
    if (!hub.Build(runtime)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    auto& dispatcher = static_cast<btCollisionDispatcher&>(*engine::detail::PhysicsWorld::Get().world().getDispatcher());
    dispatcher.setNearCallback(&PairCensus::Near);
    const engine::EventToken stepCount = engine::Runtime::AddHook(engine::FramePhase::Physics, [] { ++PairCensus::steps; });
    PhaseTimer physics(engine::FramePhase::Physics), navigation(engine::FramePhase::Navigation);
    for (auto _ : state) {
        const double physicsBefore = physics.total;
        for (int i = 0; i < 60; ++i) hub.StepFrame(runtime);
        state.SetIterationTime((physics.total - physicsBefore) / 60.0);
    }
    engine::Runtime::RemoveHook(engine::FramePhase::Physics, stepCount);
    dispatcher.setNearCallback(&btCollisionDispatcher::defaultNearCallback);
    state.counters["nav_us"] = navigation.total / hub.frames() * 1e6;
    state.counters["pairs"] = static_cast<double>(PairCensus::pairs) / static_cast<double>(PairCensus::steps);
    state.counters["trigger_pairs"] = static_cast<double>(PairCensus::triggerPairs) / static_cast<double>(PairCensus::steps);
}

BENCHMARK(BM_HubPhysics)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
