#pragma once
// The frame: one function that runs every engine pass in a fixed order. Engine modules
// (physics, animation, audio, rendering, ...) add their work as phase hooks when first used.

#include <functional>

#include "engine/core/Event.h"

namespace engine {

/// Points of the frame where engine modules hook in, in frame order.
enum class FramePhase {
    Input,        ///< Input devices are read.
    Services,     ///< Web requests advance, the preference store commits.
    Physics,      ///< Inside each fixed step, after FixedUpdate: simulation, then contacts.
    Tweens,       ///< After Update, routines and timed calls.
    Animation,    ///< Animators, clips and animation events.
    Cameras,      ///< After LateUpdate: virtual cameras choose and move the real ones.
    Audio,        ///< The listener and voices follow their objects.
    Render,       ///< 3D cameras, then canvases.
    GuiBegin,     ///< Before the OnGUI pass.
    GuiEnd,       ///< After the OnGUI pass.
    SceneLoads,   ///< Pending scene loads, last in the frame.
    Quit,         ///< On the quit path, after OnApplicationQuit.
    Count
};

class Runtime {
public:
    /// Runs one frame.
    static void Frame();
    /// Runs the quit path once: OnApplicationQuit, Application::quitting, the Quit hooks.
    static void Shutdown();

    /// Adds `hook` at `phase`; keep the token to remove it.
    static EventToken AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(FramePhase phase, EventToken token);

    /// Reports the application going to the background (true) or returning (false).
    static void ReportPause(bool paused);
    /// Reports focus loss (false) or gain (true).
    static void ReportFocus(bool focused);
};

}  // namespace engine
