#pragma once
// The pool of floating debug texts, made on first use from the template "DebugFloatingText";
// every instance comes back at the end of the frame.

#include "devtools/DebugFloatingText.h"
#include "presentation/DebugRenderPrefabPool.h"

class DebugFloatingTextPool : public TavikEngine::DebugRenderPrefabPool<DebugFloatingTextPool, DebugFloatingText> {
public:
    static constexpr const char* LOG_TAG = "[DebugFloatingTextPool] ";
    static constexpr const char* PREFAB_NAME = "DebugFloatingText";

    /// The template, loaded by name each time it is read; null when the content lacks it.
    [[nodiscard]] engine::Template* _pPrefab() const override;
};
