/*
 * Two columns of label and value rows describe the device, and two sub-pages cover quality levels
 * and performance scores. The constructor builds the sub-pages and links each by a button. The
 * column texts and the quality text read the engine's facts on every call, whereas the analyser
 * text belongs to the page because it keeps its scores after the first request.
 */
#include "devtools/TavikDebugMenu_SystemInfo.h"

#include <cmath>

#include <unistd.h>

#include "devtools/menu/TavikDebugMenuButton.h"
#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/render/QualitySettings.h"
#include "services/DeviceAnalyser.h"

namespace {

// The machine's host name stands in for the name a phone's owner gives it.
std::string DeviceName() {
    // The zeroed buffer is offered one byte short, 255 of 256, so the name is terminated even if
    // the system cuts it off. On failure a placeholder is returned.
    char name[256] = {};
    return gethostname(name, sizeof(name) - 1) == 0 ? std::string(name) : std::string("<unknown>");
}

std::string Bool(bool value) { return value ? "True" : "False"; }

void Line(std::string& text, const char* label, const std::string& value) { text += label + value + TavikDebugMenu::NEW_LINE; }

// Drops the fraction toward zero: 87.9 becomes 87 and not 88.
std::string Whole(float value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

}  // namespace

TavikDebugMenu_SystemInfo::TavikDebugMenu_SystemInfo(std::string menuName) : TavikDebugMenu_TwoInfoColumns(std::move(menuName)) {
    AddInfoTextFunction(&TavikDebugMenu_SystemInfo::GetLeftDebugText, &TavikDebugMenu_SystemInfo::GetRightDebugText, false);

    _qualityMenu = std::make_shared<TavikDebugMenu>("QUALITY");
    _qualityMenu->AddInfoTextFunction(&TavikDebugMenu_SystemInfo::GetQualityOutput);
    const std::vector<std::string> levels = engine::QualitySettings::names();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // The index is a copy made for this button; capturing i by reference would dangle once the
        // loop ends. A press selects the level by its place in the list of names, so that order
        // must match the level numbers.
        _qualityMenu->AddButton(std::make_shared<TavikDebugMenuButton>(
            *_qualityMenu, levels[i], [index = static_cast<int>(i)] { engine::QualitySettings::SetQualityLevel(index); }));
    }
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, _qualityMenu));

    _analyserMenu = std::make_shared<TavikDebugMenu>("DEVICE ANALYSER");
    // The lambda holds a pointer to the page, so this text function must not be called after the
    // page is gone.
    _analyserMenu->AddInfoTextFunction([this] { return GetDeviceAnalyserOutput(); });
    AddButton(std::make_shared<TavikDebugMenuButton>(*this, _analyserMenu));
}

TavikDebugMenu_SystemInfo::~TavikDebugMenu_SystemInfo() = default;

std::string TavikDebugMenu_SystemInfo::GetLeftDebugText() {
    using engine::SystemInfo;
    const engine::GraphicsDeviceFacts& gpu = SystemInfo::graphicsDevice();
    // One platform test decides several rows: on Android the device is Handheld with accelerometer
    // and gyroscope, elsewhere it is Desktop without them. No sensor is queried.
    const bool phone = engine::Application::platform() == "Android";
    std::string text;
    Line(text, "DeviceModel: ", SystemInfo::deviceModel());
    Line(text, "DeviceName: ", DeviceName());
    Line(text, "DeviceType: ", phone ? "Handheld" : "Desktop");
    Line(text, "MaxTextureSize: ", std::to_string(gpu.maxTextureSize));
    // Judged by the texture limit alone: a limit of 0 gives None, and 4096 gives Full.
    Line(text, "NpotSupport: ", gpu.maxTextureSize > 0 ? "Full" : "None");
    Line(text, "OperatingSystem: ", SystemInfo::operatingSystem());
    Line(text, "ProcessorCount: ", std::to_string(SystemInfo::processorCount()));
    Line(text, "ProcessorType: ", SystemInfo::processorType());
    Line(text, "SystemMemorySize: ", std::to_string(SystemInfo::systemMemorySize()));
    Line(text, "SupportedRenderTargetCount: ", std::to_string(gpu.renderTargetCount));
    Line(text, "Supports3DTextures: ", Bool(false));
    Line(text, "SupportsAccelerometer: ", Bool(phone));
    Line(text, "SupportsComputeShaders: ", Bool(false));
    Line(text, "SupportsGyroscope: ", Bool(phone));
    return text;
}

std::string TavikDebugMenu_SystemInfo::GetRightDebugText() {
    using engine::SystemInfo;
    const engine::GraphicsDeviceFacts& gpu = SystemInfo::graphicsDevice();
    const bool phone = engine::Application::platform() == "Android";
    std::string text;
    // Image effects and render textures share one fact, so these two rows cannot disagree. Rows
    // given a plain false are fixed answers, the same on every device.
    Line(text, "SupportsImageEffects: ", Bool(gpu.supportsRenderTextures));
    Line(text, "SupportsLocationService: ", Bool(phone));
    Line(text, "SupportsRenderTextures: ", Bool(gpu.supportsRenderTextures));
    Line(text, "SupportsRenderToCubemap: ", Bool(false));
    Line(text, "SupportsShadows: ", Bool(false));
    Line(text, "SupportsSparseTextures: ", Bool(false));
    Line(text, "SupportsVibration: ", Bool(phone));
    Line(text, "GraphicsDeviceID: ", std::to_string(gpu.id));
    Line(text, "GraphicsDeviceName: ", gpu.name);
    Line(text, "GraphicsDeviceType: ", gpu.type);
    Line(text, "GraphicsDeviceVendor: ", gpu.vendor);
    Line(text, "GraphicsDeviceVendorID: ", std::to_string(gpu.vendorId));
    Line(text, "GraphicsDeviceVersion: ", gpu.version);
    Line(text, "GraphicsMemorySize: ", std::to_string(SystemInfo::graphicsMemorySize()));
    Line(text, "GraphicsMultiThreaded: ", Bool(false));
    Line(text, "GraphicsShaderLevel: ", std::to_string(gpu.shaderLevel));
    return text;
}

std::string TavikDebugMenu_SystemInfo::GetQualityOutput() {
    return std::string("Level:\t") + engine::QualitySettings::current().name;
}

std::string TavikDebugMenu_SystemInfo::GetDeviceAnalyserOutput() {
    // Scores are calculated on the first request and then reused, so later refreshes do not
    // measure again and show the same figures for as long as this analyser is held.
    if (!analyser) {
        analyser = std::make_unique<TavikEngine::DeviceAnalyser>();
        analyser->CalculateScores();
    }
    return "OVERALL SCORE: " + Whole(analyser->_pOverallScore()) + NEW_LINE + "Processor Score: " + Whole(analyser->_pProcessorScore()) +
           NEW_LINE + "RAM Score: " + Whole(analyser->_pRAMScore()) + NEW_LINE +
           "Graphics RAM Score: " + Whole(analyser->_pGraphicsRAMScore());
}
