// Developer tools on the hot path: a profiler section opened and closed inside a frame's
// root, and an engine log message with and without the log file capturing it.
//
// Targets: one section (begin and end, found again under its parent) under 100 ns; the log
// file adds under 2 microseconds per message (Log/Captured minus Log/Plain).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "devtools/DebugLogSerializer.h"
#include "devtools/DebugProfiler.h"
#include "engine/base/Statics.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

void FreshEngineOnTheRealClock() {
    engine::Statics::ResetAll();
    const auto start = std::chrono::steady_clock::now();
    engine::Time::SetClock([start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    engine::Log::SetEcho(false);
}

void Profiler_Section(benchmark::State& state) {
    FreshEngineOnTheRealClock();
    DebugProfiler profiler(128);
    profiler.Reset();
    for (auto _ : state) {
        profiler.BeginSection("physics");
        profiler.EndSection();
    }
    benchmark::DoNotOptimize(profiler.Dump());
}
BENCHMARK(Profiler_Section);

void Profiler_NestedSectionsWithCounters(benchmark::State& state) {
    FreshEngineOnTheRealClock();
    DebugProfiler profiler(128);
    profiler.Reset();
    for (auto _ : state) {
        profiler.BeginSection("update", "ai");
        profiler.Increment("agents");
        profiler.SplitSection("anim");
        profiler.EndSection();
    }
    state.SetItemsProcessed(state.iterations() * 3);  // three sections per round
}
BENCHMARK(Profiler_NestedSectionsWithCounters);

const std::string kMessage = "[GuestManager] Update: Guest arrived at seat 12 of the dance floor";

void Log_Plain(benchmark::State& state) {
    FreshEngineOnTheRealClock();
    for (auto _ : state) engine::Log::Info(kMessage);
}
BENCHMARK(Log_Plain);

void Log_Captured(benchmark::State& state) {
    FreshEngineOnTheRealClock();
    const auto folder = std::filesystem::temp_directory_path() / "isleclub-bench-log";
    std::filesystem::create_directories(folder);
    engine::Application::persistentDataPath(folder.string());
    auto* object = engine::SceneObject::Create("Log");
    object->AddComponent<DebugLogSerializer>();
    for (auto _ : state) engine::Log::Info(kMessage);
    engine::DestroyImmediate(object);
    std::filesystem::remove_all(folder);
}
BENCHMARK(Log_Captured);

}  // namespace

BENCHMARK_MAIN();
