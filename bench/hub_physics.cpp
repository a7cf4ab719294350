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

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/ThreadCpuClock.h"
#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr int kGuests = 100;
constexpr int kAnimals = 30;
constexpr int kOpenRings = 2;  // 1 + 8 + 16 = 25 tiles
const char* const kAnimalKinds[] = {"Templates/Animals/Rhino", "Templates/Animals/Snake", "Templates/Animals/Wolf"};

// The same hub as bench/hub_frame builds.
struct Hub {
    std::string folder = (std::filesystem::temp_directory_path() / ("isleclub-hub-physics-" + std::to_string(::getpid()))).string();

    ~Hub() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    bool Build(engine::testing::TestRuntime& runtime) {
        engine::Application::dataPath(ISLE_ASSETS_DIR);
        std::filesystem::create_directories(folder);
        if (!engine::Prefs::Open(folder + "/prefs.db")) return false;
        engine::Random::InitState(11);
        if (engine::SceneManager::LoadScene("Game") == nullptr) return false;
        runtime.StepFrames(5, kFrame);

        std::vector<LevelChunk*> open;
        for (const engine::Ref<LevelChunk>& ref : LevelController::_levelChunks) {
            LevelChunk* tile = ref.get();
            if (tile == nullptr) continue;
            const Vector3 at = tile->transform().position();
            const int ring = static_cast<int>(std::lround(std::max(std::fabs(at.x), std::fabs(at.z)) / 15.0f));
            if (ring > kOpenRings) continue;
            if (!tile->_isUnlocked) tile->Unlock();
            open.push_back(tile);
        }
        runtime.StepSeconds(3.0, kFrame);

        int animals = static_cast<int>(engine::FindObjectsOfType<AnimalAI>().size());
        for (int i = 0; animals < kAnimals && !open.empty(); ++i) {
            LevelChunk* tile = open[1 + static_cast<std::size_t>(i) % (open.size() - 1)];
            auto animalTemplate = engine::Resources::LoadTemplate(kAnimalKinds[i % 3]);
            if (!animalTemplate || !tile->_unlocked) break;
            engine::SceneObject* body = engine::Instantiate(*animalTemplate, &tile->_unlocked->transform());
            body->transform().position(tile->transform().position() + Vector3(-3.0f + (i % 3) * 3.0f, -1.6f, 3.0f));
            if (auto* animal = body->GetComponent<AnimalAI>()) {
                animal->OnEnterChunk(tile);
                animal->StartBrain();
                ++animals;
            }
        }

        int guests = static_cast<int>(engine::FindObjectsOfType<DatingAI>().size());
        GuestManager::GUESTS_ADDED = true;
        for (int i = 0; guests < kGuests; ++i, ++guests) {
            DatingAI* guest = club_test::MakeGuest(i % 2 == 0);
            guest->SetPosition({-5.0f + 0.5f * (i % 20), 0.1f, -6.0f + 2.0f * static_cast<float>(i / 20)});
            guest->StartDating();
        }
        runtime.StepSeconds(10.0, kFrame);
        return true;
    }
};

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
    Hub hub;
    if (!hub.Build(runtime)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    auto& dispatcher = static_cast<btCollisionDispatcher&>(*engine::detail::PhysicsWorld::Get().world().getDispatcher());
    dispatcher.setNearCallback(&PairCensus::Near);
    const engine::EventToken stepCount = engine::Runtime::AddHook(engine::FramePhase::Physics, [] { ++PairCensus::steps; });
    PhaseTimer physics(engine::FramePhase::Physics), navigation(engine::FramePhase::Navigation);
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    int frame = 0;
    for (auto _ : state) {
        const double physicsBefore = physics.total;
        for (int i = 0; i < 60; ++i, ++frame) {
            const float a = static_cast<float>(frame) * 0.05f;
            if (frame % 60 == 0) engine::InputInjector::TouchBegin(0, {w * 0.5f, h * 0.5f});
            engine::InputInjector::TouchMove(0, {w * 0.5f + 120.0f * std::cos(a), h * 0.5f + 120.0f * std::sin(a)});
            if (frame % 60 == 59) engine::InputInjector::TouchEnd(0);
            runtime.StepFrames(1, kFrame);
        }
        state.SetIterationTime((physics.total - physicsBefore) / 60.0);
    }
    engine::Runtime::RemoveHook(engine::FramePhase::Physics, stepCount);
    dispatcher.setNearCallback(&btCollisionDispatcher::defaultNearCallback);
    state.counters["nav_us"] = navigation.total / frame * 1e6;
    state.counters["pairs"] = static_cast<double>(PairCensus::pairs) / static_cast<double>(PairCensus::steps);
    state.counters["trigger_pairs"] = static_cast<double>(PairCensus::triggerPairs) / static_cast<double>(PairCensus::steps);
}

BENCHMARK(BM_HubPhysics)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
