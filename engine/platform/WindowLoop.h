#pragma once
// The windowed main loop of the isleclub executable, and the set-up that joins the engine's
// media (GUI drawing, sound, text input) to the open window.

#include <functional>

#include "engine/platform/WindowOptions.h"

namespace engine {

class WindowLoop {
public:
    /// Opens the window, attaches the media, calls `loadFirstScene`, then runs Runtime::Frame()
    /// at Application::targetFrameRate on the real clock until the window closes or the
    /// application asks to quit, runs the quit path (Runtime::Shutdown), detaches the media
    /// and closes the window. Returns 0, or 1 after a one-line error on standard error when no
    /// window can be opened.
    static int RunWindowed(const WindowOptions& options, const std::function<void()>& loadFirstScene);

    /// With a window open: adds the render pass (so every frame is cleared) and the GUI passes,
    /// draws OnGUI on screen after the canvases, opens the audio device (without one, a warning
    /// and play goes on silently) and starts text input. Without a window it does nothing, so
    /// headless runs keep their null and recording backends. Attaching twice does nothing.
    static void AttachMedia();
    /// Undoes AttachMedia: stops text input, closes the audio device and takes the screen
    /// backend out of the GUI (a backend installed since stays). Harmless when not attached.
    static void DetachMedia();
    /// Whether AttachMedia took effect and DetachMedia has not run since.
    [[nodiscard]] static bool mediaAttached();
};

}  // namespace engine
