// A club frame with 100 guests walking, sitting and talking (their navigation, animators and
// heart dials) beside the same frame with the guests' behaviours switched off, so the guests'
// own code can be told from the engine work under it.
//
// Goal: the guests' behaviours take under a third of a 100-guest club frame (the "guests_share"
// counter).
//
// Each iteration runs 60 frames with every guest behaviour on (the reported time, per frame),
// then 60 frames with `DatingAI`, `MovementAI`, `Couple` and `GuestManager` disabled
// ("without_guests_us"). While on, five seated guests get up every half second and walk to a
// free seat, and ten seated guests are looked at, so walking, sitting, talking and dials all run.
// Agents keep walking and animators keep playing while the behaviours are off. Times are thread
// CPU time; the random source is seeded so every run does the same work.

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/testing/TestRuntime.h"
#include "game/characters/Couple.h"
#include "game/characters/DatingAI.h"
#include "game/characters/GuestManager.h"
#include "game/characters/MovementAI.h"
#include "game/world/Tutorial.h"
#include "bench/ThreadCpuClock.h"
#include "tests/game/characters/ClubTestSupport.h"

using engine::Vector3;

namespace {

double Now() { return isle_bench::ThreadCpuSeconds(); }

constexpr double kFrame = 1.0 / 30.0;
constexpr int kGuests = 100;
constexpr int kCouplePoints = 60;  // 120 seats: there is always somewhere to walk to

struct Club {
    std::vector<DatingAI*> guests;
    std::vector<Couple*> couples;
    GuestManager* manager = nullptr;

    void Build() {
        club_test::UseShippedContent();
        engine::Random::InitState(7);
        Tutorial::COMPLETE = true;
        club_test::AddFloor(80.0f);
        for (int i = 0; i < kCouplePoints; ++i) {
            couples.push_back(club_test::AddCouple({-33.0f + 6.0f * (i % 12), 0.08f, -20.0f + 8.0f * (i / 12)}));
        }
        manager = club_test::AddManager({-36.0f, 0.08f, -30.0f});
        GuestManager::GUESTS_ADDED = true;  // the bench places its own hundred
        for (int i = 0; i < kGuests; ++i) {
            DatingAI* guest = club_test::MakeGuest(i % 2 == 0);
            guest->_areaType = i % 3 == 0 ? DatingAI::AreaType::DanceFloor : DatingAI::AreaType::Default;
            guest->SetPosition({-30.0f + 0.6f * (i % 100), 0.08f, -28.0f + (i % 4)});
            guest->StartDating();
            guests.push_back(guest);
        }
    }

    void SetBehaviours(bool on) {
        for (DatingAI* guest : guests) {
            guest->enabled(on);
            guest->_movement->enabled(on);
        }
        for (Couple* couple : couples) couple->enabled(on);
        manager->enabled(on);
    }

    // Keeps guests getting up and walking, and the dials filling.
    void Churn(int frame) {
        int looked = 0;
        for (DatingAI* guest : guests) {
            if (guest->_seated && looked < 10) {
                guest->AttemptGrabbing();
                ++looked;
            }
        }
        if (frame % 15 != 0) return;
        int up = 0;
        for (std::size_t i = static_cast<std::size_t>(frame) % guests.size(); i < guests.size() && up < 5; i += 7) {
            DatingAI* guest = guests[i];
            if (!guest->_seated || guest->IsBeingGrabbed()) continue;
            guest->LeaveSeat(guest->transform().position() + Vector3::forward() * 2.82f, true);
            ++up;
        }
    }
};

void BM_ClubFrame(benchmark::State& state) {
    engine::testing::TestRuntime runtime;
    Club club;
    club.Build();
    runtime.StepSeconds(20.0, kFrame);  // most guests seated, the navigation mesh built
    double on = 0.0, off = 0.0;
    int frame = 0;
    for (auto _ : state) {
        double t0 = Now();
        for (int i = 0; i < 60; ++i, ++frame) {
            club.Churn(frame);
            runtime.StepFrames(1, kFrame);
        }
        double t1 = Now();
        club.SetBehaviours(false);
        double t2 = Now();
        runtime.StepFrames(60, kFrame);
        double t3 = Now();
        club.SetBehaviours(true);
        on += t1 - t0;
        off += t3 - t2;
        state.SetIterationTime((t1 - t0) / 60.0);
    }
    const double frames = 60.0 * static_cast<double>(state.iterations());
    state.counters["without_guests_us"] = off / frames * 1e6;
    state.counters["guests_share"] = (on - off) / on;
    int seated = 0;
    for (DatingAI* guest : club.guests) seated += guest->_seated ? 1 : 0;
    state.counters["seated"] = seated;
}

BENCHMARK(BM_ClubFrame)->Iterations(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
