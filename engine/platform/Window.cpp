/*
 * Runs the game's single SDL window and the OpenGL context that belongs to it. Open asks SDL for
 * the attributes, creates window and context, checks the GL version, then publishes dpi and size
 * and switches the render device to GL; a failure once video has started goes through Fail, which
 * closes whatever exists. PumpEvents hands events to Input first, then turns window events into
 * size, focus and pause reports. These functions share one WindowState, and Close sets its two
 * handles back to null so that Open can run again.
 */
#include "engine/platform/Window.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Both handles are null while closed; a window without a context exists only while Open is
// running. Close leaves `error` and `dpi` alone, so lastError still answers after a failed Open
// has cleaned up.
struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
    float dpi = 96.0f;
};

WindowState& S() {
    // Allocated once and never destroyed, so code that runs during program exit can still reach
    // it.
    static auto* state = new WindowState();
    return *state;
}

// A test that leaves its window open must not leak it into the next one.
const bool s_registered = Statics::Register([] { Window::Close(); });

// Screen and Input get the same pixel size from one query, so the two can't disagree after a
// resize.
void UpdateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().window, &w, &h);
    Screen::SetSize(w, h);
    Input::SetScreenSize(w, h);
}

bool Fail(const std::string& what) {
    // The SDL error is read before Close, whose own SDL calls could replace it.
    S().error = what + ": " + SDL_GetError();
    Log::Error(std::string(Window::LOG_TAG) + "Open: " + S().error);
    Window::Close();
    return false;
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        // SDL sends SIZE_CHANGED for resizes made by the program as well as by the user, so this
        // one case covers both.
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Runtime::ReportFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Runtime::ReportFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: Runtime::ReportPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: Runtime::ReportPause(false); break;
        default: break;
    }
}
}  // namespace

bool Window::Open(const WindowOptions& options) {
    WindowState& s = S();
    // The options of a second Open are ignored; the open window keeps its size and flags.
    if (s.window != nullptr) return true;
    // Lives until Open returns by any path. Close, when Fail calls it, makes a guard of its own
    // inside this one; the leak checker counts nested pauses.
    const DriverAllocations driver;
    s.error.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        s.error = std::string("no display: ") + SDL_GetError();
        Log::Error(std::string(LOG_TAG) + "Open: " + s.error);
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Multisampled when the display offers it, so the quality levels can switch anti-aliasing
    // on; a display without such visuals still gets a plain window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    Size size{options.width, options.height};
    SDL_Rect usable{};
    // When the query fails, the requested size stands.
    if (options.fitToDisplay && !options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0) size = FitToArea(size.width, size.height, usable.w, usable.h);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (s.window == nullptr) {
        // SDL keeps attributes until they are changed, so only the multisampling ones are taken
        // back; the context version, depth and stencil requests still hold for the second try.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    }
    if (s.window == nullptr) return Fail("no window");
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) return Fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(s.window, s.context);
    // epoxy reports the version as major times ten plus minor, so 3.3 is 33 and a 2.1 context
    // gives 21. It needs a current context, hence the call above.
    if (epoxy_gl_version() < 33) {
        // Fail builds its message from SDL_GetError, so the reason is placed there first.
        SDL_SetError("OpenGL %d.%d only", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return Fail("no OpenGL 3.3");
    }
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    float ddpi = 0.0f;
    // Without a usable answer the previous dpi stays, 96 at first.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) s.dpi = ddpi;
    Screen::SetDpi(s.dpi);
    UpdateSize();
    // Comes after the version check, so the GL backend is never chosen for a context that is too
    // old.
    RenderDevice::UseGLBackend();
    Application::isBatchMode(false);
    Log::Info(std::string(LOG_TAG) + "Open: " + std::to_string(width()) + "x" + std::to_string(height()) + ", " +
              SDL_GetCurrentVideoDriver() + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    WindowState& s = S();
    // Makes Close harmless when nothing is open, as in the reset registered above.
    if (s.window == nullptr && s.context == nullptr) return;
    const DriverAllocations driver;
    // GL objects die with the context, so the backend goes first.
    if (s.context != nullptr) RenderDevice::UseNullBackend();
    if (s.context != nullptr) SDL_GL_DeleteContext(s.context);
    if (s.window != nullptr) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::IsOpen() { return S().window != nullptr; }
const std::string& Window::lastError() { return S().error; }

bool Window::PumpEvents() {
    bool open = true;
    SDL_Event e;
    // The queue is drained even after a close request, so input and focus changes behind it are
    // still delivered.
    while (SDL_PollEvent(&e) != 0) {
        Input::HandleSdlEvent(e);
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                HandleWindowEvent(e.window);
                break;
            case SDL_APP_WILLENTERBACKGROUND: Runtime::ReportPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: Runtime::ReportPause(false); break;
            default: break;
        }
    }
    // The window itself stays open here; closing it is left to the caller.
    if (!open) Application::Quit();
    return open;
}

void Window::SwapBuffers() {
    if (S().window != nullptr) SDL_GL_SwapWindow(S().window);
}

// Uses one scale for both sides, the smaller of the two ratios, and never enlarges. For 540x960 in
// a usable 1024x544 the room is 992x480, the ratios are about 1.84 and 0.5, and the result is
// 270x480.
Window::Size Window::FitToArea(int width, int height, int usableWidth, int usableHeight) {
    // Room for the title bar and frame the window manager adds.
    constexpr int MARGIN = 64;
    const int roomW = usableWidth - MARGIN / 2, roomH = usableHeight - MARGIN;
    if (width <= 0 || height <= 0 || roomW <= 0 || roomH <= 0) return {width, height};
    if (width <= roomW && height <= roomH) return {width, height};
    const double scale = std::min(static_cast<double>(roomW) / width, static_cast<double>(roomH) / height);
    // Truncation could take the short side of a very narrow window to 0, so each side is at least
    // 1.
    return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

// Answers from Screen, which UpdateSize fills, so Open must call UpdateSize before it logs the
// size.
int Window::width() { return Screen::width(); }
int Window::height() { return Screen::height(); }
float Window::dpi() { return S().dpi; }
SDL_Window* Window::sdlWindow() { return S().window; }

}  // namespace engine
