#pragma once
// The one profiler the game makes on demand, switched from the debug menu's main page. It
// starts deactivated and survives scene loads.

#include "devtools/DebugProfilerBase.h"
#include "engine/core/Ref.h"

namespace TavikEngine {

class MainProfiler final : public DebugProfilerBase {
public:
    static constexpr const char* LOG_TAG = "[MainProfiler] ";

    /// The main profiler, made (deactivated) on first use; kept across scene loads.
    [[nodiscard]] static MainProfiler* _pInstance();
};

}  // namespace TavikEngine
