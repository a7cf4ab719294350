#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Invoker.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {
struct RuntimeState {
    Event<> hooks[static_cast<int>(FramePhase::Count)];
    double fixedClock = 0.0;
    bool shutDown = false;
};

RuntimeState& S() {
    static RuntimeState state;
    return state;
}

const bool s_registered = Statics::Register([] {
    RuntimeState& s = S();
    for (auto& hook : s.hooks) hook.Clear();
    s.fixedClock = 0.0;
    s.shutDown = false;
});

void RunHooks(FramePhase phase) { S().hooks[static_cast<int>(phase)].Invoke(); }

// Fixed steps catch the fixed clock up with scaled time, 0.02 s at a time.
void RunFixedSteps() {
    RuntimeState& s = S();
    const double step = Time::fixedDeltaTime();
    const double target = Time::timeAsDouble();
    while (s.fixedClock + step <= target + 1e-9) {
        s.fixedClock += step;
        Time::BeginFixedStep(s.fixedClock);
        FrameLists::Run(FrameLists::FixedUpdate);
        RunHooks(FramePhase::Physics);
        RoutineScheduler::RunFixedPass();
        Time::EndFixedStep();
    }
}
}  // namespace

void Runtime::Frame() {
    Application::RunLoadHooks();
    Application::isPlaying(true);
    Time::BeginFrame();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Services);
    Prefs::Tick(Time::realtimeSinceStartupAsDouble());
    ObjectLifecycle::RunPendingStarts();
    RunFixedSteps();
    FrameLists::Run(FrameLists::Update);
    RoutineScheduler::RunFramePass();
    Invoker::RunDue();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    FrameLists::Run(FrameLists::LateUpdate);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Audio);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::GuiBegin);
    FrameLists::Run(FrameLists::OnGUI);
    RunHooks(FramePhase::GuiEnd);
    RoutineScheduler::RunEndOfFramePass();
    ObjectLifecycle::RunPendingDestroys();
    RunHooks(FramePhase::SceneLoads);
}

void Runtime::Shutdown() {
    RuntimeState& s = S();
    if (s.shutDown) return;
    s.shutDown = true;
    ObjectLifecycle::BroadcastQuit();
    Application::quitting().Invoke();
    RunHooks(FramePhase::Quit);
    Prefs::Close();  // last: quit listeners may still write
    Application::isPlaying(false);
}

EventToken Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    return S().hooks[static_cast<int>(phase)].Add(std::move(hook));
}

void Runtime::RemoveHook(FramePhase phase, EventToken token) { S().hooks[static_cast<int>(phase)].Remove(token); }

void Runtime::ReportPause(bool paused) { ObjectLifecycle::BroadcastPause(paused); }
void Runtime::ReportFocus(bool focused) { ObjectLifecycle::BroadcastFocus(focused); }

}  // namespace engine
