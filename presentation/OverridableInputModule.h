#pragma once
// The UI's standard input module, reading every touch through an OverridableInput of its own.

#include "engine/ui/StandaloneInputModule.h"

namespace TavikEngine {

class OverridableInputModule : public engine::StandaloneInputModule {
protected:
    void Awake() override;
};

}  // namespace TavikEngine
