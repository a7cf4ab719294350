#pragma once
// A screen's show and exit animations as an animator state machine driven by its bool
// parameter "SHOW". An animation ends at the first of: the state machine finishing its
// transition, an animation event (ANIM_EVENT_EndTweenIn / ANIM_EVENT_EndTweenOut), leaving a
// state marked by ScreenAnimatorStateBehaviour, or a forced end by the screen.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "presentation/IScreenTweener.h"

namespace TavikEngine {

class ScreenAnimator : public engine::Behaviour, public IScreenTweener {
public:
    static constexpr const char* LOG_TAG = "[ScreenAnimator] ";
    static constexpr const char* SHOW_PARAMETER = "SHOW";
    enum class EAnimState { NULL_ = 0, SHOW = 1, EXIT = 2 };

    // ---- Editor settings ----
    bool _isAutoTweenIn = false;
    bool _isAutoTweenOut = false;
    /// The out-animation holds back the next screen.
    bool _isAutoTweenOutBlocking = false;

    [[nodiscard]] EAnimState _pAnimState() const { return _animState; }
    /// Used by the state behaviour when a marked state is left.
    void _pAnimState(EAnimState state) { _animState = state; }

    [[nodiscard]] bool _pIsAutoTweenIn() const override { return _isAutoTweenIn; }
    [[nodiscard]] bool _pIsAutoTweenOut() const override { return _isAutoTweenOut; }
    [[nodiscard]] bool _pIsAutoTweenOutBlocking() const override { return _isAutoTweenOutBlocking; }
    [[nodiscard]] bool _pIsTweeningIn() const override;
    [[nodiscard]] bool _pIsTweeningOut() const override;
    void BeginAutoTweenIn() override;
    void BeginAutoTweenOut() override;
    /// Back to NULL_; the animator's parameters are left alone.
    void ForceEndTween() override;

    /// Animation event: the in-animation has ended (only while showing).
    void ANIM_EVENT_EndTweenIn();
    /// Animation event: the out-animation has ended (only while exiting).
    void ANIM_EVENT_EndTweenOut();

protected:
    void Awake() override;

private:
    [[nodiscard]] bool IsInTransition() const;
    engine::Animator* TakeAnimator();

    engine::Ref<engine::Animator> _animator;
    EAnimState _animState = EAnimState::NULL_;
};

}  // namespace TavikEngine
