#pragma once
// "SYSTEM INFO": device and graphics facts in two columns, with the sub-pages "QUALITY"
// (switches the engine's quality level) and "DEVICE ANALYSER" (the device's scores).

#include <memory>
#include <string>

#include "devtools/TavikDebugMenu_TwoInfoColumns.h"

namespace TavikEngine {
class DeviceAnalyser;
}

class TavikDebugMenu_SystemInfo : public TavikDebugMenu_TwoInfoColumns {
public:
    explicit TavikDebugMenu_SystemInfo(std::string menuName);
    ~TavikDebugMenu_SystemInfo() override;

    /// Device model, processor, memory and capability lines.
    [[nodiscard]] static std::string GetLeftDebugText();
    /// Capability and graphics-device lines.
    [[nodiscard]] static std::string GetRightDebugText();
    /// "Level:\t" and the current quality level's name.
    [[nodiscard]] static std::string GetQualityOutput();
    /// The four scores, worked out once for the life of the page.
    [[nodiscard]] std::string GetDeviceAnalyserOutput();

    [[nodiscard]] const std::shared_ptr<TavikDebugMenu>& _pQualityMenu() const { return _qualityMenu; }
    [[nodiscard]] const std::shared_ptr<TavikDebugMenu>& _pDeviceAnalyserMenu() const { return _analyserMenu; }

private:
    std::unique_ptr<TavikEngine::DeviceAnalyser> analyser;
    std::shared_ptr<TavikDebugMenu> _qualityMenu;
    std::shared_ptr<TavikDebugMenu> _analyserMenu;
};
