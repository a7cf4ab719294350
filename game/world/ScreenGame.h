#pragma once
// The in-game screen. It draws nothing itself; once the screens are registered it attaches
// the HUD layers that exist, each a screen of its own.

#include "presentation/ScreenBase.h"

class ScreenGame : public TavikEngine::ScreenBase<ScreenGame> {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ScreenGame] ";

protected:
    void OnNewScreensRegistered() override;
};
