#pragma once
// A radial dial image whose fill eases toward its target; the larger the target, the slower
// the approach.

#include "presentation/DialFillBase.h"

namespace TavikEngine {

class DialFill : public DialFillBase {
protected:
    void Update() override;
};

}  // namespace TavikEngine
