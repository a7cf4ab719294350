/*
 * Keeps one set of screen facts that the setters overwrite and the getters read. Safe area and
 * orientation fall back to values worked out from the current size until they are set. A
 * registered reset hook puts every fact back to its default.
 */
#include "engine/device/Screen.h"

#include <algorithm>
#include <optional>

#include "engine/base/Statics.h"

namespace engine {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    Rect safeArea;  // zero size: the whole screen
    std::optional<ScreenOrientation> orientation;
    int sleepTimeout = Screen::SystemSetting;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

const bool s_registered = Statics::Register([] { S() = ScreenState{}; });
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }

Rect Screen::safeArea() {
    const ScreenState& s = S();
    // A side of zero or less selects the full surface, computed on each read so it follows later
    // SetSize calls.
    if (s.safeArea.width <= 0.0f || s.safeArea.height <= 0.0f) {
        return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    return s.safeArea;
}

ScreenOrientation Screen::orientation() {
    const ScreenState& s = S();
    if (s.orientation) return *s.orientation;
    // A square surface counts as portrait; 960 by 540 gives LandscapeLeft.
    return s.height >= s.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::sleepTimeout(int value) { S().sleepTimeout = value; }

void Screen::SetSize(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

// NaN also fails this comparison, so it gives the default too.
void Screen::SetDpi(float dpi) { S().dpi = dpi > 0.0f ? dpi : kDefaultDpi; }
void Screen::SetSafeArea(const Rect& area) { S().safeArea = area; }
void Screen::SetOrientation(ScreenOrientation orientation) { S().orientation = orientation; }

}  // namespace engine
