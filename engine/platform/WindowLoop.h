#pragma once
// The windowed main loop of the isleclub executable.

#include <functional>

#include "engine/platform/WindowOptions.h"

namespace engine {

class WindowLoop {
public:
    /// Opens the window, calls `loadFirstScene`, then runs Runtime::Frame() at
    /// Application::targetFrameRate on the real clock until the window closes or the
    /// application asks to quit, runs the quit path (Runtime::Shutdown) and closes the
    /// window. Returns 0, or 1 after a one-line error on standard error when no window can
    /// be opened.
    static int RunWindowed(const WindowOptions& options, const std::function<void()>& loadFirstScene);
};

}  // namespace engine
