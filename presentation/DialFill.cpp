#include "presentation/DialFill.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(DialFill, "TavikEngine.DialFill") {
    type.Base<engine::Behaviour>()
        .Field("fillImage", &DialFill::fillImage)
        .Field("fillTarget", &DialFill::fillTarget)
        .Field("fillVel", &DialFill::fillVel)
        .Method("Reset", &DialFill::Reset)
        .Method("Show", &DialFill::Show)
        .Method("Hide", &DialFill::Hide)
        .Method("SetFill", &DialFill::SetFill);
}

void DialFill::Reset() {
    fillTarget = 0.0f;
    fillVel = 0.0f;
    if (fillImage) fillImage->fillAmount(0.618f);
}

void DialFill::Show() { sceneObject().SetActive(true); }
void DialFill::Hide() { sceneObject().SetActive(false); }

float DialFill::GetFill() const { return fillImage ? fillImage->fillAmount() : 0.0f; }

void DialFill::SetFill(float frac) { fillTarget = std::clamp(frac, 0.0f, 1.0f); }

void DialFill::Update() {
    if (!fillImage) return;
    const float smoothTime = fillTarget * 0.125f + 1.0f / 30.0f;
    fillImage->fillAmount(engine::Mathf::SmoothDamp(fillImage->fillAmount(), fillTarget, fillVel, smoothTime, engine::Time::deltaTime()));
}

}  // namespace TavikEngine
