#pragma once
// How the game window opens.

#include <string>

namespace engine {

struct WindowOptions {
    /// Size in pixels; portrait like a phone by default.
    int width = 540;
    int height = 960;
    std::string title = "Isle Club";
    bool resizable = true;
    /// Opens the window unseen (tests draw and read it back without showing it).
    bool hidden = false;
    /// Waits for the display's refresh when presenting.
    bool vsync = true;
    /// Shrinks the window, keeping its shape, when the display's usable area is smaller, so
    /// a portrait window still fits a 720-high desktop screen. A hidden window keeps its size.
    bool fitToDisplay = true;
};

}  // namespace engine
