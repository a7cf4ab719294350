/*
 * Keeps one shared set of clocks, all fed from a replaceable source of real seconds. BeginFrame
 * measures the real time since the previous frame, bounds it, scales it and adds it to the running
 * totals. Between BeginFixedStep and EndFixedStep the scaled getters answer with fixed-step values
 * instead, so the same game code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Statics.h"

namespace engine {

namespace {
double SystemSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct TimeState {
    std::function<double()> clock = SystemSeconds;
    double clockOrigin = SystemSeconds();
    double frameRealTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Built on first use, so static initialisers of other translation units can call in before this
// one's have run.
TimeState& State() {
    static TimeState state;
    return state;
}

// The first frame must not read zero real time, so the origin sits a hair before start-up.
constexpr double kStartOffset = 1e-4;

// Resets every clock and setting but carries the installed clock over, since assigning a fresh
// state would put the system clock back.
const bool s_registered = Statics::Register([] {
    TimeState& s = State();
    auto clock = s.clock;
    s = TimeState{};
    s.clock = clock;
    s.clockOrigin = clock() - kStartOffset;
});
}  // namespace

float Time::deltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedDeltaTime : s.unscaledDeltaTime;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& s = State();
    return s.inFixedStep ? s.fixedTime : s.time;
}
// Has no fixed-step variant: inside a fixed step it still gives the frame's value.
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(ReadClock()); }
double Time::realtimeSinceStartupAsDouble() { return ReadClock(); }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::fixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::timeScale() { return State().timeScale; }
void Time::timeScale(float scale) { State().timeScale = std::max(scale, 0.0f); }
int Time::frameCount() { return State().frameCount; }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::maximumDeltaTime(float seconds) { State().maximumDeltaTime = std::max(seconds, 0.001f); }
bool Time::inFixedTimeStep() { return State().inFixedStep; }

// Moving the origin makes real time restart near zero, so the last frame's reading must be zeroed
// too; otherwise the next elapsed time would come out negative and be clamped to 0. The
// accumulated times and the frame count carry on.
void Time::SetClock(std::function<double()> realSeconds) {
    TimeState& s = State();
    s.clock = std::move(realSeconds);
    s.clockOrigin = s.clock() - kStartOffset;
    s.frameRealTime = 0.0;
}

void Time::UseSystemClock() { SetClock(SystemSeconds); }

double Time::ReadClock() {
    const TimeState& s = State();
    return s.clock() - s.clockOrigin;
}

void Time::BeginFrame() {
    TimeState& s = State();
    const double now = ReadClock();
    // The first frame advances nothing: it starts the clocks.
    const double elapsed = s.frameCount == 0 ? 0.0 : std::max(0.0, now - s.frameRealTime);
    // Stored before the bound is applied, so time cut from a stall is dropped, not caught up
    // later. With the default limit, a 2 s stall advances unscaled time by 1/3 s; at time scale
    // 0.5, scaled time gains 1/6 s.
    s.frameRealTime = now;
    const double unscaled = std::min<double>(elapsed, s.maximumDeltaTime);
    // The scaled step is bounded too: under a fast-forward time scale one stall must not run
    // a hundred fixed steps in a frame.
    const double scaled = std::min<double>(unscaled * s.timeScale, s.maximumDeltaTime);
    s.unscaledDeltaTime = static_cast<float>(unscaled);
    s.deltaTime = static_cast<float>(scaled);
    s.unscaledTime += unscaled;
    s.time += scaled;
    ++s.frameCount;
}

void Time::BeginFixedStep(double fixedTime) {
    TimeState& s = State();
    s.fixedTime = fixedTime;
    s.inFixedStep = true;
}

// Leaves the fixed time in place, as lastFixedTime() reads it between steps.
void Time::EndFixedStep() { State().inFixedStep = false; }

double Time::lastFixedTime() { return State().fixedTime; }

}  // namespace engine
