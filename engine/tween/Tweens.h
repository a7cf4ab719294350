#pragma once
// Creating tweens of any value, and controlling tweens by their target.
//
// Tweens advance in the Tweens phase of every frame by Time::deltaTime (unscaled time when set
// so). A tween whose target is destroyed is killed before it would touch it again.

#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class Tweens {
public:
    /// Tweens a value from what `getter` returns when the tween starts to `end` over
    /// `duration` seconds, passing each step to `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
    /// An empty sequence, ready for Append and the rest.
    static Sequence CreateSequence();

    /// Kills every tween whose target is `target`; with `complete` each jumps to its end first.
    /// Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Completes every tween of `target`; returns how many.
    static int Complete(const Object* target);
    /// True when a live tween targets `target` (and, when asked, is playing).
    [[nodiscard]] static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
    /// Live tweens that are playing (not paused, complete or nested).
    [[nodiscard]] static int TotalPlayingTweens();

    /// The ease of tweens that don't set one (sequences and jumps use Linear). [Usual: OutQuad]
    [[nodiscard]] static Ease defaultEase();
    static void defaultEase(Ease ease);
};

namespace detail {
/// Registers a new tween core with the default ease; for the shortcut files.
Tween AddTween(std::unique_ptr<TweenCore> core, float duration, const Object* target);
}  // namespace detail

}  // namespace engine
