#include "engine/platform/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <SDL.h>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiGLRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

namespace {
struct MediaState {
    bool attached = false;
    bool ownsAudio = false;  // a device someone else opened is theirs to close
    bool textInput = false;
    std::shared_ptr<GuiGLBackend> gui;
};

// Leaked on purpose: GPU copies of the GUI's meshes must not outlive the render device.
MediaState& S() {
    static auto* state = new MediaState();
    return *state;
}

// The GUI, audio and window reset themselves; only our own hold and text input are left.
const bool s_registered = Statics::Register([] {
    MediaState& s = S();
    if (s.textInput) SDL_StopTextInput();
    s = MediaState{};
});

// Sleeps what is left of the frame's share of a second at the target rate.
void Pace(std::chrono::steady_clock::time_point frameStart) {
    const int fps = Application::targetFrameRate();
    if (fps <= 0) return;
    const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto end = frameStart + budget;
    if (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}
}  // namespace

void WindowLoop::AttachMedia() {
    MediaState& s = S();
    if (s.attached || !Window::IsOpen()) return;
    s.attached = true;
    // A scene with no camera still gets a cleared screen under its GUI.
    RenderPipeline::Install();
    GUI::Install();
    s.gui = std::make_shared<GuiGLBackend>();
    GUI::SetBackend(s.gui);
    // OpenDevice warns when there is no sound; voices then advance silently with time.
    s.ownsAudio = !AudioSettings::deviceOpen() && AudioSettings::OpenDevice();
    SDL_StartTextInput();
    s.textInput = true;
}

void WindowLoop::DetachMedia() {
    MediaState& s = S();
    if (!s.attached) return;
    if (s.textInput && Window::IsOpen()) SDL_StopTextInput();
    if (s.ownsAudio) AudioSettings::CloseDevice();
    if (GUI::backend() == s.gui) GUI::SetBackend(nullptr);
    s = MediaState{};
}

bool WindowLoop::mediaAttached() { return S().attached; }

int WindowLoop::RunWindowed(const WindowOptions& options, const std::function<void()>& loadFirstScene) {
    if (!Window::Open(options)) {
        std::fprintf(stderr, "isleclub: cannot open a window (%s)\n", Window::lastError().c_str());
        return 1;
    }
    AttachMedia();
    if (loadFirstScene) loadFirstScene();
    while (!Application::quitRequested()) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!Window::PumpEvents()) break;
        Runtime::Frame();
        Window::SwapBuffers();
        Pace(frameStart);
    }
    Runtime::Shutdown();
    DetachMedia();
    Window::Close();
    return 0;
}

}  // namespace engine
