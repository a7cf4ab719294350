/*
 * When the animator leaves a marked state, finds the ScreenAnimator on the same object and sets
 * its animation state back to NULL_, provided the mark matches the direction now running.
 */
#include "presentation/ScreenAnimatorStateBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "presentation/ScreenAnimator.h"

namespace TavikEngine {

ISLE_REGISTER_TYPE(ScreenAnimatorStateBehaviour, "TavikEngine.ScreenAnimatorStateBehaviour") {
    type.Base<engine::StateMachineBehaviour>().Field("_animationType", &ScreenAnimatorStateBehaviour::_animationType);
}

void ScreenAnimatorStateBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) {
    engine::StateMachineBehaviour::OnStateExit(animator, state, layerIndex);
    auto* screenAnimator = animator.sceneObject().GetComponent<ScreenAnimator>();
    if (screenAnimator == nullptr) {
        engine::Log::Error(std::string(LOG_TAG) + "Expected ScreenAnimator component");
        return;
    }
    const auto current = screenAnimator->_pAnimState();
    // The directions must agree: if an exit begins during the in-animation, leaving the TWEEN_IN
    // state finds EXIT and leaves it alone, so the out-animation goes on.
    if ((_animationType == EAnimationType::TWEEN_IN && current == ScreenAnimator::EAnimState::SHOW) ||
        (_animationType == EAnimationType::TWEEN_OUT && current == ScreenAnimator::EAnimState::EXIT)) {
        screenAnimator->_pAnimState(ScreenAnimator::EAnimState::NULL_);
    }
}

}  // namespace TavikEngine
