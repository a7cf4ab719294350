#pragma once
// Engine-internal: owns started routines and resumes them at the frame points they wait for.

#include <cstdint>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

class RoutineScheduler {
public:
    /// Takes `routine`, owned by `owner`, and runs it up to its first wait.
    static Coroutine Start(Behaviour& owner, Routine routine);
    /// Stops one routine; with `owner` set, only when it belongs to that behaviour.
    static void Stop(Coroutine coroutine, const Behaviour* owner);
    static void StopAll(Behaviour& owner);

    /// Resumes routines waiting for the next frame, seconds, predicates and operations.
    static void RunFramePass();
    /// Resumes routines waiting for the fixed step that just ran.
    static void RunFixedPass();
    /// Resumes routines waiting for the end of this frame.
    static void RunEndOfFramePass();

    [[nodiscard]] static std::size_t RunningCount();
    [[nodiscard]] static bool IsRunning(Coroutine coroutine);
    static void Reset();

private:
    static std::uint32_t Allocate(Behaviour* owner, Routine::Handle handle);
    static void Resume(std::uint32_t slot);
    /// Files a suspended routine under its wait; returns a nested routine to run now, or 0.
    static std::uint32_t File(std::uint32_t slot);
    /// Frees an ended routine; returns its parent when that carries on now, or 0.
    static std::uint32_t Finish(std::uint32_t slot, bool returned);
    /// Evaluates a polled wait; false when the routine ended meanwhile.
    static bool Poll(std::uint32_t slot, bool& ready);
    static void Free(std::uint32_t slot);
};

}  // namespace engine
