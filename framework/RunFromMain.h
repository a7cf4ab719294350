#pragma once
// Marks that the run began from the main (boot) scene.

#include "engine/core/Behaviour.h"

namespace TavikEngine {

class RunFromMain : public engine::Behaviour {
public:
    static constexpr const char* LOG_TAG = "[RunFromMain] ";

    /// Whether a RunFromMain was created this run; warns when not.
    [[nodiscard]] static bool _pDidRunFromMain();

protected:
    void Awake() override { _didRunFromMain = true; }

private:
    static inline bool _didRunFromMain = false;
    friend struct RunFromMainReset;
};

}  // namespace TavikEngine
