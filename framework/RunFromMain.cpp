/*
 * Answers whether Awake has raised the run flag, and registers a function with Statics that lowers
 * it again.
 */
#include "framework/RunFromMain.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/base/Statics.h"

namespace TavikEngine {

// RunFromMain names this struct as a friend, which lets it reach the private flag.
struct RunFromMainReset {
    static void Reset() { RunFromMain::_didRunFromMain = false; }
};

namespace {
// Initialising this constant makes the registration call.
const bool s_registered = engine::Statics::Register(&RunFromMainReset::Reset);
}

bool RunFromMain::_pDidRunFromMain() {
    if (!_didRunFromMain) engine::Log::Warning(std::string(LOG_TAG) + "Did not run from Main");
    return _didRunFromMain;
}

}  // namespace TavikEngine

ISLE_REGISTER_TYPE(TavikEngine::RunFromMain, "TavikEngine.RunFromMain") {
    type.Base<engine::Behaviour>();
}
