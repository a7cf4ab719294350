// The engine core's searches by type on a scene the size of the shipped hub: about 6000
// objects with 16000 components, classes four levels deep, a few interfaces.
//
// Beside each search is the same work done with dynamic_cast over the same objects (the way
// the searches used to test components), as the floor they must beat.
//
// Targets: a failing GetComponent at most a quarter of its dynamic_cast floor;
// FindObjectsOfType of a class with a few dozen instances under 20 us; a search that walks (a
// class on a quarter of the objects) under half the dynamic_cast floor of the walk's tests.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/SceneObject.h"

namespace {

struct Level1 : engine::Behaviour {};
struct Level2 : Level1 {};
struct Level3 : Level2 {};
struct IHoverable {
    virtual ~IHoverable() = default;
};
struct Hoverable : Level3, IHoverable {};
struct Common : Level2 {};
struct Seat : Level1 {};  // rare: 48 of them
template <int N>
struct Prop : Level3 {};  // many classes, as a game has

constexpr int kObjects = 6000;

struct Scene {
    std::vector<engine::SceneObject*> objects;
    std::vector<std::vector<engine::Component*>> components;  // each object's, for the floors
};

template <int N>
void AddProp(engine::SceneObject& object, int which) {
    if constexpr (N > 0) {
        if (which == N) {
            object.AddComponent<Prop<N>>();
            return;
        }
        AddProp<N - 1>(object, which);
    } else {
        object.AddComponent<Prop<0>>();
    }
}

// Roots of about fifty objects, trees three to six deep, 2.7 components per object on average.
Scene BuildScene() {
    engine::Statics::ResetAll();
    Scene scene;
    std::mt19937 random(7);
    std::vector<engine::SceneObject*> parents;
    for (int i = 0; i < kObjects; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("Object " + std::to_string(i));
        if (i % 50 != 0 && !parents.empty()) {
            const std::size_t from = parents.size() > 8 ? parents.size() - 8 : 0;
            object->transform().SetParent(&parents[from + random() % (parents.size() - from)]->transform(), false);
        }
        parents.push_back(object);
        AddProp<15>(*object, static_cast<int>(random() % 16));
        if (i % 4 == 0) object->AddComponent<Common>();
        if (i % 3 == 0) object->AddComponent<Hoverable>();
        if (i % 125 == 0) object->AddComponent<Seat>();
        scene.objects.push_back(object);
    }
    for (engine::SceneObject* object : scene.objects) scene.components.push_back(object->components());
    return scene;
}

Scene& TheScene() {
    static Scene scene = BuildScene();
    return scene;
}

void GetComponentThatFails(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t found = 0;
    for (auto _ : state) {
        for (engine::SceneObject* object : scene.objects) found += object->GetComponent<Seat>() != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_call"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The old test: dynamic_cast on every component of the object, in place.
void GetComponentThatFailsByDynamicCast(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t found = 0;
    for (auto _ : state) {
        for (const std::vector<engine::Component*>& components : scene.components) {
            for (engine::Component* component : components) {
                if (dynamic_cast<Seat*>(component) != nullptr) {
                    ++found;
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_call"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GetInterface(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t found = 0;
    for (auto _ : state) {
        for (engine::SceneObject* object : scene.objects) found += object->GetComponent<IHoverable>() != nullptr ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_call"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FindRareClass(benchmark::State& state) {
    TheScene();
    std::size_t found = 0;
    for (auto _ : state) found += engine::FindObjectsOfType<Seat>().size();
    benchmark::DoNotOptimize(found);
}

void FindFirstOfRareClass(benchmark::State& state) {
    TheScene();
    std::size_t found = 0;
    for (auto _ : state) found += engine::FindObjectOfType<Seat>() != nullptr ? 1 : 0;
    benchmark::DoNotOptimize(found);
}

void FindCommonClass(benchmark::State& state) {
    TheScene();
    std::size_t found = 0;
    for (auto _ : state) found += engine::FindObjectsOfType<Common>().size();
    benchmark::DoNotOptimize(found);
}

// The old search's type tests alone: dynamic_cast on every component of the scene, without
// the walk (so the old search cost more than this).
void FindRareClassByDynamicCast(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<Seat*> seats;
        for (const std::vector<engine::Component*>& components : scene.components) {
            for (engine::Component* component : components) {
                if (auto* seat = dynamic_cast<Seat*>(component)) seats.push_back(seat);
            }
        }
        found += seats.size();
    }
    benchmark::DoNotOptimize(found);
}

void InChildren(benchmark::State& state) {
    Scene& scene = TheScene();
    std::size_t found = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < scene.objects.size(); i += 50) found += scene.objects[i]->GetComponentInChildren<Seat>() != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.counters["ns_per_root"] =
        benchmark::Counter(kObjects / 50.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(GetComponentThatFails);
BENCHMARK(GetComponentThatFailsByDynamicCast);
BENCHMARK(GetInterface);
BENCHMARK(FindRareClass)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindFirstOfRareClass)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindCommonClass)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindRareClassByDynamicCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(InChildren)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
