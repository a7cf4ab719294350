/*
 * Computes what each kind of tween writes at a given loop time. Startup reads the start value
 * once, after which Apply derives its result from that stored start rather than from the live
 * value, so loop times can be shown in any order. MakePunch and MakeShake only fill a PathTween's
 * offsets and ends, two lists of equal length that Apply reads by the same index.
 */
#include "engine/tween/TweenPlugins.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"

namespace engine::detail {

bool RotationTween::Startup() {
    start = getter();
    startEuler = start.eulerAngles();
    targetEuler = relative ? startEuler + endEuler : endEuler;
    end = relative ? start * Quaternion::Euler(endEuler) : Quaternion::Euler(endEuler);
    return true;
}

void RotationTween::Apply(double loopTime, int loopIndex) {
    const float e = Eased(loopTime);
    if (beyond360) {
        // Euler angles keep full turns that a quaternion loses: 0 to 720 degrees shows 180 at e =
        // 0.25.
        const Vector3 change = targetEuler - startEuler;
        const Vector3 base = loopType == LoopType::Incremental ? startEuler + change * static_cast<float>(loopIndex) : startEuler;
        setter(Quaternion::Euler(base + change * e));
        return;
    }
    Quaternion from = start;
    if (loopType == LoopType::Incremental) {
        // step turns start into end, so loop 2 runs from two steps past start to three.
        const Quaternion step = end * Quaternion::Inverse(start);
        for (int i = 0; i < loopIndex; ++i) from = step * from;
        setter(Quaternion::SlerpUnclamped(from, step * from, e));
        return;
    }
    setter(Quaternion::SlerpUnclamped(from, end, e));
}

bool JumpTween::Startup() {
    start = getter();
    end = relative ? start + endInput : endInput;
    return true;
}

void JumpTween::Apply(double loopTime, int loopIndex) {
    const float e = Eased(loopTime);
    const Vector3 change = end - start;
    const Vector3 base = loopType == LoopType::Incremental ? start + change * static_cast<float>(loopIndex) : start;
    Vector3 p = base + change * e;
    // Which hop we are in and how far through it; each hop is the parabola 4 s (1 - s).
    const float hops = e * static_cast<float>(jumps);
    // With two jumps and e = 0.75, hops is 1.5 and s is 0.5, the top of the second arc.
    const float s = hops - std::floor(std::min(hops, static_cast<float>(jumps) - 1e-6f));
    // An ease that overshoots leaves the range 0 to 1, and there the arc is dropped and only the
    // straight line remains.
    if (e > 0.0f && e < 1.0f) p.y += power * 4.0f * s * (1.0f - s);
    setter(p);
}

void PathTween::Apply(double loopTime, int) {
    if (offsets.empty()) {
        setter(start);
        return;
    }
    std::size_t i = 0;
    while (i + 1 < ends.size() && loopTime > ends[i]) ++i;
    const double from = i == 0 ? 0.0 : ends[i - 1];
    const double span = ends[i] - from;
    // With ends 0.2, 0.6 and 1.0, time 0.5 falls in segment 1 at local 0.75. A segment without
    // length counts as finished instead of dividing by zero.
    const double local = span > 0.0 ? std::clamp((loopTime - from) / span, 0.0, 1.0) : 1.0;
    const Vector3 previous = i == 0 ? Vector3::zero() : offsets[i - 1];
    if (i + 1 == offsets.size() && local >= 1.0) {
        setter(start);  // exactly back where it began
        return;
    }
    const float e = EaseEvaluate(ease, static_cast<float>(local), overshoot, period);
    setter(start + previous + (offsets[i] - previous) * e);
}

void MakePunch(PathTween& tween, const Vector3& punch, float duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // At least two swings, one out and the last one back to zero.
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float strength = punch.magnitude();
    const float decay = strength / static_cast<float>(count);
    // Each swing lasts longer than the one before, in proportion to its number.
    double weights = 0.0;
    for (int i = 0; i < count; ++i) weights += i + 1;
    double at = 0.0;
    for (int i = 0; i < count; ++i) {
        // Four swings over 0.5 s have weights summing to 10 and end at 0.05, 0.15, 0.3 and 0.5.
        // With a punch of length 1 and full elasticity they visit 1, -0.75, 0.5 and 0 along it.
        at += duration * (i + 1) / weights;
        tween.ends.push_back(at);
        if (i == count - 1) {
            tween.offsets.push_back(Vector3::zero());
        } else if (i == 0) {
            tween.offsets.push_back(punch);
        } else if (i % 2 == 1) {
            tween.offsets.push_back(-Vector3::ClampMagnitude(punch, strength * elasticity));
        } else {
            tween.offsets.push_back(Vector3::ClampMagnitude(punch, strength));
        }
        strength -= decay;
    }
    tween.ends.back() = duration;
}

void MakeShake(PathTween& tween, const Vector3& strength, float duration, int vibrato, float randomness, bool fadeOut) {
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    Vector3 direction = Random::onUnitSphere();
    for (int i = 0; i < count; ++i) {
        tween.ends.push_back(duration * (i + 1) / count);
        if (i == count - 1) {
            tween.offsets.push_back(Vector3::zero());
            break;
        }
        // With a count of five the offsets fade 1, 0.75, 0.5, 0.25 before the closing zero.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        if (i > 0) {
            // Swing back, turned by up to `randomness` degrees about a random axis.
            direction = Quaternion::AngleAxis(Random::Range(-randomness, randomness), Random::onUnitSphere()) * -direction;
        }
        tween.offsets.push_back(Vector3::Scale(direction, strength) * fade);
    }
    tween.ends.back() = duration;
}

}  // namespace engine::detail
