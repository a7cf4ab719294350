/*
 * Creates tweens and controls them in bulk by target. Creation fills a core and hands it to the
 * table, through AddTween or directly for a sequence; the caller gets a handle, not the core. Bulk
 * kills and completions first copy the matching handles and then act on them one by one, because a
 * callback run along the way may create or kill tweens. Tweens nested in a sequence are passed
 * over, since ForEachRoot visits roots only.
 */
#include "engine/tween/Tweens.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/base/Statics.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPlugins.h"

namespace engine {

namespace {
Ease& DefaultEase() {
    static Ease ease = Ease::OutQuad;
    return ease;
}
const bool s_registered = Statics::Register([] { DefaultEase() = Ease::OutQuad; });

template <typename T, typename Getter, typename Setter>
Tween MakeValue(Getter getter, Setter setter, const T& end, float duration) {
    auto core = std::make_unique<detail::ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = [setter = std::move(setter)](const T& value) { setter(value); };
    core->endInput = end;
    // No target is set here, so TweensOf does not find the tween as created.
    return detail::AddTween(std::move(core), duration, nullptr);
}

// The root tweens of `target`, collected first: completing one may start or kill others.
std::vector<detail::TweenHandle> TweensOf(const Object* target) {
    std::vector<detail::TweenHandle> found;
    // Null matches nothing, not even tweens without a target.
    if (target == nullptr) return found;
    const ObjectHandle handle = target->handle();
    detail::TweenTable::Get().ForEachRoot([&](detail::TweenCore& core) {
        // The generation must match too, so a tween of a destroyed object is not taken for one of
        // a later object at the same index.
        if (core.hasTarget && core.target.index == handle.index && core.target.generation == handle.generation) {
            found.push_back(core.handle);
        }
    });
    return found;
}

std::vector<detail::TweenHandle> AllTweens() {
    std::vector<detail::TweenHandle> found;
    detail::TweenTable::Get().ForEachRoot([&](detail::TweenCore& core) { found.push_back(core.handle); });
    return found;
}

int KillEach(const std::vector<detail::TweenHandle>& handles, bool complete) {
    detail::TweenTable::Scope scope;
    int count = 0;
    for (const detail::TweenHandle& handle : handles) {
        Tween tween(handle);
        // A callback from an earlier kill may have ended this one already; it is then not counted.
        if (!tween.IsActive()) continue;
        tween.Kill(complete);
        ++count;
    }
    return count;
}
}  // namespace

Tween detail::AddTween(std::unique_ptr<TweenCore> core, float duration, const Object* target) {
    // Zero, negative and NaN durations all become 0, for which Eased uses t = 1.
    core->duration = duration > 0.0f ? duration : 0.0f;
    if (target != nullptr) {
        core->hasTarget = true;
        core->target = target->handle();
    }
    // The default is copied into the core now, so changing it later leaves existing tweens alone.
    return Tween(TweenTable::Get().Add(std::move(core), DefaultEase()));
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    return MakeValue<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), end, duration);
}

Sequence Tweens::CreateSequence() {
    auto core = std::make_unique<detail::SequenceCore>();
    core->ease = Ease::Linear;  // a timeline plays evenly unless eased on purpose
    return Sequence(detail::TweenTable::Get().Add(std::move(core), Ease::Linear));
}

int Tweens::Kill(const Object* target, bool complete) { return KillEach(TweensOf(target), complete); }
int Tweens::KillAll(bool complete) { return KillEach(AllTweens(), complete); }

int Tweens::Complete(const Object* target) {
    detail::TweenTable::Scope scope;
    int count = 0;
    for (const detail::TweenHandle& handle : TweensOf(target)) {
        Tween tween(handle);
        // A tween kept after completing is skipped, so it is neither completed nor counted twice.
        if (!tween.IsActive() || tween.IsComplete()) continue;
        tween.Complete();
        ++count;
    }
    return count;
}

bool Tweens::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    for (const detail::TweenHandle& handle : TweensOf(target)) {
        const Tween tween(handle);
        // Without the flag, a paused or finished tween that has not been killed counts too.
        if (!alsoCheckIfPlaying || tween.IsPlaying()) return true;
    }
    return false;
}

int Tweens::TotalPlayingTweens() {
    int count = 0;
    detail::TweenTable::Get().ForEachRoot([&](detail::TweenCore& core) {
        // playing stays true when a tween completes, so both flags are needed.
        if (core.playing && !core.complete) ++count;
    });
    return count;
}

Ease Tweens::defaultEase() { return DefaultEase(); }
// Storing Unset would make Add replace an unset ease with Unset again.
void Tweens::defaultEase(Ease ease) { DefaultEase() = ease == Ease::Unset ? Ease::OutQuad : ease; }

}  // namespace engine
