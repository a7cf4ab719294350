#pragma once
// Engine-internal: the kinds of tween the shortcuts create: values between a start and an end,
// rotations, jumps, punches and shakes.

#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace engine::detail {

/// A value from its start (read when the tween starts) to an end.
template <typename T>
struct ValueTween final : TweenCore {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T start{};
    T end{};
    T endInput{};

    bool Startup() override {
        start = getter();
        end = relative ? start + endInput : endInput;
        return true;
    }
    void Apply(double loopTime, int loopIndex) override {
        const T change = end - start;
        const T base = loopType == LoopType::Incremental ? start + change * static_cast<float>(loopIndex) : start;
        setter(base + change * Eased(loopTime));
    }
};

/// A rotation: the shortest way (slerp) or through the Euler angles as given.
struct RotationTween final : TweenCore {
    std::function<Quaternion()> getter;
    std::function<void(const Quaternion&)> setter;
    Vector3 endEuler;
    bool beyond360 = false;
    Quaternion start, end;
    Vector3 startEuler, targetEuler;

    bool Startup() override;
    void Apply(double loopTime, int loopIndex) override;
};

/// Hops from the start to the end: `jumps` parabolic arcs of `power` height over a straight
/// line, each taking an equal share of the time.
struct JumpTween final : TweenCore {
    std::function<Vector3()> getter;
    std::function<void(const Vector3&)> setter;
    Vector3 endInput;
    float power = 1.0f;
    int jumps = 1;
    Vector3 start, end;

    bool Startup() override;
    void Apply(double loopTime, int loopIndex) override;
};

/// Visits a list of offsets from the start value in turn, each over its own share of the time
/// and eased on its own, ending exactly at the start value (punches and shakes).
struct PathTween final : TweenCore {
    std::function<Vector3()> getter;
    std::function<void(const Vector3&)> setter;
    std::vector<Vector3> offsets;
    std::vector<double> ends;  ///< seconds at which each offset is reached
    Vector3 start;

    bool Startup() override {
        start = getter();
        return true;
    }
    void Apply(double loopTime, int loopIndex) override;
};

/// Fills a PathTween with the offsets of a punch towards `punch`: `vibrato` swings per second,
/// each weaker, swinging back by `elasticity` (0..1) of the way, and longer than the last.
void MakePunch(PathTween& tween, const Vector3& punch, float duration, int vibrato, float elasticity);
/// Fills a PathTween with a random shake of `strength` per axis: `vibrato` shakes per second,
/// each turned away from the last by up to `randomness` degrees, fading out when asked.
void MakeShake(PathTween& tween, const Vector3& strength, float duration, int vibrato, float randomness, bool fadeOut);

}  // namespace engine::detail
