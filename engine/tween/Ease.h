#pragma once
// The standard easing curves tweens shape their progress with.

namespace engine {

/// Easing curves, with the values the tweening vocabulary uses for them.
enum class Ease {
    Unset = 0,  ///< Use the tween's default (Tweens::defaultEase; sequences and jumps: Linear).
    Linear = 1,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

/// The overshoot of the Back curves and the amplitude of the Elastic ones. [Usual: 1.70158]
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Progress `t` (0..1) shaped by `ease`: 0 at 0 and 1 at 1; Back and Elastic overshoot in
/// between. `overshoot` is the Back overshoot or the Elastic amplitude; `period` the Elastic
/// period (0: 0.3, or 0.45 for InOutElastic). Unset counts as Linear.
[[nodiscard]] float EaseEvaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0.0f);

}  // namespace engine
