/*
 * A single profiler is requested by its registered type name, held in a function-local reference
 * and dropped by a callback registered with the engine's statics.
 */
#include "devtools/MainProfiler.h"

#include "engine/base/Statics.h"
#include "engine/core/Reflection.h"

namespace TavikEngine {

namespace {

engine::Ref<MainProfiler>& Instance() {
    static engine::Ref<MainProfiler> instance;
    return instance;
}
const bool s_registered = engine::Statics::Register([] { Instance().reset(); });

}  // namespace

ISLE_REGISTER_TYPE(MainProfiler, "TavikEngine.MainProfiler") { type.Base<DebugProfilerBase>(); }

MainProfiler* MainProfiler::_pInstance() {
    EnsureInstance(Instance(), "TavikEngine.MainProfiler");
    MainProfiler* profiler = Instance().get();
    // Repeated on each call, so a newly made instance is covered whichever caller came first.
    engine::DontDestroyOnLoad(&profiler->sceneObject());
    return profiler;
}

}  // namespace TavikEngine
