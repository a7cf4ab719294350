#pragma once
// Facts about the device the game runs on: the screen and its safe area, the operating system,
// the processor and the memory. The platform layer sets the screen; tests may set anything.

#include <optional>
#include <string>

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    /// Width in pixels (1280 until the platform reports the window).
    [[nodiscard]] static int width();
    /// Height in pixels (720 until the platform reports the window).
    [[nodiscard]] static int height();
    /// Reported by the platform layer when the window changes, or by tests.
    static void SetSize(int width, int height);
    /// The part of the screen not covered by notches or rounded corners, in pixels with y up
    /// from the bottom; the whole screen unless set.
    [[nodiscard]] static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    /// Pixels per inch; 96 unless set.
    [[nodiscard]] static float dpi();
    static void SetDpi(float dpi);
};

class SystemInfo {
public:
    /// The operating system with its version, such as "Linux 6.1.0 Debian GNU/Linux 12".
    [[nodiscard]] static std::string operatingSystem();
    /// Logical processors.
    [[nodiscard]] static int processorCount();
    /// The processor's model name.
    [[nodiscard]] static std::string processorType();
    /// Physical memory in megabytes.
    [[nodiscard]] static int systemMemorySize();
    /// The device model ("PC" here).
    [[nodiscard]] static std::string deviceModel();
    /// A stable identifier of this device (the machine id), or empty when none can be read.
    [[nodiscard]] static std::string deviceUniqueIdentifier();

    /// Replace the facts above (tests); an empty text or 0 restores the real fact.
    static void OverrideOperatingSystem(std::string text);
    static void OverrideProcessorCount(int count);
    static void OverrideSystemMemorySize(int megabytes);
    /// Nothing restores the real identifier; an empty text stands for a device without one.
    static void OverrideDeviceUniqueIdentifier(std::optional<std::string> id);
};

}  // namespace engine
