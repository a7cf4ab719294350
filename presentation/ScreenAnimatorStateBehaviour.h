#pragma once
// Marks a state of a screen's animator as its in or out animation: leaving the state ends
// that animation of the ScreenAnimator on the animator's object.

#include "engine/anim/StateMachineBehaviour.h"

namespace TavikEngine {

class ScreenAnimatorStateBehaviour : public engine::StateMachineBehaviour {
public:
    static constexpr const char* LOG_TAG = "[ScreenAnimatorStateBehaviour] ";
    enum class EAnimationType { NULL_ = 0, TWEEN_IN = 1, TWEEN_OUT = 2 };

    /// Which animation the state is. Set in the animation data.
    EAnimationType _animationType = EAnimationType::NULL_;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

}  // namespace TavikEngine
