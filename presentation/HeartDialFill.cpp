#include "presentation/HeartDialFill.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(HeartDialFill, "TavikEngine.HeartDialFill") {
    type.Base<engine::Behaviour>()
        .Field("fillImage", &HeartDialFill::fillImage)
        .Field("fillTarget", &HeartDialFill::fillTarget)
        .Field("fillVel", &HeartDialFill::fillVel)
        .Method("Reset", &HeartDialFill::Reset)
        .Method("Show", &HeartDialFill::Show)
        .Method("Hide", &HeartDialFill::Hide)
        .Method("SetFill", &HeartDialFill::SetFill);
}

void HeartDialFill::Reset() {
    fillTarget = 0.0f;
    fillVel = 0.0f;
    if (fillImage) fillImage->fillAmount(0.618f);
}

void HeartDialFill::Show() { sceneObject().SetActive(true); }
void HeartDialFill::Hide() { sceneObject().SetActive(false); }

float HeartDialFill::GetFill() const { return fillImage ? fillImage->fillAmount() : 0.0f; }

void HeartDialFill::SetFill(float frac) { fillTarget = std::clamp(frac, 0.0f, 1.0f); }

void HeartDialFill::Update() {
    if (fillImage) fillImage->fillAmount(fillTarget);
}

}  // namespace TavikEngine
