/*
 * Runs the animator-backed animation part against a small two-state controller and checks when a
 * show or an exit counts as over. The fixture puts an animator and the part on one object;
 * beginning a phase sets or clears SHOW, the controller moves between its states, and the
 * behaviour on a state tells the part when that state is left. The first test steps the runtime so
 * that this chain runs by itself, while the others set phases or call the events directly without
 * stepping a frame.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RuntimeAnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"
#include "presentation/ScreenAnimator.h"
#include "presentation/ScreenAnimatorStateBehaviour.h"
#include "presentation/ScreenFlow.h"

using engine::Log;
using engine::LogType;
using engine::SceneObject;
using Part = TavikEngine::ScreenAnimator;
using State = TavikEngine::ScreenAnimator::EAnimState;

namespace {

// Hidden -> Shown while SHOW is set, back when it is cleared; each transition takes 0.25 s.
// Leaving "Hidden" is the end of an in-animation, leaving "Shown" the end of an out-animation.
constexpr const char* kController = R"({
  "parameters": [{"name": "SHOW", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Hidden", "states": [
    {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [{"mode": "If", "parameter": "SHOW"}]}],
     "behaviours": [{"type": "TavikEngine.ScreenAnimatorStateBehaviour", "fields": {"_animationType": 1}}]},
    {"name": "Shown", "transitions": [{"to": "Hidden", "conditions": [{"mode": "IfNot", "parameter": "SHOW"}]}],
     "behaviours": [{"type": "TavikEngine.ScreenAnimatorStateBehaviour", "fields": {"_animationType": 2}}]}]}]})";

class ScreenAnimator : public engine::testing::RuntimeTest {
protected:
    SceneObject* object = SceneObject::Create("Panel");
    engine::Animator* animator = nullptr;
    Part* part = nullptr;

    void SetUp() override {
        animator = object->AddComponent<engine::Animator>();
        auto controller = engine::RuntimeAnimatorController::Parse(kController, "screen.json");
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to use
        // a null part.
        ASSERT_NE(nullptr, controller);
        animator->runtimeAnimatorController(controller);
        part = object->AddComponent<Part>();
        part->_isAutoTweenIn = true;
        part->_isAutoTweenOut = true;
    }
};

}  // namespace

// The screen looks before the animators run, so in the show's first frame the state machine
// has not begun its transition yet and the show completes; the part itself ends when the
// state marked as the in-animation is left.
TEST_F(ScreenAnimator, AShowCompletesWhenTheScreenSeesNoTransitionAndThePartEndsWithItsState) {
    auto* screen = object->AddComponent<screentest::RecordingScreen>();
    bool shown = false;
    screen->ShowScreen(std::make_shared<TavikEngine::ScreenFlow>(), false, [&] { shown = true; });
    EXPECT_TRUE(animator->GetBool("SHOW"));
    runtime.StepFrames(1);
    EXPECT_TRUE(shown);
    // The transition lasts 0.25 s: after 0.1 s it is still running, and after the further 0.4 s it
    // is over and "Hidden" has been left.
    runtime.StepSeconds(0.1);
    EXPECT_EQ(State::SHOW, part->_pAnimState());
    EXPECT_TRUE(part->_pIsTweeningIn());
    runtime.StepSeconds(0.4);
    EXPECT_EQ(State::NULL_, part->_pAnimState()) << "leaving the state marked as the in-animation ended it";
}

TEST_F(ScreenAnimator, NotBeingInATransitionCountsAsFinished) {
    // The phase is set by hand, which starts no transition, so the SHOW phase alone does not make
    // the part report that it is tweening.
    part->_pAnimState(State::SHOW);
    EXPECT_FALSE(part->_pIsTweeningIn());
}

TEST_F(ScreenAnimator, AnimationEventsEndOnlyTheirOwnPhase) {
    part->BeginAutoTweenOut();
    // The part is in its exit phase, so the end of an in-animation is ignored; the matching event
    // two lines down is what returns it to NULL_.
    part->ANIM_EVENT_EndTweenIn();
    EXPECT_EQ(State::EXIT, part->_pAnimState());
    part->ANIM_EVENT_EndTweenOut();
    EXPECT_EQ(State::NULL_, part->_pAnimState());
    EXPECT_FALSE(animator->GetBool("SHOW"));

    part->BeginAutoTweenIn();
    part->ForceEndTween();
    EXPECT_EQ(State::NULL_, part->_pAnimState());
    EXPECT_TRUE(animator->GetBool("SHOW")) << "a forced end leaves the parameters alone";
}

TEST_F(ScreenAnimator, AStateMarkedAsTheOutAnimationLeftWhileShowingChangesNothing) {
    TavikEngine::ScreenAnimatorStateBehaviour outMarker;
    outMarker._animationType = TavikEngine::ScreenAnimatorStateBehaviour::EAnimationType::TWEEN_OUT;
    part->_pAnimState(State::SHOW);
    // The behaviour finds the part through the animator it is handed, so it can be called here
    // without being attached to a controller.
    outMarker.OnStateExit(*animator, engine::AnimatorStateInfo{}, 0);
    EXPECT_EQ(State::SHOW, part->_pAnimState());

    // With no part beside the animator the behaviour logs an error and returns.
    auto* bare = SceneObject::Create("Bare")->AddComponent<engine::Animator>();
    outMarker.OnStateExit(*bare, engine::AnimatorStateInfo{}, 0);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[ScreenAnimatorStateBehaviour] Expected ScreenAnimator component"));
}
