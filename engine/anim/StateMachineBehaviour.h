#pragma once
// Code that runs as an animator enters, stays in and leaves a state. Controllers name behaviour
// types by their registered name; every animator gets its own instances.
//
//     class StepSound : public engine::StateMachineBehaviour {
//         void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
//     };
//     ISLE_REGISTER_TYPE(StepSound, "StepSound") { type.Base<engine::StateMachineBehaviour>(); }

#include "engine/core/Object.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour : public Object {
public:
    ~StateMachineBehaviour() override = default;
    /// The state started playing (at the start of a transition into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    /// Every animator update while the state plays.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    /// The state stopped playing (at the end of a transition out of it, or when replaced).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

}  // namespace engine
