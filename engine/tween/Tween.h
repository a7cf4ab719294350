#pragma once
// Handles to running tweens and sequences. A handle is a small value that reads as inactive
// once its tween is killed (or completes and auto-kills); calls on an inactive handle do
// nothing. Settings chain: `DOMove(t, end, 1).SetEase(Ease::OutBack).OnComplete(done);`.
//
// A tween waits its delay, captures its start value (so a tween that starts later begins where
// the target is then), and advances by the frame time each frame in the Tweens phase. Tweens
// inside a sequence are driven by it; their own handles then only answer questions.

#include <cstdint>
#include <functional>

#include "engine/core/Variant.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;

/// How a looping tween replays.
enum class LoopType {
    Restart = 0,      ///< From the start again.
    Yoyo = 1,         ///< Back and forth.
    Incremental = 2,  ///< Each loop continues from where the last one ended.
};

namespace detail {
struct TweenCore;
/// Slot index and generation of a tween; index 0 is no tween.
struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};
TweenCore* ResolveTween(TweenHandle handle);
TweenCore* ResolveRootTween(TweenHandle handle);
}  // namespace detail

/// The settings every tween and sequence offers; each returns the handle for chaining.
template <typename Self>
class TweenSettings {
public:
    /// The easing curve; `overshoot` is the Back overshoot or Elastic amplitude, `period` the
    /// Elastic period. Sequences ease their whole timeline.
    Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f);
    /// Seconds to wait before starting (the start value is taken after it). [Limit: >= 0]
    Self& SetDelay(float seconds);
    /// Plays `loops` times (-1: forever). [Usual: 1]
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// With true, runs on unscaled time (ignores Time::timeScale).
    Self& SetUpdate(bool unscaledTime);
    /// With true, the end value is an offset from the start value.
    Self& SetRelative(bool relative = true);
    /// With false, a completed tween stays alive (and can restart) until killed. [Usual: true]
    Self& SetAutoKill(bool autoKill);
    /// The object the tween belongs to: Tweens::Kill(target) finds it, and it dies with it.
    Self& SetTarget(const Object* target);
    /// A free identifier for the caller's bookkeeping.
    Self& SetId(const Variant& id);
    Self& OnStart(std::function<void()> callback);
    Self& OnUpdate(std::function<void()> callback);
    /// After each completed loop.
    Self& OnStepComplete(std::function<void()> callback);
    Self& OnComplete(std::function<void()> callback);
    /// When the tween dies for any reason (completion, Kill, a destroyed target).
    Self& OnKill(std::function<void()> callback);

    /// Kills the tween; with `complete` it first jumps to its end (calling OnComplete).
    void Kill(bool complete = false);
    /// Jumps to the end of the last loop (the current one when looping forever).
    void Complete();
    void Pause();
    void Play();
    /// Back to the start (with its delay again unless `includeDelay` is false) and playing.
    void Restart(bool includeDelay = true);

    /// True until the tween is killed.
    [[nodiscard]] bool IsActive() const;
    /// Active, not paused and not complete.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsComplete() const;
    /// Seconds of one loop, or of all loops (infinite when looping forever).
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    /// Seconds played (after the delay), over all loops or within the current one.
    [[nodiscard]] float Elapsed(bool includeLoops = true) const;
    [[nodiscard]] Variant id() const;
    explicit operator bool() const { return IsActive(); }

    [[nodiscard]] detail::TweenHandle handle() const { return _handle; }

protected:
    TweenSettings() = default;
    explicit TweenSettings(detail::TweenHandle handle) : _handle(handle) {}
    Self& self() { return static_cast<Self&>(*this); }
    detail::TweenHandle _handle;
};

/// A handle to one tween (or any tween, sequences included).
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenHandle handle) : TweenSettings(handle) {}
};

/// A timeline of tweens, intervals and callbacks, played as one tween. Tweens added to it
/// must not have started; they leave the frame's own update and play inside the sequence.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenHandle handle) : TweenSettings(handle) {}
    operator Tween() const { return Tween(_handle); }  // NOLINT: a sequence is a tween

    /// Adds `tween` at the end.
    Sequence& Append(const Tween& tween);
    /// Adds `tween` at the start of the last appended (or joined) item.
    Sequence& Join(const Tween& tween);
    /// Adds `tween` at `atSeconds` from the start.
    Sequence& Insert(float atSeconds, const Tween& tween);
    /// Adds an empty stretch of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds an empty stretch at the start, moving everything later.
    Sequence& PrependInterval(float seconds);
    /// Calls `callback` when the timeline reaches its end so far.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Calls `callback` when the timeline reaches `atSeconds`.
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
};

}  // namespace engine
