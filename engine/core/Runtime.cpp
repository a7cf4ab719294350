/*
 * Runs a frame as a fixed sequence of passes, which engine modules join through one hook list per
 * phase. Frame() sets the order, and inside it the fixed steps run the Physics hooks once per
 * step. The functions that touch hooks or the fixed clock share the RuntimeState behind S(). While
 * a phase runs, its hooks vector keeps its size: additions wait and removals only mark, until the
 * outermost run ends.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Application.h"
#include "engine/core/Invoker.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/RoutineScheduler.h"
#include <algorithm>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct Hook {
    HookOrder order;
    EventToken token;  // 0 once removed
    std::function<void()> run;
};

// One phase's hooks, sorted by order key (stable: equal keys keep the order they were added).
struct HookList {
    std::vector<Hook> hooks;
    std::vector<Hook> added;  // added while the phase runs, joined after it
    int running = 0;

    void Insert(Hook hook) {
        // upper_bound finds the first hook with a larger key. With keys 2, 4 and 7 in the list, a
        // new 4 goes in just before the 7.
        auto at = std::upper_bound(hooks.begin(), hooks.end(), hook.order,
                                   [](HookOrder order, const Hook& h) { return order < h.order; });
        hooks.insert(at, std::move(hook));
    }
    // Call only while the list is idle, because it shifts the positions Run() steps through. The
    // waiting hooks join in the order they were added, which keeps equal keys in order.
    void Compact() {
        std::erase_if(hooks, [](const Hook& h) { return h.token == 0; });
        for (Hook& h : added) Insert(std::move(h));
        added.clear();
    }
    void Run() {
        // A count, not a flag: if a hook runs its own phase again it reaches 2, and only the outer
        // run brings it back to 0 and compacts.
        ++running;
        for (std::size_t i = 0; i < hooks.size(); ++i) {
            if (hooks[i].token == 0) continue;
            std::function<void()> run = hooks[i].run;  // copy: the hook may remove itself
            run();
        }
        if (--running == 0) Compact();
    }
    void Clear() {
        for (Hook& h : hooks) h.token = 0;
        added.clear();
        if (running == 0) Compact();
    }
};

struct RuntimeState {
    HookList hooks[static_cast<int>(FramePhase::Count)];
    EventToken nextToken = 0;
    double fixedClock = 0.0;
    bool shutDown = false;
};

RuntimeState& S() {
    static RuntimeState state;
    return state;
}

// nextToken keeps counting through a reset, so a token from before it matches no hook added
// afterwards.
const bool s_registered = Statics::Register([] {
    RuntimeState& s = S();
    for (auto& hook : s.hooks) hook.Clear();
    s.fixedClock = 0.0;
    s.shutDown = false;
});

void RunHooks(FramePhase phase) { S().hooks[static_cast<int>(phase)].Run(); }

// Fixed steps catch the fixed clock up with scaled time, 0.02 s at a time.
void RunFixedSteps() {
    RuntimeState& s = S();
    const double step = Time::fixedDeltaTime();
    const double target = Time::timeAsDouble();
    // With the clock at 0.04, a step of 0.02 and a target of 0.09, this runs the steps ending at
    // 0.06 and 0.08; the remaining 0.01 carries over to a later frame. The 1e-9 keeps rounding in
    // the summed clock from delaying a step that is due. The step must be above zero or the loop
    // would not end.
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
    ObjectLifecycle::RunPendingStarts();
    RunFixedSteps();
    FrameLists::Run(FrameLists::Update);
    RoutineScheduler::RunFramePass();
    Invoker::RunDue();
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Navigation);
    RunHooks(FramePhase::Animation);
    FrameLists::Run(FrameLists::LateUpdate);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Audio);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::GuiBegin);
    RunOnGUIPass();
    RunHooks(FramePhase::GuiEnd);
    RoutineScheduler::RunEndOfFramePass();
    ObjectLifecycle::RunPendingDestroys();
    RunHooks(FramePhase::SceneLoads);
}

void Runtime::Shutdown() {
    RuntimeState& s = S();
    if (s.shutDown) return;
    // Set before the broadcasts, so a quit listener that calls Shutdown() again returns at once.
    s.shutDown = true;
    ObjectLifecycle::BroadcastQuit();
    Application::quitting().Invoke();
    RunHooks(FramePhase::Quit);
    Application::isPlaying(false);
}

EventToken Runtime::AddHook(FramePhase phase, HookOrder order, std::function<void()> hook) {
    RuntimeState& s = S();
    HookList& list = s.hooks[static_cast<int>(phase)];
    Hook entry{order, ++s.nextToken, std::move(hook)};
    const EventToken token = entry.token;
    // Inserting now could move the running hook from index 2 to 3, and the loop in Run() would
    // call it a second time.
    if (list.running > 0) {
        list.added.push_back(std::move(entry));
    } else {
        list.Insert(std::move(entry));
    }
    return token;
}

void Runtime::RemoveHook(FramePhase phase, EventToken token) {
    // Zero marks removed entries, so it never names a hook; AddHook() increments first and hands
    // out 1 as its first token.
    if (token == 0) return;
    HookList& list = S().hooks[static_cast<int>(phase)];
    for (Hook& h : list.hooks) {
        if (h.token == token) h.token = 0;
    }
    std::erase_if(list.added, [token](const Hook& h) { return h.token == token; });
    if (list.running == 0) list.Compact();
}

std::vector<HookOrder> Runtime::HookOrders(FramePhase phase) {
    const HookList& list = S().hooks[static_cast<int>(phase)];
    std::vector<HookOrder> orders;
    for (const Hook& h : list.hooks) {
        // Leaves out hooks removed during a run; those still waiting in `added` are not listed
        // either.
        if (h.token != 0) orders.push_back(h.order);
    }
    return orders;
}

void Runtime::RunOnGUIPass() { FrameLists::Run(FrameLists::OnGUI); }

void Runtime::ReportPause(bool paused) { ObjectLifecycle::BroadcastPause(paused); }
void Runtime::ReportFocus(bool focused) { ObjectLifecycle::BroadcastFocus(focused); }

}  // namespace engine
