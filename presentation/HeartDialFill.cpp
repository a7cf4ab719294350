/*
 * Copies the target into the image's fill amount every frame, without easing; an unset image is
 * skipped.
 */
#include "presentation/HeartDialFill.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(HeartDialFill, "TavikEngine.HeartDialFill") { type.Base<DialFillBase>(); }

void HeartDialFill::Update() {
    if (fillImage) fillImage->fillAmount(fillTarget);
}

}  // namespace TavikEngine
