/*
 * Plays the bounce by reading a fixed curve against a countdown. Start records the resting scale,
 * and Update multiplies it by Factor, which flattens Elastic, while time is left. Scaling always
 * begins from the recorded value, so repeated bounces do not add up.
 */
#include "presentation/ReactBounce.h"

#include <cmath>
#include <numbers>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ReactBounce, "TavikEngine.ReactBounce") {
    type.Base<engine::Behaviour>()
        .Field("reactAnimTime", &ReactBounce::reactAnimTime)
        .Field("baseScale", &ReactBounce::baseScale)
        .Field("animSpeed", &ReactBounce::animSpeed)
        .Field("baseLocalPosition", &ReactBounce::baseLocalPosition)
        .Method("Bounce", &ReactBounce::Bounce);
}

float ReactBounce::Elastic(float t) {
    // The formula only comes near 1 at t = 0 (it is off by under 0.001), so the ends are returned
    // exactly.
    if (t <= 0.0f) return 1.0f;
    if (t >= 1.0f) return 0.0f;
    constexpr float kPeriod = 0.3f;
    const float u = t - 1.0f;
    return 1.0f + std::exp2(10.0f * u) * std::sin((u - kPeriod / 4.0f) * 2.0f * std::numbers::pi_v<float> / kPeriod);
}

// The wobble overshoots: at t = 0.85 Elastic gives about 1.354, so the factor is about 1.135.
float ReactBounce::Factor(float t) { return std::fabs(0.382f * Elastic(t) + 0.618f); }

void ReactBounce::Start() {
    baseScale = transform().localScale();
    baseLocalPosition = transform().localPosition();
}

void ReactBounce::Update() {
    if (reactAnimTime > 0.0f) {
        transform().localScale(baseScale * Factor(reactAnimTime));
        // Time is taken off after scaling, so the first frame of a bounce shows the full squash.
        reactAnimTime -= engine::Time::deltaTime() * animSpeed;
    } else {
        // The last applied factor stays, so a bounce that ends exactly leaves no snap.
        reactAnimTime = 0.0f;
    }
}

}  // namespace TavikEngine
