#include "engine/platform/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {
// Sleeps what is left of the frame's share of a second at the target rate.
void Pace(std::chrono::steady_clock::time_point frameStart) {
    const int fps = Application::targetFrameRate();
    if (fps <= 0) return;
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto end = frameStart + budget;
    if (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}
}  // namespace

int WindowLoop::RunWindowed(const WindowOptions& options, const std::function<void()>& loadFirstScene) {
    if (!Window::Open(options)) {
        std::fprintf(stderr, "isleclub: cannot open a window (%s)\n", Window::lastError().c_str());
        return 1;
    }
    if (loadFirstScene) loadFirstScene();
    while (!Application::quitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!Window::PumpEvents()) break;
        Runtime::Frame();
        Window::SwapBuffers();
        Pace(frameStart);
    }
    Runtime::Shutdown();
    Window::Close();
    return 0;
}

}  // namespace engine
