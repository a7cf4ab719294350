/*
 * Drives a screen's in and out animations through one animator bool, holding the current direction
 * in _animState, which the tweening queries combine with the animator's transition flag and which
 * animation events can clear early.
 */
#include "presentation/ScreenAnimator.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenAnimator, "TavikEngine.ScreenAnimator") {
    type.Base<engine::Behaviour>()
        .Field("_isAutoTweenIn", &ScreenAnimator::_isAutoTweenIn)
        .Field("_isAutoTweenOut", &ScreenAnimator::_isAutoTweenOut)
        .Field("_isAutoTweenOutBlocking", &ScreenAnimator::_isAutoTweenOutBlocking)
        .Method("ANIM_EVENT_EndTweenIn", &ScreenAnimator::ANIM_EVENT_EndTweenIn)
        .Method("ANIM_EVENT_EndTweenOut", &ScreenAnimator::ANIM_EVENT_EndTweenOut)
        .Interface("TavikEngine.IScreenTweener");
}

void ScreenAnimator::Awake() { _animator = sceneObject().GetComponent<engine::Animator>(); }

// A screen shown for the first time starts its parts before their own objects woke.
engine::Animator* ScreenAnimator::TakeAnimator() {
    if (!_animator) _animator = sceneObject().GetComponent<engine::Animator>();
    return _animator.get();
}

// Only layer 0 counts; transitions on other layers don't keep the screen waiting. Without an
// animator the answer is false, so the tween counts as over.
bool ScreenAnimator::IsInTransition() const { return _animator && _animator->IsInTransition(0); }

bool ScreenAnimator::_pIsTweeningIn() const { return _animState == EAnimState::SHOW && IsInTransition(); }

bool ScreenAnimator::_pIsTweeningOut() const { return _animState == EAnimState::EXIT && IsInTransition(); }

void ScreenAnimator::BeginAutoTweenIn() {
    _animState = EAnimState::SHOW;
    if (engine::Animator* animator = TakeAnimator()) animator->SetBool(SHOW_PARAMETER, true);
}

void ScreenAnimator::BeginAutoTweenOut() {
    _animState = EAnimState::EXIT;
    // Both directions share the one bool, so an exit in mid-show just flips it back.
    if (engine::Animator* animator = TakeAnimator()) animator->SetBool(SHOW_PARAMETER, false);
}

void ScreenAnimator::ForceEndTween() { _animState = EAnimState::NULL_; }

void ScreenAnimator::ANIM_EVENT_EndTweenIn() {
    // An in-animation event can still fire after the exit has begun; the check keeps it from
    // clearing EXIT and ending the out-animation early.
    if (_animState == EAnimState::SHOW) _animState = EAnimState::NULL_;
}

void ScreenAnimator::ANIM_EVENT_EndTweenOut() {
    if (_animState == EAnimState::EXIT) _animState = EAnimState::NULL_;
}

}  // namespace TavikEngine
