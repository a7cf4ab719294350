#pragma once
// A radial dial image whose fill shows its target directly from the next frame on.

#include "presentation/DialFillBase.h"

namespace TavikEngine {

class HeartDialFill : public DialFillBase {
protected:
    void Update() override;
};

}  // namespace TavikEngine
