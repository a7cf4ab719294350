/*
 * Maps a progress value t, normally 0 to 1, to an eased value through one switch. Simple curves
 * are computed in place, while the power, elastic, back and bounce families go to helpers that
 * share a formula between their in, out and in-out forms. Every function is pure, with no state
 * kept between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kPi = Mathf::PI;

// Four parabolas joined end to end. As n is d squared, the first reaches 1 at t = 1/d; each later
// one shifts t to its own lowest point and adds the height there. The second dips to 0.75 at 1.5/d
// and is back at 1 by 2/d, since 7.5625 * (0.5/2.75)^2 = 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic phase shift for amplitude a and period p; an amplitude below 1 is raised to 1.
float ElasticShift(float& a, float p) {
    // The amplitude is a reference, so the caller also scales its wave by the raised value. Below
    // 1, asin would get an argument above 1 and return NaN. At exactly 1 the general formula gives
    // p / 4 as well, because asin(1) is a quarter turn.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / (2.0f * kPi) * std::asin(1.0f / a);
}

float Elastic(Ease ease, float t, float a, float period) {
    // The ends are pinned because the decaying exponential is still 2^-10 at its far end, not 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (ease == Ease::InOutElastic) {
        // A period of 0 selects the default: 0.45 here, 0.3 for the in and out forms.
        const float p = period == 0.0f ? 0.45f : period;
        const float s = ElasticShift(a, p);
        // Now runs from -1 to 1: the wave grows while t is negative and decays after. With
        // amplitude 1 both halves meet at 0.5, as the sine is -1 at t = 0.
        t = t * 2.0f - 1.0f;
        const float wave = std::sin((t - s) * 2.0f * kPi / p);
        return t < 0.0f ? -0.5f * a * std::pow(2.0f, 10.0f * t) * wave : a * std::pow(2.0f, -10.0f * t) * wave * 0.5f + 1.0f;
    }
    const float p = period == 0.0f ? 0.3f : period;
    const float s = ElasticShift(a, p);
    if (ease == Ease::OutElastic) return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

float Back(Ease ease, float t, float s) {
    // Negative while t is below s / (s + 1), which is the pull backwards: with s = 1.7, t = 0.5
    // gives 0.25 * (1.35 - 1.7) = -0.0875. With s = 0 it is a plain cubic.
    if (ease == Ease::InBack) return t * t * ((s + 1.0f) * t - s);
    if (ease == Ease::OutBack) {
        t -= 1.0f;
        return t * t * ((s + 1.0f) * t + s) + 1.0f;
    }
    s *= 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

// In, out and in-out forms of t^power.
float Power(int form, float t, float power) {
    if (form == 0) return std::pow(t, power);
    if (form == 1) return 1.0f - std::pow(1.0f - t, power);
    // The factor 2^(power - 1) makes the halves meet at 0.5: for power 3, 4 * 0.125 = 0.5.
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power) : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}
}  // namespace

// `overshoot` is the amplitude for the elastic curves and the pull-back strength for the back
// curves; `period` matters only to the elastic ones. t is not clamped in general, so Linear
// returns 1.2 for 1.2.
float EaseEvaluate(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return Power(2, t, 2.0f);
        case Ease::InCubic: return Power(0, t, 3.0f);
        case Ease::OutCubic: return Power(1, t, 3.0f);
        case Ease::InOutCubic: return Power(2, t, 3.0f);
        case Ease::InQuart: return Power(0, t, 4.0f);
        case Ease::OutQuart: return Power(1, t, 4.0f);
        case Ease::InOutQuart: return Power(2, t, 4.0f);
        case Ease::InQuint: return Power(0, t, 5.0f);
        case Ease::OutQuint: return Power(1, t, 5.0f);
        case Ease::InOutQuint: return Power(2, t, 5.0f);
        // Without the pin the curve would start at 2^-10 instead of 0.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // The floor at 0 keeps sqrt from returning NaN when t goes slightly past 1.
        case Ease::InCirc: return 1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: return std::sqrt(Mathf::Max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(Mathf::Max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                            : (std::sqrt(Mathf::Max(0.0f, 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f))) + 1.0f) / 2.0f;
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: return Elastic(ease, t, overshoot, period);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: return Back(ease, t, overshoot);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half replays the bounce at double speed and half height, the first one mirrored: t
        // = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // A value matched by no case eases linearly.
    return t;
}

}  // namespace engine
