// Per-frame cost of the engine core: Update dispatch against a plain virtual-call floor,
// routines resumed every frame, and timed calls that are not yet due.
//
// Targets: Update dispatch at most twice the floor per object; a routine resumed each frame
// at most 50 ns; pending timed calls add nothing per frame; a headless start to the first
// frame under 100 ms; the empty scene's resident memory under 20 MB.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace {
double g_clock = 0.0;

void FreshEngine() {
    engine::Statics::ResetAll();
    g_clock = 0.0;
    engine::Time::SetClock([] { return g_clock; });
}

void Frame() {
    g_clock += 1.0 / 60.0;
    engine::Runtime::Frame();
}

class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    void Ping() { ++ticks; }
    engine::Routine Loop() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
};

// The floor: the same work through a plain virtual call over a contiguous array.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain final : PlainBase {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The same calls on objects as large as a behaviour, allocated among other blocks the way
// scene objects are: this floor carries the memory traffic the engine can't avoid.
struct Bulky final : PlainBase {
    int ticks = 0;
    char payload[sizeof(Ticker) - sizeof(int) - sizeof(void*)] = {};
    void Update() override { ++ticks; }
};

void FloorSameSize(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<std::unique_ptr<char[]>> neighbours;  // a scene object and a transform per behaviour
    std::vector<PlainBase*> items;
    for (std::size_t i = 0; i < n; ++i) {
        neighbours.push_back(std::make_unique<char[]>(sizeof(engine::SceneObject)));
        neighbours.push_back(std::make_unique<char[]>(sizeof(engine::Transform)));
        owned.push_back(std::make_unique<Bulky>());
        items.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* item : items) item->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Floor(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> items;
    for (std::size_t i = 0; i < n; ++i) {
        owned.push_back(std::make_unique<Plain>());
        items.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* item : items) item->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Populates N objects and measures whole frames; the empty frame's cost is subtracted by
// comparing against the EmptyFrame benchmark.
template <typename Setup>
void Frames(benchmark::State& state, Setup&& setup) {
    FreshEngine();
    const auto n = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    auto* root = engine::SceneObject::Create("Root");
    for (int i = 0; i < n; ++i) {
        auto* object = engine::SceneObject::Create("T");
        object->transform().SetParent(&root->transform(), false);
        tickers.push_back(object->AddComponent<Ticker>());
    }
    Frame();
    setup(tickers);
    Frame();
    for (auto _ : state) Frame();
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    FreshEngine();
}

void UpdateDispatch(benchmark::State& state) {
    Frames(state, [](auto&) {});
}

void RoutinesResumedEachFrame(benchmark::State& state) {
    // Tickers with routines: the frame cost minus UpdateDispatch at the same N is the routine cost.
    Frames(state, [](std::vector<Ticker*>& tickers) {
        for (Ticker* t : tickers) t->StartCoroutine(t->Loop());
    });
}

void PendingTimedCalls(benchmark::State& state) {
    // Timed calls far in the future: the frame must cost the same as with none pending.
    FreshEngine();
    auto* object = engine::SceneObject::Create("Caller");
    auto* ticker = object->AddComponent<Ticker>();
    for (int64_t i = 0; i < state.range(0); ++i) ticker->Invoke("Ping", 1.0e6f);
    Frame();
    for (auto _ : state) Frame();
    FreshEngine();
}

void HeadlessStartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FreshEngine();
        Frame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

void EmptySceneResidentMemory(benchmark::State& state) {
    FreshEngine();
    for (auto _ : state) Frame();
    // Resident set from the kernel's view of this process.
    std::ifstream status("/proc/self/status");
    std::string line;
    double residentKb = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) residentKb = std::stod(line.substr(6));
    }
    state.counters["resident_MB"] = residentKb / 1024.0;
}
}  // namespace

ISLE_REGISTER_TYPE(Ticker, "Bench.Ticker") {
    type.Base<engine::Behaviour>().Method("Ping", &Ticker::Ping);
}

BENCHMARK(Floor)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(FloorSameSize)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(UpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(RoutinesResumedEachFrame)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(PendingTimedCalls)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EmptySceneResidentMemory);

BENCHMARK_MAIN();
