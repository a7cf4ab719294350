#pragma once
// "BUILD INFO": the build information, one fact a line.

#include "devtools/menu/TavikDebugMenu.h"

class TavikDebugMenu_BuildInfo : public TavikDebugMenu {
public:
    explicit TavikDebugMenu_BuildInfo(std::string menuName);
    /// Fifteen "Label: value" lines from BraskBuildInfo.
    [[nodiscard]] static std::string GetDebugText();
};
