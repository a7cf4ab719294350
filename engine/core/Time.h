#pragma once
// Engine time. Every clock reads one injectable source of real seconds, so tests step time
// exactly; the runtime advances the frame clocks once per frame.

#include <functional>

namespace engine {

class Time {
public:
    /// Seconds the current frame advanced, scaled (the fixed step inside fixed updates).
    [[nodiscard]] static float deltaTime();
    /// Seconds the current frame advanced, ignoring the time scale.
    [[nodiscard]] static float unscaledDeltaTime();
    /// Scaled seconds since start-up at the start of this frame (fixed time in fixed updates).
    [[nodiscard]] static float time();
    [[nodiscard]] static double timeAsDouble();
    /// Unscaled seconds since start-up at the start of this frame.
    [[nodiscard]] static float unscaledTime();
    /// Real seconds since start-up, read now; never 0 on the first frame.
    [[nodiscard]] static float realtimeSinceStartup();
    [[nodiscard]] static double realtimeSinceStartupAsDouble();
    /// Seconds per fixed step. [Usual: 0.02]
    [[nodiscard]] static float fixedDeltaTime();
    static void fixedDeltaTime(float seconds);
    /// Scaled time of the current fixed step.
    [[nodiscard]] static float fixedTime();
    /// Multiplier of scaled time. [Limit: >= 0] [Usual: 1]
    [[nodiscard]] static float timeScale();
    static void timeScale(float scale);
    /// Frames begun since start-up (0 before the first frame).
    [[nodiscard]] static int frameCount();
    /// Longest frame the clocks accept, so one stall doesn't run dozens of fixed steps; it
    /// bounds the scaled step whatever the time scale. [Usual: 1/3]
    [[nodiscard]] static float maximumDeltaTime();
    static void maximumDeltaTime(float seconds);
    /// True while fixed updates run.
    [[nodiscard]] static bool inFixedTimeStep();

    /// Replaces the source of real seconds (monotonic). Tests install a stepped clock.
    static void SetClock(std::function<double()> realSeconds);
    /// Restores the monotonic system clock.
    static void UseSystemClock();

    // The runtime's side.
    /// Starts a new frame from the clock: computes the frame deltas and advances the clocks.
    static void BeginFrame();
    /// Enters or leaves a fixed step at scaled time `fixedTime`.
    static void BeginFixedStep(double fixedTime);
    static void EndFixedStep();
    /// Reads the clock and returns real seconds since start-up.
    [[nodiscard]] static double ReadClock();
    /// Scaled time reached by the last fixed step.
    [[nodiscard]] static double lastFixedTime();
};

}  // namespace engine
