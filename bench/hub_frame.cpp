// The full shipped hub headless: the game scene with the 25 tiles of the first two rings open,
// 100 guests in and around the club and 30 animals in the open tiles, beside the engine's
// empty frame measured in the same run.
//
// Goal: at most 1 ms of CPU per hub frame (the reported time, per frame).
//
// Each iteration runs 60 hub frames at 30 frames a second while a finger holds the joystick,
// so the character walks round its tile. "empty_frame_us" is a frame of an empty scene on a
// fresh runtime, measured the same way before the hub is loaded. Times are thread CPU time;
// the random source is seeded so every run does the same work.

#include <benchmark/benchmark.h>

#include "bench/HubScene.h"
#include "bench/ThreadCpuClock.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/DatingAI.h"

namespace {

using isle_bench::HubScene;

double Now() { return isle_bench::ThreadCpuSeconds(); }

double EmptyFrameSeconds() {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(30, HubScene::kFrame);
    const double t0 = Now();
    runtime.StepFrames(600, HubScene::kFrame);
    return (Now() - t0) / 600.0;
}

void BM_HubFrame(benchmark::State& state) {
    const double empty = EmptyFrameSeconds();
    engine::testing::TestRuntime runtime;
    HubScene hub("isleclub-hub-bench");
    if (!hub.Build(runtime)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (auto _ : state) {
        const double t0 = Now();
        for (int i = 0; i < 60; ++i) hub.StepFrame(runtime);
        state.SetIterationTime((Now() - t0) / 60.0);
    }
    state.counters["empty_frame_us"] = empty * 1e6;
    state.counters["tiles"] = hub.tiles;
    state.counters["guests"] = static_cast<double>(engine::FindObjectsOfType<DatingAI>().size());
    state.counters["animals"] = static_cast<double>(engine::FindObjectsOfType<AnimalAI>().size());
}

BENCHMARK(BM_HubFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
