#pragma once
// Gives a world-space canvas the main camera as its event camera, so its buttons take touches.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace TavikEngine {

class WorldSpaceUI : public engine::Behaviour {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[WorldSpaceUI] ";

    /// Set in the editor.
    engine::Ref<engine::Canvas> _canvas;

protected:
    void Awake() override;
};

}  // namespace TavikEngine
