// Extensions: delayed calls that count real time or frames, as routines of a behaviour.

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/Extensions.h"

namespace {

// Takes method by value so that the callable lives in the routine's own frame after the caller has
// returned. The clock is tested before the first wait, so a time of zero or less skips waiting.
engine::Routine InvokeTimeScaleIndependent(Extensions::DInvokedFunction method, float time) {
    const float start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() < start + time) co_await engine::NextFrame();
    method();
}

// Started at frame 100 with frames 3, it yields until the count reaches 103, then calls method
// once.
engine::Routine InvokeAfterFrames(Extensions::DInvokedFunction method, int frames) {
    const int start = engine::Time::frameCount();
    while (engine::Time::frameCount() < start + frames) co_await engine::NextFrame();
    method();
}

}  // namespace

void Extensions::Invoke_TimeScaleIndependent(engine::Behaviour& mb, DInvokedFunction method, float time) {
    if (!method) return;
    mb.StartCoroutine(InvokeTimeScaleIndependent(std::move(method), time));
}

void Extensions::Invoke_AfterFrames(engine::Behaviour& mb, DInvokedFunction method, int frames) {
    if (!method) return;
    mb.StartCoroutine(InvokeAfterFrames(std::move(method), frames));
}
