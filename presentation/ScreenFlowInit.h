#pragma once
// A start-up job that shows one registered screen by name on the main flow. Other parties can
// suspend every such job for a while (the default scene loader does during a load whose
// screen starters are to be ignored): a suspended job finishes at once without showing.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "framework/InitialisationObject.h"
#include "presentation/ScreenBase.h"

namespace TavikEngine {

class ScreenFlowInit : public InitialisationObject {
public:
    static constexpr const char* LOG_TAG = "[ScreenFlowInit] ";

    // ---- Editor settings ----
    /// Name of the registered screen to show.
    std::string _screenName;
    /// Used only while editing; not read at run time.
    engine::Ref<ScreenBase<>> _screenPrefabEditorOnly;
    /// Clear the main flow's history when showing.
    bool _doClearHistory = false;

    /// Suspends the starters until every requester has called ReenableAll. `requesterText` is
    /// the requester's text form for the log line.
    static void DisableAll(const void* requester, std::string_view requesterText);
    static void DisableAll(const engine::Object* requester);
    /// Withdraws `requester`'s suspension.
    static void ReenableAll(const void* requester, std::string_view requesterText);
    static void ReenableAll(const engine::Object* requester);
    /// True while any party suspends the starters.
    [[nodiscard]] static bool _pIsDisableAll();

protected:
    void startInitialising() override;
};

}  // namespace TavikEngine
