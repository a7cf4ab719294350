/*
 * Scalar helpers shared by the other maths types. Clamp, Clamp01 and Repeat are the base: the
 * lerps limit t through them, and the angle functions use Repeat to reduce a difference to one
 * turn before choosing the shorter way. Conversions to int go through SaturateToInt, so NaN and
 * out-of-range values have defined results.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Float-to-int with defined results everywhere: casting an out-of-range float is undefined.
int SaturateToInt(double value) {
    if (std::isnan(value)) return 0;
    // Compared in double, which holds both int limits exactly; a float would round the upper one
    // to 2^31.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double RoundHalfEven(double value) {
    double rounded = std::floor(value + 0.5);
    if (rounded - value == 0.5 && std::fmod(rounded, 2.0) != 0.0) rounded -= 1.0;
    return rounded;
}

}  // namespace

bool Mathf::Approximately(float a, float b) {
    // The relative tolerance vanishes near zero, so a few denormal steps serve as a floor. At a
    // million the tolerance is about 1, so 1000000 and 1000000.5 count as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// NaN fails both comparisons and is returned unchanged.
float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    // Avoids 0/0. A descending range needs no special case: from 10 to 0, the value 2.5 gives -7.5
    // / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    // From 350 to 10 the difference -340 wraps to 20, so the lerp runs up to 370; the result is
    // not wrapped back into 0..360.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target here prevents overshoot. A negative maxDelta never passes this
    // test, so it keeps moving away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within one step the caller's own target value is returned. Otherwise the move aims at
    // current + delta, which can lie outside 0..360: from 350 towards 10 by 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    // floor rather than truncation makes negatives wrap upwards: -30 with length 360 gives 330.
    // The clamp catches rounding error at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One full bounce is twice the length. With length 5, t = 7 is 2 past the turn and gives 3.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // A critically damped spring solved with a cheap approximation of exp(-omega * dt).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Turns the speed limit into the largest distance the spring may act on; an infinite maxSpeed
    // leaves it unlimited.
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    float originalTo = target;
    // Moves the working target to within maxChange of `current`; the real one stays in originalTo
    // for the overshoot test.
    target = current - change;
    // Must read the old velocity, so it comes before the update; both the new velocity and the
    // output depend on it.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Clearing the velocity as well keeps the next call from carrying on past the target.
        output = originalTo;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(f));
}

int Mathf::RoundToInt(float f) { return SaturateToInt(std::isfinite(f) ? RoundHalfEven(f) : f); }

float Mathf::Floor(float f) { return std::floor(f); }

int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }

float Mathf::Ceil(float f) { return std::ceil(f); }

int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }

float Mathf::Min(std::initializer_list<float> values) {
    // std::min on an empty list is undefined, hence the explicit 0.
    return values.size() == 0 ? 0.0f : std::min(values);
}

float Mathf::Max(std::initializer_list<float> values) {
    return values.size() == 0 ? 0.0f : std::max(values);
}

// value & (value - 1) clears the lowest set bit, leaving 0 when there was just one: 8 & 7 is 0,
// but 6 & 5 is 4. The sign test excludes 0, which would otherwise pass.
bool Mathf::IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int Mathf::NextPowerOfTwo(int value) {
    // 2^30 is the largest power of two an int holds; a larger value would make the doubling loop
    // overflow.
    if (value <= 0 || value > (1 << 30)) return 0;
    int power = 1;
    while (power < value) power <<= 1;
    return power;
}

}  // namespace engine
