#pragma once
// Easing curves: a time within a duration mapped through one of 22 named curves, and
// interpolation of numbers, vectors, colours and rotations by the curve value. Curve values
// are not clamped, so times outside [0, duration] extrapolate (colours and rotations clamp).

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

class Easing {
public:
    /// The curves; EaseIn, EaseOut and EaseInOut are quadratic. Other values act as Linear.
    enum class EaseType : std::int32_t {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        EaseInSine = 4,
        EaseOutSine = 5,
        EaseInOutSine = 6,
        EaseInExpo = 7,
        EaseOutExpo = 8,
        EaseInOutExpo = 9,
        EaseInCircle = 10,
        EaseOutCircle = 11,
        EaseInOutCircle = 12,
        EaseInElastic = 13,
        EaseOutElastic = 14,
        EaseInOutElastic = 15,
        EaseInBack = 16,
        EaseOutBack = 17,
        EaseInOutBack = 18,
        EaseInBounce = 19,
        EaseOutBounce = 20,
        EaseInOutBounce = 21,
    };

    /// Amplitude envelope of a wave.
    enum class FadeType : std::int32_t { None = 0, In = 1, Out = 2, InOut = 3 };

    /// start + (end - start) * curve(time / duration). [Limit: duration > 0]
    static float Ease(EaseType easing, float time, float duration, float start, float end);
    static engine::Vector2 Ease(EaseType easing, float time, float duration, const engine::Vector2& start, const engine::Vector2& end);
    static engine::Vector3 Ease(EaseType easing, float time, float duration, const engine::Vector3& start, const engine::Vector3& end);
    static engine::Vector4 Ease(EaseType easing, float time, float duration, const engine::Vector4& start, const engine::Vector4& end);
    /// As the float form with the curve value clamped to [0, 1].
    static engine::Color Ease(EaseType easing, float time, float duration, const engine::Color& start, const engine::Color& end);
    /// Slerp by the curve value clamped to [0, 1].
    static engine::Quaternion Ease(EaseType easing, float time, float duration, const engine::Quaternion& start,
                                   const engine::Quaternion& end);

    /// Leaves `start` at the beginning of each of `cycles` cycles, reaches `max` mid-cycle and
    /// returns; `fade` scales the curve's input. [Limit: duration > 0, cycles >= 1]
    static float Wave(EaseType easing, float time, float duration, float start, float max, int cycles = 1,
                      FadeType fade = FadeType::None);
    static engine::Vector2 Wave(EaseType easing, float time, float duration, const engine::Vector2& start,
                                const engine::Vector2& max, int cycles = 1, FadeType fade = FadeType::None);
    static engine::Vector3 Wave(EaseType easing, float time, float duration, const engine::Vector3& start,
                                const engine::Vector3& max, int cycles = 1, FadeType fade = FadeType::None);
    static engine::Vector4 Wave(EaseType easing, float time, float duration, const engine::Vector4& start,
                                const engine::Vector4& max, int cycles = 1, FadeType fade = FadeType::None);
    static engine::Color Wave(EaseType easing, float time, float duration, const engine::Color& start,
                              const engine::Color& max, int cycles = 1, FadeType fade = FadeType::None);

    /// The envelope: None 1, In t, Out 1 - t, InOut rising to 1 mid-way and back (t = time / duration).
    static float FadeMultiplier(FadeType fade, float time, float duration);

private:
    static float CalculateTime(EaseType easing, float time, float duration);
    static void WaveTransformTime(float& time, float& duration, int cycles, FadeType fade);
    static float EaseOutBounce(float time, float duration);
    static float EaseInBounce(float time, float duration);
};
