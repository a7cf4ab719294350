/*
 * Turns elapsed time into eased values: CalculateTime maps time over duration to a curve factor,
 * and the Ease overloads blend start and end by it. Wave first has WaveTransformTime fold the time
 * into a back-and-forth half cycle, then calls the same Ease. Nothing is stored between calls.
 * Callers need to keep time between 0 and a non-zero duration; past it the circle curves take the
 * square root of a negative number and give NaN.
 */
#include "framework/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Color;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
// Back overshoot s = 1.70158 with s + 1, and the in-out form's s * 1.525 with its + 1.
constexpr float kBack = 1.70158f;
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackInOut = 2.5949094f;
constexpr float kBackInOutPlusOne = 3.5949094f;

float Pow2(float exponent) { return std::exp2(exponent); }

float Clamp01(float c) { return Mathf::Clamp01(c); }

// Clamped, unlike the vector blends, so a curve that overshoots, such as EaseOutBack, holds at the
// end colour instead of passing it.
Color LerpColour(const Color& start, const Color& end, float c) {
    c = Clamp01(c);
    return {start.r + (end.r - start.r) * c, start.g + (end.g - start.g) * c, start.b + (end.b - start.b) * c,
            start.a + (end.a - start.a) * c};
}

// A sine of period p under an exponential envelope; the quarter-period shift s puts the sine at -1
// when t is 1, so the curve meets 1. At time 0 the formula would give about -0.0005, hence the
// exact return.
float InElastic(float time, float duration, float t) {
    if (Mathf::Approximately(time, 0.0f)) return 0.0f;
    if (Mathf::Approximately(t, 1.0f)) return 1.0f;
    float p = 0.3f * duration;
    float s = p / 4.0f;
    return -Pow2(10.0f * (t - 1.0f)) * std::sin(((t - 1.0f) * duration - s) * kTwoPi / p);
}

// The mirror of InElastic: the same shift makes the formula 0 at t = 0, while at t = 1 it would
// leave about 1.0005, so the end value is returned outright.
float OutElastic(float time, float duration, float t) {
    if (Mathf::Approximately(time, 0.0f)) return 0.0f;
    if (Mathf::Approximately(t, 1.0f)) return 1.0f;
    float p = 0.3f * duration;
    float s = p / 4.0f;
    return Pow2(-10.0f * t) * std::sin((t * duration - s) * kTwoPi / p) + 1.0f;
}

// Here u runs from 0 to 2. At u = 1, w is -1 and both halves give 0.5, so they join without a
// jump.
float InOutElastic(float time, float duration, float u) {
    if (Mathf::Approximately(time, 0.0f)) return 0.0f;
    if (Mathf::Approximately(u, 2.0f)) return 1.0f;
    float p = 0.45f * duration;
    float s = p / 4.0f;
    float w = std::sin(((u - 1.0f) * duration - s) * kTwoPi / p);
    if (u < 1.0f) return -0.5f * Pow2(10.0f * (u - 1.0f)) * w;
    return 0.5f * Pow2(-10.0f * (u - 1.0f)) * w + 1.0f;
}

// A power of two does not reach 0, so both ends are returned exactly; the formula alone would
// start at about 0.0005.
float InOutExpo(float time, float duration, float u) {
    if (Mathf::Approximately(time, 0.0f)) return 0.0f;
    if (Mathf::Approximately(time, duration)) return 1.0f;
    if (u < 1.0f) return 0.5f * Pow2(10.0f * (u - 1.0f));
    return 0.5f * (2.0f - Pow2(-10.0f * (u - 1.0f)));
}

float InOutBack(float u) {
    if (u < 1.0f) return 0.5f * u * u * (kBackInOutPlusOne * u - kBackInOut);
    float v = u - 2.0f;
    return 0.5f * (v * v * (kBackInOutPlusOne * v + kBackInOut) + 2.0f);
}

float InOutCircle(float u) {
    if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
    float v = u - 2.0f;
    return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
}

}  // namespace

// Four parabolas of equal steepness, 7.5625 being 2.75 squared. Those after the first are shifted
// to their own low point and raised so that they end at 1: at v = 2 / 2.75 the second gives 0.25 +
// 0.75.
float Easing::EaseOutBounce(float time, float duration) {
    float v = time / duration;
    if (v < 1.0f / 2.75f) return 7.5625f * v * v;
    if (v < 2.0f / 2.75f) {
        v -= 1.5f / 2.75f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 2.5f / 2.75f) {
        v -= 2.25f / 2.75f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 2.625f / 2.75f;
    return 7.5625f * v * v + 0.984375f;
}

float Easing::EaseInBounce(float time, float duration) { return 1.0f - EaseOutBounce(duration - time, duration); }

// t runs from 0 to 1 over the whole duration and u from 0 to 2, so that the in-out curves switch
// halves at u = 1. Back and elastic curves leave the range 0 to 1 on the way.
float Easing::CalculateTime(EaseType easing, float time, float duration) {
    float t = time / duration;
    float u = time / (duration * 0.5f);
    switch (easing) {
        case EaseType::EaseIn: return t * t;
        case EaseType::EaseOut: return -t * (t - 2.0f);
        case EaseType::EaseInOut:
            return u < 1.0f ? 0.5f * u * u : -0.5f * ((u - 1.0f) * (u - 3.0f) - 1.0f);
        case EaseType::EaseInSine: return 1.0f - std::cos(t * kHalfPi);
        case EaseType::EaseOutSine: return std::sin(t * kHalfPi);
        case EaseType::EaseInOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EaseType::EaseInExpo: return Mathf::Approximately(time, 0.0f) ? 0.0f : Pow2(10.0f * (t - 1.0f));
        case EaseType::EaseOutExpo: return Mathf::Approximately(time, duration) ? 1.0f : 1.0f - Pow2(-10.0f * t);
        case EaseType::EaseInOutExpo: return InOutExpo(time, duration, u);
        case EaseType::EaseInCircle: return 1.0f - std::sqrt(1.0f - t * t);
        case EaseType::EaseOutCircle: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case EaseType::EaseInOutCircle: return InOutCircle(u);
        case EaseType::EaseInElastic: return InElastic(time, duration, t);
        case EaseType::EaseOutElastic: return OutElastic(time, duration, t);
        case EaseType::EaseInOutElastic: return InOutElastic(time, duration, u);
        // Dips below 0 before it rises: t = 0.5 gives about -0.088. The two factors differ by 1,
        // so t = 1 gives 1.
        case EaseType::EaseInBack: return t * t * (kBackPlusOne * t - kBack);
        case EaseType::EaseOutBack: {
            float v = t - 1.0f;
            return v * v * (kBackPlusOne * v + kBack) + 1.0f;
        }
        case EaseType::EaseInOutBack: return InOutBack(u);
        case EaseType::EaseInBounce: return EaseInBounce(time, duration);
        case EaseType::EaseOutBounce: return EaseOutBounce(time, duration);
        case EaseType::EaseInOutBounce:
            // Each half plays a full bounce at double speed and half height; at the middle both
            // sides give 0.5.
            if (time < duration * 0.5f) return 0.5f * (1.0f - EaseOutBounce(duration - 2.0f * time, duration));
            return 0.5f * EaseOutBounce(2.0f * time - duration, duration) + 0.5f;
        default: return t;
    }
}

float Easing::Ease(EaseType easing, float time, float duration, float start, float end) {
    return start + (end - start) * CalculateTime(easing, time, duration);
}

Vector2 Easing::Ease(EaseType easing, float time, float duration, const Vector2& start, const Vector2& end) {
    float c = CalculateTime(easing, time, duration);
    return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c};
}

Vector3 Easing::Ease(EaseType easing, float time, float duration, const Vector3& start, const Vector3& end) {
    return Vector3::LerpUnclamped(start, end, CalculateTime(easing, time, duration));
}

Vector4 Easing::Ease(EaseType easing, float time, float duration, const Vector4& start, const Vector4& end) {
    return Vector4::LerpUnclamped(start, end, CalculateTime(easing, time, duration));
}

Color Easing::Ease(EaseType easing, float time, float duration, const Color& start, const Color& end) {
    return LerpColour(start, end, CalculateTime(easing, time, duration));
}

Quaternion Easing::Ease(EaseType easing, float time, float duration, const Quaternion& start, const Quaternion& end) {
    return Quaternion::Slerp(start, end, CalculateTime(easing, time, duration));
}

float Easing::FadeMultiplier(FadeType fade, float time, float duration) {
    float t = time / duration;
    switch (fade) {
        case FadeType::In: return t;
        case FadeType::Out: return 1.0f - t;
        case FadeType::InOut: return 2.0f * time < duration ? 2.0f * time / duration : 2.0f - 2.0f * time / duration;
        default: return 1.0f;
    }
}

void Easing::WaveTransformTime(float& time, float& duration, int cycles, FadeType fade) {
    // Taken first, while time and duration still describe the whole wave; both are overwritten
    // below.
    float envelope = FadeMultiplier(fade, time, duration);
    float cycleLength = duration / static_cast<float>(cycles);
    // The remainder within the cycle; fmod rather than repeated subtraction, which would
    // drift over many cycles and never end for a zero cycle length.
    if (time >= cycleLength) time = std::fmod(time, cycleLength);
    float half = cycleLength * 0.5f;
    if (time > half) time = cycleLength - time;
    duration = half;
    // The fade scales the time, not the result, so a faded wave turns back before max and the fade
    // itself follows the easing curve.
    time = envelope * time;
}

// Without a fade, max is reached in the middle of each cycle and start at its ends. The caller's
// time and duration stay as they were, since both are copies here.
float Easing::Wave(EaseType easing, float time, float duration, float start, float max, int cycles, FadeType fade) {
    WaveTransformTime(time, duration, cycles, fade);
    return Ease(easing, time, duration, start, max);
}

Vector2 Easing::Wave(EaseType easing, float time, float duration, const Vector2& start, const Vector2& max, int cycles,
                     FadeType fade) {
    WaveTransformTime(time, duration, cycles, fade);
    return Ease(easing, time, duration, start, max);
}

Vector3 Easing::Wave(EaseType easing, float time, float duration, const Vector3& start, const Vector3& max, int cycles,
                     FadeType fade) {
    WaveTransformTime(time, duration, cycles, fade);
    return Ease(easing, time, duration, start, max);
}

Vector4 Easing::Wave(EaseType easing, float time, float duration, const Vector4& start, const Vector4& max, int cycles,
                     FadeType fade) {
    WaveTransformTime(time, duration, cycles, fade);
    return Ease(easing, time, duration, start, max);
}

// An overshooting curve flattens at max here, where the vector waves swing past it.
Color Easing::Wave(EaseType easing, float time, float duration, const Color& start, const Color& max, int cycles,
                   FadeType fade) {
    WaveTransformTime(time, duration, cycles, fade);
    return Ease(easing, time, duration, start, max);
}
