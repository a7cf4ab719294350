#pragma once
// Facts about the device the game runs on: the operating system, the processor and the
// memory (the screen is engine::Screen). Tests may override any of them.

#include <optional>
#include <string>

#include "engine/device/Screen.h"

namespace engine {

/// What the graphics device reports; the GL backend fills it in, headless runs keep the
/// defaults (the null device).
struct GraphicsDeviceFacts {
    std::string name = "Null Device";
    std::string vendor = "None";
    std::string version = "None";
    std::string type = "Null";      ///< The graphics interface: "OpenGLCore", or "Null" headless.
    int id = 0;
    int vendorId = 0;
    int maxTextureSize = 0;         ///< [Units: px]
    int renderTargetCount = 0;      ///< Colour targets one draw can write.
    int shaderLevel = 0;            ///< The shading language version times ten (33 for GLSL 3.30).
    bool supportsRenderTextures = false;
};

class SystemInfo {
public:
    [[nodiscard]] static const GraphicsDeviceFacts& graphicsDevice();
    static void SetGraphicsDevice(GraphicsDeviceFacts facts);
    /// The operating system with its version, such as "Linux 6.1.0 Debian GNU/Linux 12".
    [[nodiscard]] static std::string operatingSystem();
    /// Logical processors.
    [[nodiscard]] static int processorCount();
    /// The processor's model name.
    [[nodiscard]] static std::string processorType();
    /// Physical memory in megabytes.
    [[nodiscard]] static int systemMemorySize();
    /// Graphics memory in megabytes, as the renderer reports it (0 until then).
    [[nodiscard]] static int graphicsMemorySize();
    static void SetGraphicsMemorySize(int megabytes);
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
