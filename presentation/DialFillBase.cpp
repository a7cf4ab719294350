/*
 * Holds the state that a dial's Update works from: SetFill changes only the target, while Reset
 * also writes to the image directly.
 */
#include "presentation/DialFillBase.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(DialFillBase, "TavikEngine.DialFillBase") {
    type.Base<engine::Behaviour>()
        .Field("fillImage", &DialFillBase::fillImage)
        .Field("fillTarget", &DialFillBase::fillTarget)
        .Field("fillVel", &DialFillBase::fillVel)
        .Method("Reset", &DialFillBase::Reset)
        .Method("Show", &DialFillBase::Show)
        .Method("Hide", &DialFillBase::Hide)
        .Method("SetFill", &DialFillBase::SetFill);
}

void DialFillBase::Reset() {
    fillTarget = 0.0f;
    fillVel = 0.0f;
    // With the target now 0, a following Update starts from 0.618 and heads down.
    if (fillImage) fillImage->fillAmount(0.618f);
}

void DialFillBase::Show() { sceneObject().SetActive(true); }
void DialFillBase::Hide() { sceneObject().SetActive(false); }

// This reads the image, not the target, so it can lag behind SetFill; without an image it is 0.
float DialFillBase::GetFill() const { return fillImage ? fillImage->fillAmount() : 0.0f; }

// A frac of 1.4 is stored as 1.
void DialFillBase::SetFill(float frac) { fillTarget = std::clamp(frac, 0.0f, 1.0f); }

}  // namespace TavikEngine
