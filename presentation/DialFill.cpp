/*
 * Each frame eases the image's fill towards fillTarget with SmoothDamp, whose velocity must
 * survive between frames in fillVel.
 */
#include "presentation/DialFill.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(DialFill, "TavikEngine.DialFill") { type.Base<DialFillBase>(); }

void DialFill::Update() {
    if (!fillImage) return;
    // A target of 1 gives about 0.158 s and a target of 0 about 0.033 s, so the time stays above
    // zero.
    const float smoothTime = fillTarget * 0.125f + 1.0f / 30.0f;
    fillImage->fillAmount(engine::Mathf::SmoothDamp(fillImage->fillAmount(), fillTarget, fillVel, smoothTime, engine::Time::deltaTime()));
}

}  // namespace TavikEngine
