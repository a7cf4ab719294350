#pragma once
// Placed in a scene: sets the screen's sleep time-out when its object is created.

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class SetScreenSleepTimeout : public engine::Behaviour {
public:
    enum class ESleepTimeout { NEVER_SLEEP = -1, SYSTEM_SETTING = -2 };

    ESleepTimeout _sleepTimeout = ESleepTimeout::SYSTEM_SETTING;

    void Awake() override;
};

}  // namespace TavikEngine
