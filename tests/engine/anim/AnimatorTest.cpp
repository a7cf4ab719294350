/*
 * Drives one controller, written as JSON, through its states and checks which state is current,
 * how the child "Body" is posed and what was called on the way. Most tests share a fixture that
 * binds the controller to a hero with that child; they set parameters or call Play, step time in
 * slices of 0.05 s and then look. Entering and leaving a state is written to a journal shared by
 * the whole file, which the fixture clears before each test. The tests at the end cover loading
 * and caching controllers, the name hash and the errors for malformed data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// Shared by every StateJournal, because those objects come from the controller's data and the
// tests hold no pointer to them. Being static it outlives a test, so it has to be cleared before
// use.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Logs the states it enters and leaves, under a label set from the controller's data.
class StateJournal : public StateMachineBehaviour {
public:
    std::string label;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int layer) override {
        Journal().push_back("enter " + label + " " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Journal().push_back("exit " + label); }
};

// Receives animation events by method name.
class Footsteps : public Behaviour {
public:
    std::vector<std::string> steps;
    void Footstep(std::string foot) { steps.push_back(foot); }
};

}  // namespace

// The controller's JSON names this type and its field by these strings. A changed name here would
// leave the behaviour unknown when the controller is bound.
ISLE_REGISTER_TYPE(StateJournal, "Tests.StateJournal") {
    type.Base<StateMachineBehaviour>().Field("label", &StateJournal::label);
}
ISLE_REGISTER_TYPE(Footsteps, "Tests.Footsteps") {
    type.Base<Behaviour>().Method("Footstep", &Footsteps::Footstep);
}

namespace {

// Idle and Sulk have no motion, so in them the base layer drives nothing. Run goes straight back
// to Idle while RUN is false, so a test that plays Run by hand and wants to stay there must set
// RUN first. Wave lasts 1 s and leaves by itself at 0.9 of its length. Upper names no default
// state and starts in Carry, whose scale of 2 never changes.
constexpr const char* kController = R"({
  "name": "Hero",
  "parameters": [
    {"name": "RUN", "type": "Bool"}, {"name": "Wave", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 1}, {"name": "Mood", "type": "Int"}
  ],
  "clips": [
    {"name": "Run", "loop": true, "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 2]]}]},
    {"name": "Wave", "curves": [{"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}],
     "events": [{"time": 0.5, "function": "Footstep", "string": "left"}]},
    {"name": "Carry", "loop": true, "curves": [{"path": "Body", "property": "localScale.y", "keys": [[0, 2], [1, 2]]}]}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "behaviours": [{"type": "Tests.StateJournal", "fields": {"label": "idle"}}],
        "transitions": [
          {"to": "Run", "duration": 0.2, "conditions": [{"mode": "If", "parameter": "RUN"}]},
          {"to": "Sulk", "duration": 0, "conditions": [{"mode": "Less", "parameter": "Mood", "threshold": 0}]}]},
       {"name": "Run", "motion": "Run", "speedParameter": "Speed",
        "behaviours": [{"type": "Tests.StateJournal", "fields": {"label": "run"}}],
        "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"mode": "IfNot", "parameter": "RUN"}]}]},
       {"name": "Wave", "motion": "Wave", "tag": "Greeting",
        "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.9, "duration": 0}]},
       {"name": "Sulk", "transitions": [{"to": "Idle", "duration": 0, "conditions": [{"mode": "Equals", "parameter": "Mood", "threshold": 0}]}]}
     ],
     "anyStateTransitions": [{"to": "Wave", "duration": 0, "canTransitionToSelf": false,
                              "conditions": [{"mode": "If", "parameter": "Wave"}]}]},
    {"name": "Upper", "weight": 0.5, "states": [{"name": "Carry", "motion": "Carry"}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    SceneObject* hero = nullptr;
    Transform* body = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        Journal().clear();
        runtime.StepFrames(1);
        hero = SceneObject::Create("Hero");
        SceneObject* bodyObject = SceneObject::Create("Body");
        // Setting the controller binds its curves, and they look for a child called "Body". The
        // child therefore has to be in place before the controller is given to the animator.
        bodyObject->SetParent(hero);
        body = &bodyObject->transform();
        animator = hero->AddComponent<Animator>();
        auto controller = RuntimeAnimatorController::Parse(kController, "hero.json");
        ASSERT_NE(controller, nullptr);
        animator->runtimeAnimatorController(controller);
    }
    void Run(double seconds) { runtime.StepSeconds(seconds, 0.05); }
    // IsName accepts the plain state name as well as the one with its layer in front.
    [[nodiscard]] bool In(const char* state, int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).IsName(state); }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndBlendsIntoAnotherWhenABoolIsSet) {
    Run(0.1);
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(In("Base Layer.Idle"));
    animator->SetBool("RUN", true);
    // The fade lasts 0.2 s, so after 0.1 both states are active and Idle is still the current one.
    // The next 0.2 s takes it well past its end.
    Run(0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
    Run(0.2);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Run"));
    // In a fade the new state is entered when the blend starts and the old one is left when it
    // ends, so enter comes before exit. An instant change does it the other way round, as the
    // journal check after Play("Run") further down shows.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter idle 0", "enter run 0", "exit idle"}));
    animator->SetBool("RUN", false);
    Run(0.05);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, TriggersFireOnceAndAreConsumed) {
    Run(0.05);
    animator->SetTrigger("Wave");
    EXPECT_TRUE(animator->GetBool("Wave"));
    Run(0.05);
    EXPECT_TRUE(In("Wave"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Greeting"));
    // The transition that fires uses the trigger up. Otherwise it would fire again as soon as the
    // state allowed it.
    EXPECT_FALSE(animator->GetBool("Wave"));
    animator->SetTrigger("Wave");  // any-state to itself is off for this transition
    Run(0.05);
    // A trigger that no transition takes stays set across frames. Left alone, it would start Wave
    // again once that state had been left, so it is reset by hand.
    EXPECT_TRUE(animator->GetBool("Wave"));
    animator->ResetTrigger("Wave");
    EXPECT_FALSE(animator->GetBool("Wave"));
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsNormalisedTimeIsReached) {
    Run(0.05);
    animator->Play("Wave");
    // Wave is 1 s long, so seconds equal normalised time here: 0.85 is short of the exit time 0.9,
    // and the next 0.1 s carries it to 0.95.
    Run(0.85);
    EXPECT_TRUE(In("Wave"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.85f, 1e-3f);
    Run(0.1);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, IntegerAndFloatConditionsCompareWithTheirThreshold) {
    Run(0.05);
    // -1 is less than the threshold 0 and leads to Sulk; setting 0 then meets the Equals condition
    // that leads back. Both transitions have no duration, so one step of 0.05 s is enough for
    // either.
    animator->SetInteger("Mood", -1);
    Run(0.05);
    EXPECT_TRUE(In("Sulk"));
    animator->SetInteger("Mood", 0);
    Run(0.05);
    EXPECT_TRUE(In("Idle"));
    EXPECT_EQ(animator->GetInteger("Mood"), 0);
}

TEST_F(AnimatorTest, AStateLongCheckedWithoutATransitionStillSeesEveryChange) {
    // A state whose transitions all failed is not checked again until a parameter changes or
    // another state plays; each step here follows a stretch of quiet frames.
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // on the animator they are given.
        void (*act)(Animator&);
        const char* state;  // current state afterwards
        // The steps that end in Wave use 0.5, because after a full second its exit time of 0.9
        // would already have led back to Idle.
        double seconds = 1.0;  // the change, then quiet frames
    };
    // The order matters: each step starts in the state and with the parameter values the step
    // before it left. The entry that does nothing, for example, gives Wave the time it needs to
    // run out.
    const Step steps[] = {
        {"the same value set again", [](Animator& a) { a.SetBool("RUN", false); }, "Idle"},
        {"an integer condition starts to hold", [](Animator& a) { a.SetInteger("Mood", -1); }, "Sulk"},
        {"and stops, set by hash", [](Animator& a) { a.SetInteger(Animator::StringToHash("Mood"), 0); }, "Idle"},
        {"a trigger for an any-state transition", [](Animator& a) { a.SetTrigger("Wave"); }, "Wave", 0.5},
        {"a state with an exit time, left on time", [](Animator&) {}, "Idle"},
        {"the trigger again, from where it fired before", [](Animator& a) { a.SetTrigger("Wave"); }, "Wave", 0.5},
        {"back to idle, then a state whose condition already holds",
         [](Animator& a) { a.Play("Idle"); }, "Idle"},
        {"played by hand: its own check runs although no parameter changed",
         [](Animator& a) { a.Play("Run"); }, "Idle"},
        {"set and reset between two frames leaves nothing to do",
         [](Animator& a) { a.SetTrigger("Wave"); a.ResetTrigger("Wave"); }, "Idle"},
        {"a bool, blended into over a fade", [](Animator& a) { a.SetBool("RUN", true); }, "Run"},
        {"the bool cleared", [](Animator& a) { a.SetBool("RUN", false); }, "Idle"},
    };
    // Quiet frames before the first step, so that Idle's transitions have already been checked and
    // have failed.
    Run(0.5);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Journal().clear();
        step.act(*animator);
        Run(step.seconds);
        EXPECT_TRUE(In(step.state)) << "in " << animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
        EXPECT_FALSE(animator->IsInTransition(0));
    }
    // The check after Play("Run") left Run at once, so it was entered and exited.
    Journal().clear();
    // RUN is false again after the last step, so Run's own condition holds at its first check. A
    // single frame therefore contains both changes, and since both are instant each exit comes
    // before the following enter.
    animator->Play("Run");
    Run(0.05);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"exit idle", "enter run 0", "exit run", "enter idle 0"}));
}

TEST_F(AnimatorTest, ParametersKeepTheExactValueSet) {
    animator->SetFloat("Speed", 0.0f);
    // 0.0 == -0.0 is true, so a setter that skipped unchanged values by comparing with == would
    // lose this write. The sign bit is the one way to see the difference.
    animator->SetFloat("Speed", -0.0f);
    const float speed = animator->GetFloat("Speed");
    EXPECT_TRUE(speed == 0.0f && std::signbit(speed)) << "a zero of the other sign is another value";
    animator->SetBool("RUN", true);
    animator->SetBool("RUN", true);
    EXPECT_TRUE(animator->GetBool("RUN"));
}

TEST_F(AnimatorTest, ClipsPoseChildrenAndSpeedScalesTime) {
    Run(0.05);
    animator->SetBool("RUN", true);  // else Run hands straight back to Idle
    animator->Play("Run");
    Run(0.5);
    // Run moves x from 0 to 2 in one second, so half a second gives 1.
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-3f);
    animator->SetFloat("Speed", 2.0f);
    animator->speed = 0.5f;
    // The state's parameter 2 times the animator's own speed 0.5 gives 1, so 0.25 s adds 0.25 to
    // the 0.5 already played. The reported multiplier is 2 because it leaves the animator's speed
    // out.
    Run(0.25);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-3f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 2.0f, 1e-6f);
    // Leaving Run puts the untouched property back where it was bound.
    animator->SetBool("RUN", false);
    Run(0.05);
    EXPECT_NEAR(body->localPosition().x, 0.0f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStatesPoses) {
    Run(0.05);
    // Without RUN the state would hand back to Idle before the fade could start from it.
    animator->SetBool("RUN", true);
    animator->Play("Run", 0, 0.5f);  // x = 1 and running on
    animator->SetFloat("Speed", 0.0f);  // hold it there
    Run(0.05);
    animator->CrossFade("Wave", 1.0f);  // one Run length: 1 s
    Run(0.5);
    EXPECT_TRUE(animator->IsInTransition(0));
    // Wave does not drive x, so that side of the blend counts as the bound value 0: 0.5 * 1 + 0.5
    // * 0. The tolerance leaves room for one step of 0.05 s in the fade's progress.
    EXPECT_NEAR(body->localPosition().x, 0.5f, 0.06f);  // half way from 1 to the default 0
    // Wave has run for half its length and stands at 45 degrees; at half weight 22.5 remain.
    EXPECT_NEAR(body->localEulerAngles().z, 0.5f * 45.0f, 3.0f);
}

TEST_F(AnimatorTest, UpperLayersBlendByTheirWeight) {
    Run(0.1);
    EXPECT_NEAR(body->localScale().y, 1.5f, 1e-4f);  // 1 below, 2 in the layer, weight 0.5
    // At full weight the layer replaces the value below it, so the scale is the clip's own 2.
    animator->SetLayerWeight(1, 1.0f);
    Run(0.05);
    EXPECT_NEAR(body->localScale().y, 2.0f, 1e-4f);
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_TRUE(In("Carry", 1));
}

TEST_F(AnimatorTest, APoseThatHoldsStillLeavesThePartUntouchedAndAPartMovedByHandGoesBack) {
    // Idle plays nothing on the base layer; the upper layer holds a constant scale.
    Run(0.2);
    // The version tells whether the pose was written to. Carry delivers the same scale in every
    // frame, and such a repeat must not count as a change.
    const std::uint32_t still = body->worldPoseVersion();
    Run(0.2);
    EXPECT_EQ(still, body->worldPoseVersion());
    EXPECT_FLOAT_EQ(1.5f, body->localScale().y);
    // Idle has no clip, yet the position returns to zero. The controller's Run clip has bound it,
    // and a bound property that no current state drives is put back to its value at binding.
    body->localPosition({5, 0, 0});
    Run(0.05);
    EXPECT_EQ(Vector3::zero(), body->localPosition());
    animator->SetBool("RUN", true);
    Run(0.3);
    const std::uint32_t running = body->worldPoseVersion();
    Run(0.05);
    // The counterpart of the first check: a version that never moved would pass that one too.
    EXPECT_NE(running, body->worldPoseVersion());
}

TEST_F(AnimatorTest, AnimatedAnglesGiveTheirRotationEveryFrameAndATurnByHandGoesBack) {
    // Wave turns the body about z from 0 to 90 degrees; each frame's rotation is the one its
    // angles give, whether they changed or not, and a rotation set by hand is undone.
    auto expectTurn = [&](float z, const char* what) {
        const Quaternion expected = Quaternion::Euler(0, 0, z);
        const Quaternion actual = body->localRotation();
        // Compares the bits, so even a rounding difference or a zero of the other sign fails. The
        // rotation has to be the very one Quaternion::Euler gives for these angles.
        EXPECT_EQ(0, std::memcmp(&expected, &actual, sizeof(Quaternion))) << what << ": " << actual.ToString("F4");
    };
    Run(0.05);
    expectTurn(0, "idle: the bound angle");
    animator->Play("Wave");
    Run(0.05);
    float last = body->localEulerAngles().z;
    // Eight further frames bring Wave to 0.45, well before its exit at 0.9, so the angle has to
    // grow in every one of them.
    for (int frame = 0; frame < 8; ++frame) {
        Run(0.05);
        EXPECT_GT(body->localEulerAngles().z, last) << "frame " << frame;
        last = body->localEulerAngles().z;
    }
    body->localRotation(Quaternion::Euler(30, 0, 0));
    animator->Play("Idle");
    Run(0.05);
    expectTurn(0, "back to idle after a turn by hand");
    // The animated angles are the same as in the last frame. An animator that skipped its write
    // because its own values had not changed would leave this turn in place.
    body->localRotation(Quaternion::Euler(0, 45, 0));
    Run(0.05);
    expectTurn(0, "the same angles as last frame, after a turn by hand");
}

TEST_F(AnimatorTest, AnimationEventsCallMethodsByName) {
    auto* feet = hero->AddComponent<Footsteps>();
    Run(0.05);
    animator->Play("Wave");
    // 0.45 s is still short of the event at 0.5, and the next 0.1 s passes it once.
    Run(0.45);
    EXPECT_TRUE(feet->steps.empty());
    Run(0.1);
    EXPECT_EQ(feet->steps, (std::vector<std::string>{"left"}));
    DestroyImmediate(feet);
    // The explicit time 0 is needed: Wave is still playing at about 0.55, and Play without a time
    // would let it run on from there, past the event.
    animator->Play("Wave", 0, 0.0f);
    Run(0.6);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "AnimationEvent 'Footstep' on animation 'Wave' has no receiver! Are you missing a component?"));
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
    Run(0.05);
    animator->SetBool("RUN", true);
    animator->Play("Run");
    Run(0.3);
    // Run is already playing, so this call changes nothing and the time goes on from 0.3 to 0.35.
    // With a time given, as below, the state restarts there and reaches 0.05 after one step.
    animator->Play("Run");
    Run(0.05);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35f, 1e-3f);
    animator->Play("Run", 0, 0.0f);
    Run(0.05);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-3f);
    animator->Play("Nowhere");
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[Animator] Play: state 'Nowhere' could not be found"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
    animator->SetBool("Nope", true);
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[Animator] SetBool: parameter 'Nope' does not exist"));
    // The parameter exists but has another type. The value is not converted, so RUN stays false,
    // and the warning names the type it has.
    animator->SetFloat("RUN", 1.0f);
    EXPECT_TRUE(Log::HasCaptured(LogType::Warning, "[Animator] SetFloat: parameter 'RUN' is a Bool"));
    EXPECT_FALSE(animator->GetBool("RUN"));
    // The hash of a name works wherever the name does.
    animator->SetBool(Animator::StringToHash("RUN"), true);
    EXPECT_TRUE(animator->GetBool("RUN"));
    EXPECT_EQ(animator->parameterCount(), 4);
}

TEST_F(AnimatorTest, ReenablingStartsAfresh) {
    animator->SetBool("RUN", true);
    Run(0.5);
    EXPECT_TRUE(In("Run"));
    // Disabling forgets the parameters as well as the state. If RUN survived, the animator would
    // soon be back in Run instead of staying in Idle.
    animator->enabled(false);
    animator->enabled(true);
    EXPECT_FALSE(animator->GetBool("RUN"));
    Run(0.05);
    EXPECT_TRUE(In("Idle"));
}

TEST(RuntimeAnimatorController, LoadsFromResourcesOnceAndSceneDataNamesItByPath) {
    engine::testing::TestRuntime runtime;
    // The data path outlives the runtime's reset: put it back for whatever runs next.
    struct Restore {
        std::string path = Application::dataPath();
        // Done in a destructor so that the path is also put back when an ASSERT ends the test
        // early.
        ~Restore() { Application::dataPath(path); }
    } restore;
    Application::dataPath(runtime.dataFolder());
    std::filesystem::create_directories(runtime.dataFolder() + "/resources/Animators");
    std::ofstream(runtime.dataFolder() + "/resources/Animators/Door.json")
        << R"({"name": "Door", "layers": [{"states": [{"name": "Shut"}]}]})";
    auto first = RuntimeAnimatorController::Load("Animators/Door");
    ASSERT_NE(first, nullptr);
    // The second load returns the same object, so a controller is parsed once and shared between
    // its users.
    EXPECT_EQ(RuntimeAnimatorController::Load("Animators/Door"), first);
    auto* animator = SceneObject::Create("Door")->AddComponent<Animator>();
    // Setting the field from text loads the controller by its resource path and arrives at the
    // same shared object.
    ASSERT_TRUE(TypeRegistry::SetField(*animator, "controller", Variant("Animators/Door")));
    EXPECT_EQ(animator->runtimeAnimatorController(), first);
    EXPECT_EQ(RuntimeAnimatorController::Load("Animators/Missing"), nullptr);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[RuntimeAnimatorController] Load: no controller resource 'Animators/Missing'"));
}

TEST(Animator, StringToHashIsCrc32) {
    // This is the usual check value for CRC-32 over the digits 1 to 9. Its top bit is set, so the
    // cast makes the comparison work on the unsigned bits.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
    EXPECT_EQ(Animator::StringToHash("Idle"), Animator::StringToHash(std::string("Idle")));
}

TEST(RuntimeAnimatorController, MalformedDocumentsAreRejectedWithThePlaceNamed) {
    engine::testing::TestRuntime runtime;
    struct Row {
        const char* json;
        const char* message;
    };
    const Row rows[] = {
        {"{ nope", "[RuntimeAnimatorController] Parse: bad.json: not valid JSON"},
        {R"({"layers": []})", "[RuntimeAnimatorController] Parse: bad.json: a controller needs at least one layer"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B"}]}]}]})",
         "[RuntimeAnimatorController] Parse: bad.json: layers[0]: state 'A' goes to unknown state 'B'"},
        {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]}]})",
         "[RuntimeAnimatorController] Parse: bad.json: layers[0]: states[0]: transitions[0]: conditions[0]: unknown parameter 'X'"},
        {R"({"parameters": [{"name": "F", "type": "Float"}],
             "layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"mode": "If", "parameter": "F"}]}]}]}]})",
         "[RuntimeAnimatorController] Parse: bad.json: layers[0]: states[0]: transitions[0]: conditions[0]: mode 'If' does not suit parameter 'F'"},
        {R"({"layers": [{"states": [{"name": "A", "motion": "Missing"}]}]})",
         "[RuntimeAnimatorController] Parse: bad.json: layers[0]: states[0]: unknown motion 'Missing'"},
        {R"({"clips": [{"name": "C", "curves": [{"property": "localPosition.x", "keys": [[0]]}]}], "layers": [{"states": [{"name": "A"}]}]})",
         "[RuntimeAnimatorController] Parse: bad.json: clips[0]: curves[0]: keys[0]: expected [time, value] or [time, value, in, out]"},
        {R"({"layers": 5})", nullptr},  // wrong kinds anywhere are caught too
    };
    for (const Row& row : rows) {
        // Cleared for each row, or a message left by an earlier row could satisfy the check for
        // this one.
        Log::ClearCaptured();
        EXPECT_EQ(RuntimeAnimatorController::Parse(row.json, "bad.json"), nullptr) << row.json;
        // A row without a message asks just for the null result.
        if (row.message != nullptr) {
            EXPECT_TRUE(Log::HasCaptured(LogType::Error, row.message)) << row.message;
        }
    }
}

TEST(RuntimeAnimatorController, UnknownBehaviourTypesAreReportedWhenBound) {
    engine::testing::TestRuntime runtime;
    auto controller = RuntimeAnimatorController::Parse(
        R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "NoSuchType"}]}]}]})", "odd.json");
    // Parsing does not look behaviour types up, so the document is accepted and the unknown name
    // comes to light when the controller is bound. The state still works afterwards, without that
    // behaviour.
    ASSERT_NE(controller, nullptr);
    auto* animator = SceneObject::Create("Odd")->AddComponent<Animator>();
    animator->runtimeAnimatorController(controller);
    EXPECT_TRUE(Log::HasCaptured(LogType::Error, "[Animator] Bind: state 'A' names unknown behaviour type 'NoSuchType'"));
    runtime.StepFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
