#pragma once
// Engine-internal: the tween objects behind the handles, and the table that owns them.
// Game code uses Tween, Sequence, Tweens and the transform shortcuts.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Variant.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

struct SequenceCore;

struct TweenCore {
    virtual ~TweenCore() = default;

    // Settings.
    double duration = 0.0;  ///< one loop, seconds
    double delay = 0.0;
    int loops = 1;           ///< -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = kDefaultOvershoot;
    float period = 0.0f;
    bool unscaled = false;
    bool relative = false;
    bool autoKill = true;
    bool hasTarget = false;
    ObjectHandle target;
    Variant id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    TweenHandle handle;
    SequenceCore* parent = nullptr;  ///< set while nested in a sequence
    double delayElapsed = 0.0;
    double position = 0.0;  ///< seconds played over all loops
    int completedLoops = 0;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool killed = false;

    /// Seconds of all loops; infinite when looping forever.
    [[nodiscard]] double FullDuration() const;
    /// Delay plus all loops, as a sequence places it (forever counts as once).
    [[nodiscard]] double Span() const;
    [[nodiscard]] bool TargetAlive() const;
    /// `loopTime` (0..duration) shaped by the ease.
    [[nodiscard]] float Eased(double loopTime) const;

    /// Captures start values; false when the target is gone.
    virtual bool Startup() { return true; }
    /// Shows the tween at `loopTime` (0..duration, already reversed for yoyo) of loop `loopIndex`.
    virtual void Apply(double loopTime, int loopIndex) = 0;
    /// A sequence goes back to its start when a loop restarts.
    virtual void OnLoopRestart() {}

    /// Moves to `seconds` played (clamped to the full duration), firing the callbacks.
    /// Returns false when the tween died meanwhile (killed by a callback or a lost target).
    bool GotoPosition(double seconds);
    /// As a sequence child: `seconds` from the child's insertion point, delay included.
    bool GotoInSequence(double seconds);
};

/// The table of live tweens and the per-frame update.
class TweenTable {
public:
    static TweenTable& Get();

    /// Takes ownership of `core`, resolves its default ease and returns its handle. The first
    /// tween of a run registers the Tweens frame hook.
    TweenHandle Add(std::unique_ptr<TweenCore> core, Ease defaultEase);
    [[nodiscard]] TweenCore* Resolve(TweenHandle handle) const;
    /// Kills (OnKill runs; nested tweens die with their sequence). The memory goes at the end
    /// of the update, so callers inside callbacks stay safe.
    void Kill(TweenCore& core);
    /// Moves a root tween into a sequence.
    void Nest(TweenCore& core, SequenceCore& parent);
    /// Advances every playing root tween.
    void Update(float deltaTime, float unscaledDeltaTime);
    /// Completes a tween (and kills it when it auto-kills).
    void Complete(TweenCore& core);

    template <typename Fn>
    void ForEachRoot(Fn&& fn) {
        const std::size_t count = _roots.size();
        for (std::size_t i = 0; i < count && i < _roots.size(); ++i) {
            TweenCore* core = _roots[i];
            if (!core->killed && core->parent == nullptr) fn(*core);
        }
    }

    void Clear();

    /// Holds memory of killed tweens until the outermost scope ends, so a tween killed by its
    /// own callback is still valid while that callback returns.
    class Scope {
    public:
        Scope() { ++Get()._updating; }
        ~Scope() {
            if (--Get()._updating == 0) Get().Compact();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

private:
    struct Slot {
        std::unique_ptr<TweenCore> core;
        std::uint32_t generation = 1;
    };
    void Advance(TweenCore& core, double step);
    void Compact();

    std::vector<Slot> _slots{1};  // slot 0 is "no tween"
    std::vector<std::uint32_t> _free;
    std::vector<TweenCore*> _roots;
    std::vector<std::unique_ptr<TweenCore>> _graveyard;
    int _updating = 0;
    bool _hooked = false;
};

/// A sequence's timeline.
struct SequenceCore final : TweenCore {
    struct Item {
        double start = 0.0;
        TweenCore* tween = nullptr;  ///< owned by the table; null for callbacks
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    double lastStart = 0.0;  ///< where Join adds
    int lastLoop = -1;

    void Add(double start, TweenCore* tween, std::function<void()> callback);
    void Apply(double loopTime, int loopIndex) override;
    void OnLoopRestart() override;
};

}  // namespace engine::detail
