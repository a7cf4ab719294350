#pragma once
// The game's one window: an SDL2 window with an OpenGL 3.3 core context, whose events feed
// the input system, the screen facts and the application's focus, pause and quit reports.
// While it is open the render device draws through OpenGL; closed, through the null backend.

#include <string>

#include "engine/platform/WindowOptions.h"

struct SDL_Window;

namespace engine {

class Window {
public:
    static constexpr const char* LOG_TAG = "[Window] ";

    /// Opens the window and its GL context; false, with `lastError()`, when no display or
    /// no OpenGL 3.3 context can be had. Opening an open window does nothing.
    static bool Open(const WindowOptions& options = {});
    /// Closes the window and returns the render device to the null backend.
    static void Close();
    [[nodiscard]] static bool IsOpen();
    /// Why the last Open failed.
    [[nodiscard]] static const std::string& lastError();

    /// Handles every waiting event; false once the window was asked to close, which also
    /// asks the application to quit.
    static bool PumpEvents();
    /// Shows the frame just drawn.
    static void SwapBuffers();

    /// Size of the drawing surface in pixels.
    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    /// Pixels per inch of the display the window is on. [Usual: 96]
    [[nodiscard]] static float dpi();
    [[nodiscard]] static SDL_Window* sdlWindow();

    /// A window of `width` x `height` scaled down, keeping its shape, to fit `usableWidth` x
    /// `usableHeight` less a margin for the title bar; unchanged when it fits or the area is
    /// unknown (zero).
    struct Size {
        int width, height;
    };
    [[nodiscard]] static Size FitToArea(int width, int height, int usableWidth, int usableHeight);
};

}  // namespace engine
