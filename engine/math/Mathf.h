#pragma once
// Single-precision scalar maths with the engine's conventions: angles in degrees unless a
// name says radians, clamped lerps, half-to-even rounding.

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    /// Multiply degrees by this to get radians.
    static constexpr float Deg2Rad = PI / 180.0f;
    /// Multiply radians by this to get degrees.
    static constexpr float Rad2Deg = 180.0f / PI;
    /// The smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    /// True when a and b differ by less than a millionth of the larger, or by 8 * Epsilon.
    static bool Approximately(float a, float b);

    /// `value` limited to [min, max].
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    /// `value` limited to [0, 1].
    static float Clamp01(float value);

    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    /// a + (b - a) * t for any t.
    static float LerpUnclamped(float a, float b, float t);
    /// Where `value` lies between a and b as a fraction in [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    /// Lerp between two angles in degrees along the shorter way round.
    static float LerpAngle(float a, float b, float t);
    /// `current` moved towards `target` by at most `maxDelta` (negative moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    /// As MoveTowards for angles in degrees, wrapping at 360.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    /// Shortest signed difference from `current` to `target` in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// `t` wrapped into [0, length).
    static float Repeat(float t, float length);
    /// `t` bounced between 0 and length.
    static float PingPong(float t, float length);
    /// Hermite ease between from and to with t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    /// Critically damped spring towards `target`; updates `currentVelocity` (units per second).
    /// `smoothTime` is roughly the time to reach the target [Limit: >= 0.0001 s].
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime);

    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f);
    /// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f);
    /// Round as an int; saturates outside the int range and gives 0 for NaN.
    static int RoundToInt(float f);
    static float Floor(float f);
    static int FloorToInt(float f);
    static float Ceil(float f);
    static int CeilToInt(float f);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int value) { return value < 0 ? -value : value; }
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    /// The smallest of `values`; 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    /// The largest of `values`; 0 for an empty list.
    static float Max(std::initializer_list<float> values);
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    /// Natural logarithm.
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    /// Trigonometry in radians.
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    /// True for 1, 2, 4, 8, ...; false for zero and negative values.
    static bool IsPowerOfTwo(int value);
    /// The smallest power of two >= value; 0 for value <= 0 or above 2^30.
    static int NextPowerOfTwo(int value);

    /// Smooth 2D gradient noise in [0, 1], 0.5 at whole-number coordinates.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
