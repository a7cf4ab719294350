// Per-frame cost of the engine core: Update dispatch against a plain virtual-call floor,
// routines resumed every frame, timed calls that are not yet due, cached world poses beside
// poses walked up the hierarchy, and a physics step where few of many colliders move.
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
#include "engine/math/Matrix4x4.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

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

// [SECTION] Poses -----------------------------------------------------------------------------

// A hierarchy of `n` transforms: chains ten deep, each link offset and turned a little.
std::vector<engine::Transform*> MakeHierarchy(int n) {
    std::vector<engine::Transform*> all;
    engine::Transform* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* object = engine::SceneObject::Create("P");
        engine::Transform& t = object->transform();
        if (i % 10 != 0) t.SetParent(parent, false);
        t.localPosition({0.5f, 0.0f, 1.0f});
        t.localEulerAngles({0.0f, 3.0f, 0.0f});
        parent = &t;
        all.push_back(&t);
    }
    return all;
}

// The world matrix as it was found before poses were cached: a walk up to the root.
engine::Matrix4x4 WalkedWorld(const engine::Transform& t) {
    const engine::Matrix4x4 local = engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const engine::Transform* p = t.parent();
    return p != nullptr ? WalkedWorld(*p) * local : local;
}

// Each frame 1 in 100 transforms moves (spread over all depths), then every world matrix is
// read the way render and physics read them.
template <typename Read>
void Poses(benchmark::State& state, Read&& read) {
    FreshEngine();
    const auto n = static_cast<int>(state.range(0));
    std::vector<engine::Transform*> all = MakeHierarchy(n);
    float offset = 0.0f;
    std::size_t next = 0;
    for (auto _ : state) {
        offset += 0.001f;
        for (int m = 0; m < n / 100; ++m) {
            next = (next + 97) % all.size();  // a stride prime to the chain length visits every depth
            all[next]->localPosition({0.5f, offset, 1.0f});
        }
        float sum = 0.0f;
        for (const engine::Transform* t : all) sum += read(*t).m03;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_transform"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    FreshEngine();
}

void PosesCachedOneInHundredMoving(benchmark::State& state) {
    Poses(state, [](const engine::Transform& t) { return t.localToWorldMatrix(); });
}

void PosesRecomputedEveryFrame(benchmark::State& state) {
    Poses(state, [](const engine::Transform& t) { return WalkedWorld(t); });
}

// [SECTION] Physics ---------------------------------------------------------------------------

// 1,000 static colliders, 10 of them moved every fixed step: the sync should cost the movers,
// not the crowd.
void PhysicsStepTenOfThousandMoving(benchmark::State& state) {
    FreshEngine();
    const auto n = static_cast<int>(state.range(0));
    const auto moving = static_cast<int>(state.range(1));
    std::vector<engine::Transform*> colliders;
    for (int i = 0; i < n; ++i) {
        auto* object = engine::SceneObject::Create("C");
        object->transform().position({static_cast<float>(i % 32) * 3.0f, 0.0f, static_cast<float>(i / 32) * 3.0f});
        object->AddComponent<engine::BoxCollider>();
        colliders.push_back(&object->transform());
    }
    auto step = [] {
        g_clock += 0.02;
        engine::Runtime::Frame();
    };
    step();
    step();
    float lift = 0.0f;
    for (auto _ : state) {
        lift = lift > 1.0f ? 0.0f : lift + 0.01f;
        for (int i = 0; i < moving; ++i) {
            engine::Transform* t = colliders[static_cast<std::size_t>(i * (n / moving))];
            engine::Vector3 p = t->position();
            p.y = lift;
            t->position(p);
        }
        step();
    }
    FreshEngine();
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
BENCHMARK(PosesCachedOneInHundredMoving)->Arg(10000);
BENCHMARK(PosesRecomputedEveryFrame)->Arg(10000);
BENCHMARK(PhysicsStepTenOfThousandMoving)->Args({1000, 10})->Args({1000, 0})->Args({1000, 1000});

BENCHMARK_MAIN();
