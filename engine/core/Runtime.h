#pragma once
// The frame: one function that runs every engine pass in a fixed order. Engine modules
// (physics, navigation, animation, audio, rendering, ...) add their work as phase hooks when
// first used; within a phase the hooks run in the order of their HookOrder key, never in the
// order the modules happened to be first used.

#include <functional>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

/// Points of the frame where engine modules hook in, in frame order. The line beside each
/// phase names the modules that run there.
enum class FramePhase {
    Input,        ///< input (touches, keys, axes), then ui (the event system's pointer events).
    Services,     ///< net (web requests advance), then prefs (the store commits, once a second).
    Physics,      ///< Inside each fixed step, after FixedUpdate: physics (simulation, then contacts).
    Tweens,       ///< After Update, routines and timed calls: tween.
    Navigation,   ///< nav: agents move along their paths.
    Animation,    ///< anim: animators, clips and animation events.
    Cameras,      ///< After LateUpdate: camera (virtual cameras choose and move the real ones).
    Audio,        ///< audio: the listener and voices follow their objects.
    Render,       ///< render: 3D cameras, then canvases (ui draws inside this pass).
    GuiBegin,     ///< gui: the frame's GUI events, before the OnGUI pass.
    GuiEnd,       ///< gui: the recorded draw commands go to the backend.
    SceneLoads,   ///< core (pending scene loads), then presentation (bundle scenes); last in the frame.
    Quit,         ///< On the quit path, after OnApplicationQuit: other hooks, then prefs closes.
    Count
};

/// Declared places within a phase: the hooks of one phase run in this order, and hooks with
/// the same key in the order they were added. Each key belongs to one phase.
enum class HookOrder : int {
    InputDevices,      ///< Input: this frame's raw events become touches, keys and axes.
    EventSystem,       ///< Input: the current input module turns them into pointer events.
    WebRequests,       ///< Services: requests advance.
    SaveCheckpoint,    ///< Services: the game's periodic save writes its in-memory values.
    PrefsCommit,       ///< Services: the preference store commits what is pending.
    PhysicsStep,       ///< Physics: one simulation step, then trigger and collision callbacks.
    Tweens,            ///< Tweens.
    NavAgents,         ///< Navigation.
    Animators,         ///< Animation.
    VirtualCameras,    ///< Cameras.
    AudioVoices,       ///< Audio.
    RenderPass,        ///< Render.
    GuiEvents,         ///< GuiBegin.
    GuiSubmit,         ///< GuiEnd.
    SceneManagerLoads, ///< SceneLoads: queued loads and unloads.
    BundleSceneLoads,  ///< SceneLoads: scenes read from downloaded bundles.
    Default,           ///< Any phase: hooks of game code and tests, after the engine's own.
    PrefsClose,        ///< Quit: last, because quit listeners may still write.
};

class Runtime {
public:
    /// Runs one frame.
    static void Frame();
    /// Runs the quit path once: OnApplicationQuit, Application::quitting, the Quit hooks.
    static void Shutdown();

    /// Adds `hook` at `phase` in the place `order`; keep the token to remove it. A hook added
    /// while its phase runs waits for the next time the phase runs.
    static EventToken AddHook(FramePhase phase, HookOrder order, std::function<void()> hook);
    static EventToken AddHook(FramePhase phase, std::function<void()> hook) {
        return AddHook(phase, HookOrder::Default, std::move(hook));
    }
    static void RemoveHook(FramePhase phase, EventToken token);
    /// The order keys of the hooks installed at `phase`, in the order they run.
    [[nodiscard]] static std::vector<HookOrder> HookOrders(FramePhase phase);

    /// Calls OnGUI on every behaviour that has it, in the order they joined. The immediate-mode
    /// GUI runs it once per GUI event of the frame.
    static void RunOnGUIPass();

    /// Reports the application going to the background (true) or returning (false).
    static void ReportPause(bool paused);
    /// Reports focus loss (false) or gain (true).
    static void ReportFocus(bool focused);
};

}  // namespace engine
