#pragma once
// Facts about the screen the game draws on: size in pixels, density, the safe area and the
// orientation. The window keeps them current; headless runs report a fixed phone-like
// portrait screen that tests may change.

#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
public:
    /// Width of the drawing surface in pixels. [Usual: 540 headless]
    [[nodiscard]] static int width();
    /// Height of the drawing surface in pixels. [Usual: 960 headless]
    [[nodiscard]] static int height();
    /// Pixels per inch. [Usual: 160 headless]
    [[nodiscard]] static float dpi();
    /// The part of the screen clear of notches and rounded corners, in pixels from the
    /// bottom-left corner; the whole screen unless set.
    [[nodiscard]] static Rect safeArea();
    /// Portrait when taller than wide, else LandscapeLeft, unless set.
    [[nodiscard]] static ScreenOrientation orientation();
    static constexpr int NeverSleep = -1;     ///< sleepTimeout: the screen never dims.
    static constexpr int SystemSetting = -2;  ///< sleepTimeout: the device's own setting (the start value).
    /// Seconds of inactivity before the screen dims: NeverSleep, SystemSetting or a positive number.
    [[nodiscard]] static int sleepTimeout();
    static void sleepTimeout(int value);

    /// Sets the surface size (the window on resize, tests). Sizes below 1 become 1.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    /// Fixes the safe area; a zero-sized rectangle returns to the whole screen.
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(ScreenOrientation orientation);

    /// Headless default surface size.
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 160.0f;
};

}  // namespace engine
