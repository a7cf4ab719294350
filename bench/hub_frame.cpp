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

#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/AnimalAI.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/world/LevelChunk.h"
#include "game/world/LevelController.h"
#include "bench/ThreadCpuClock.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

double Now() { return isle_bench::ThreadCpuSeconds(); }

constexpr double kFrame = 1.0 / 30.0;
constexpr int kGuests = 100;
constexpr int kAnimals = 30;
constexpr int kOpenRings = 2;  // 1 + 8 + 16 = 25 tiles
const char* const kAnimalKinds[] = {"Templates/Animals/Rhino", "Templates/Animals/Snake", "Templates/Animals/Wolf"};

double EmptyFrameSeconds() {
    engine::testing::TestRuntime runtime;
    runtime.StepFrames(30, kFrame);
    const double t0 = Now();
    runtime.StepFrames(600, kFrame);
    return (Now() - t0) / 600.0;
}

struct Hub {
    std::string folder = (std::filesystem::temp_directory_path() / ("isleclub-hub-bench-" + std::to_string(::getpid()))).string();
    int tiles = 0, guests = 0, animals = 0;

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
        runtime.StepSeconds(3.0, kFrame);  // the tiles' reveal has played out
        for (LevelChunk* tile : open) tiles += tile->_isUnlocked ? 1 : 0;

        animals = static_cast<int>(engine::FindObjectsOfType<AnimalAI>().size());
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

        guests = static_cast<int>(engine::FindObjectsOfType<DatingAI>().size());
        GuestManager::GUESTS_ADDED = true;  // the bench brings the rest of the hundred
        for (int i = 0; guests < kGuests; ++i, ++guests) {
            DatingAI* guest = club_test::MakeGuest(i % 2 == 0);
            guest->SetPosition({-5.0f + 0.5f * (i % 20), 0.1f, -6.0f + 2.0f * static_cast<float>(i / 20)});
            guest->StartDating();
        }
        runtime.StepSeconds(10.0, kFrame);  // guests find seats, animals set off
        return true;
    }
};

void BM_HubFrame(benchmark::State& state) {
    const double empty = EmptyFrameSeconds();
    engine::testing::TestRuntime runtime;
    Hub hub;
    if (!hub.Build(runtime)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    double total = 0.0;
    int frame = 0;
    for (auto _ : state) {
        const double t0 = Now();
        for (int i = 0; i < 60; ++i, ++frame) {
            // A finger circling the joystick's centre keeps the character walking round.
            const float a = static_cast<float>(frame) * 0.05f;
            if (frame % 60 == 0) engine::InputInjector::TouchBegin(0, {w * 0.5f, h * 0.5f});
            engine::InputInjector::TouchMove(0, {w * 0.5f + 120.0f * std::cos(a), h * 0.5f + 120.0f * std::sin(a)});
            if (frame % 60 == 59) engine::InputInjector::TouchEnd(0);
            runtime.StepFrames(1, kFrame);
        }
        const double t1 = Now();
        total += t1 - t0;
        state.SetIterationTime((t1 - t0) / 60.0);
    }
    state.counters["empty_frame_us"] = empty * 1e6;
    state.counters["tiles"] = hub.tiles;
    state.counters["guests"] = static_cast<double>(engine::FindObjectsOfType<DatingAI>().size());
    state.counters["animals"] = static_cast<double>(engine::FindObjectsOfType<AnimalAI>().size());
}

BENCHMARK(BM_HubFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
