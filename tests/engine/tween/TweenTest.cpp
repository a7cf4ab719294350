/*
 * Checks tweens against values worked out by hand, from the bare ease curves up to sequences,
 * killing and fades. A tween is started on a target, frames of known length are stepped, and the
 * target is compared with where the ease should have put it. Values part way are compared with a
 * tolerance, while most end values must match exactly, since a finished tween is expected to land
 * on its end. Many tests also keep the returned handle to see whether the tween is still active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/tween/Ease.h"
#include "engine/tween/FadeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/testing/TestRuntime.h"

using namespace engine;

namespace {

// Gives each test a fresh runtime and a Transform at the origin to move. The runtime is a member,
// so it exists before SetUp creates the object and outlives the test body.
class TweenTest : public ::testing::Test {
protected:
    engine::testing::TestRuntime runtime;
    Transform* t = nullptr;

    void SetUp() override {
        runtime.StepFrames(1);  // the first frame only starts the clocks
        t = &SceneObject::Create("Mover")->transform();
    }
    /// Frames of a tenth of a second each.
    void Advance(int tenths) { runtime.StepFrames(tenths, 0.1); }
};

// [SECTION] Eases ----------------------------------------------------------------------------

TEST(Ease, CurvesMatchTheirEquations) {
    // One sample of a curve: its input and the value its equation gives there. For InCirc, 1 -
    // sqrt(1 - 0.36) is 0.2; for OutBounce, 0.5 falls in the second arc and gives 0.765625, so
    // InBounce at the same point gives 1 - 0.765625 = 0.234375.
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    const float s = kDefaultOvershoot;
    const Row rows[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(Mathf::PI / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(Mathf::PI / 4.0f)},
        {Ease::InOutSine, 0.25f, (1.0f - std::cos(Mathf::PI * 0.25f)) / 2.0f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.6f, 1.0f - 0.8f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1.0f) * 0.5f - s)},       // dips below 0
        {Ease::OutBack, 0.5f, 0.25f * ((s + 1.0f) * -0.5f + s) + 1.0f},  // overshoots 1
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::InBounce, 0.5f, 1.0f - (7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f)},
        {Ease::OutElastic, 0.5f, s * std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.3f / (2.0f * Mathf::PI) * std::asin(1.0f / s)) * 2.0f * Mathf::PI / 0.3f) + 1.0f},
    };
    for (const Row& row : rows) {
        // Prints the ease's number and the input on failure, since the loop would otherwise hide
        // which row failed.
        EXPECT_NEAR(EaseEvaluate(row.ease, row.t), row.expected, 1e-5f) << static_cast<int>(row.ease) << " at " << row.t;
    }
    // Every curve starts at 0 and ends at 1.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop steps through the enum by number, so it covers exactly the eases numbered from
        // Linear to InOutBounce; one placed outside that range would go untested.
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
}

// [SECTION] Timing ---------------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsEndOnTimeAlongTheEase) {
    // Two tweens run on one Transform at once and don't disturb each other, because they drive
    // different properties.
    DOMove(*t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    DOScale(*t, 3.0f, 1.0f);  // default ease: OutQuad
    Advance(5);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    // OutQuad gives 0.75 at half time, so the scale has covered 0.75 of the way from 1 to 3 and
    // stands at 2.5, while the linear move is at half.
    EXPECT_NEAR(t->localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    Advance(5);
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
    Tween tween = DOMoveX(*t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(3);
    EXPECT_EQ(t->position().x, 0.0f);
    t->position({4, 1, 2});  // moved during the delay: the tween starts from here
    // These two frames complete the 0.5 s delay, and the five after them play half the tween: from
    // 4 towards 10 that is 4 + 6 * 0.5 = 7. Had the start been taken at creation, x would be 5.
    Advance(2);
    Advance(5);
    EXPECT_NEAR(t->position().x, 7.0f, 1e-4f);
    // DOMoveX leaves the other axes alone, so the y set during the delay survives.
    EXPECT_EQ(t->position().y, 1.0f);
    EXPECT_TRUE(tween.IsPlaying());
    Advance(5);
    EXPECT_EQ(t->position().x, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CallbacksRunOnceEachInOrder) {
    std::vector<std::string> calls;
    int updates = 0;
    DOLocalMoveY(*t, 1.0f, 0.5f)
        .OnStart([&] { calls.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    // Ten frames cover twice the tween's 0.5 s. The spare frames show that updates stop at five
    // and that no callback runs again after the kill.
    Advance(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(updates, 5);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    int steps = 0;
    // Yoyo plays the second loop backwards: after 1.5 s x is back at 1, and after 2 s at 0.
    // OnStepComplete runs at the end of each loop, the last included.
    Tween yoyo = DOLocalMoveX(*t, 2.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Advance(15);
    EXPECT_NEAR(t->localPosition().x, 1.0f, 1e-4f);  // half way back
    Advance(5);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(yoyo.IsActive());

    Transform& other = SceneObject::Create("Stepper")->transform();
    // Each loop starts where the one before ended, so three loops of 1 add up to 3 instead of
    // returning to 0.
    DOLocalMoveX(other, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Advance(30);
    EXPECT_NEAR(other.localPosition().x, 3.0f, 1e-4f);

    Transform& spinner = SceneObject::Create("Forever")->transform();
    // A loop count of -1 never runs out, so the tween is still playing after 3 s, six times its
    // loop length, and reports an infinite duration.
    Tween forever = DOLocalMoveZ(spinner, 1.0f, 0.5f).SetLoops(-1);
    Advance(30);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_TRUE(std::isinf(forever.Duration()));
}

TEST_F(TweenTest, RelativeUnscaledPauseAndRestart) {
    t->position({1, 1, 1});
    // SetRelative adds the vector to the start, so the end is (3, 1, 1) and not (2, 0, 0).
    // SetUpdate(true) puts the tween on unscaled time, which the zero time scale below doesn't
    // stop.
    Tween move = DOMove(*t, {2, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale(0.0f);
    Advance(5);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);  // unscaled time still runs
    move.Pause();
    Advance(5);
    EXPECT_NEAR(t->position().x, 2.0f, 1e-4f);
    EXPECT_FALSE(move.IsPlaying());
    // Restart puts the target back to its start at once, before any frame runs, and also ends the
    // pause: the next ten frames play the whole move.
    move.Restart();
    EXPECT_NEAR(t->position().x, 1.0f, 1e-4f);
    Advance(10);
    EXPECT_EQ(t->position(), Vector3(3, 1, 1));
    // The time scale is set on Time and not on the tween, so it has to be put back by hand.
    Time::timeScale(1.0f);
}

TEST_F(TweenTest, ValuesOfAnyKindTweenThroughGetterAndSetter) {
    // The getters and setters capture these locals by reference, so both must outlive the tweens
    // that write to them.
    float alpha = 1.0f;
    Color colour = Color::white();
    Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 0.2f).SetEase(Ease::Linear);
    Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::clear(), 0.4f).SetEase(Ease::Linear);
    Advance(1);
    // After 0.1 s the first tween is half done and the second, twice as long, a quarter: alpha is
    // 0.5 and the colour's alpha 0.75.
    EXPECT_NEAR(alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    Advance(3);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(colour, Color::clear());
}

TEST_F(TweenTest, RotationsTurnTheShortWayOrThroughTheAngles) {
    DORotate(*t, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Advance(5);
    // Compares the angle between the two rotations rather than their components, with a tolerance
    // of 0.05 degrees.
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
    Advance(5);
    EXPECT_NEAR(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.05f);

    Transform& spinner = SceneObject::Create("Spinner")->transform();
    // As an orientation, 360 degrees equals the start, so the short way would not turn at all.
    // FastBeyond360 goes through the angles instead and is at 180 half way.
    DOLocalRotate(spinner, {0, 360, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Advance(5);
    EXPECT_NEAR(Quaternion::Angle(spinner.localRotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.05f);
}

// [SECTION] Jumps, punches and shakes --------------------------------------------------------

TEST_F(TweenTest, JumpHopsInArcsAndLandsOnTheEnd) {
    // Two hops share one second, so each lasts 0.5 s and a step of 0.125 s is a quarter of a hop.
    // The x axis runs evenly over the whole jump: 8 * 0.125 = 1 after the first step.
    DOJump(*t, {8, 0, 0}, 2.0f, 2, 1.0f);  // Linear unless eased
    std::vector<Vector3> path;
    for (int i = 0; i < 4; ++i) {
        runtime.StepFrames(1, 0.125);
        path.push_back(t->position());
    }
    // At a quarter of each hop the arc is 4 s (1 - s) = 0.75 of the power; at half, all of it.
    EXPECT_NEAR(path[0].x, 1.0f, 1e-3f);
    EXPECT_NEAR(path[0].y, 2.0f * 0.75f, 1e-3f);
    EXPECT_NEAR(path[1].y, 2.0f, 1e-3f);
    EXPECT_NEAR(path[3].y, 0.0f, 1e-3f);  // between the hops
    // Four more steps play the second hop and bring the total to exactly one second.
    runtime.StepFrames(4, 0.125);
    EXPECT_EQ(t->position(), Vector3(8, 0, 0));
}

TEST_F(TweenTest, PunchSwingsAndReturnsExactlyToItsStart) {
    t->localScale({1, 1, 1});
    bool done = false;
    DOPunchScale(*t, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1.0f).OnComplete([&] { done = true; });
    float highest = 1.0f, lowest = 1.0f;
    // Forty frames are about 0.67 s, longer than the 0.5 s punch, so the loop also covers its end.
    // Keeping the extremes avoids tying the test to the exact shape of the swing.
    for (int i = 0; i < 40; ++i) {
        runtime.StepFrames(1, 1.0 / 60.0);
        highest = std::max(highest, t->localScale().x);
        lowest = std::min(lowest, t->localScale().x);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(t->localScale().x, 1.0f);  // exact, so a "scale is 1" check passes afterwards
    EXPECT_GT(highest, 1.3f);
    EXPECT_LT(lowest, 0.9f);  // elasticity 1 swings back past the start

    t->localPosition({2, 0, 0});
    // The same kind of punch with elasticity 0, over 0.5 s of frames for a tween of 0.3 s.
    DOPunchPosition(*t, {0, 1, 0}, 0.3f, 5, 0.0f);
    float dipped = 0.0f;
    for (int i = 0; i < 30; ++i) {
        runtime.StepFrames(1, 1.0 / 60.0);
        dipped = std::min(dipped, t->localPosition().y);
    }
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
    EXPECT_GE(dipped, 0.0f);  // elasticity 0 never swings below the start
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    t->localPosition({1, 2, 3});
    DOShakePosition(*t, 0.5f, 0.25f);
    float farthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        runtime.StepFrames(1, 1.0 / 60.0);
        farthest = std::max(farthest, Vector3::Distance(t->localPosition(), {1, 2, 3}));
    }
    // Shows that the shake moved the target at all; without it, a tween that did nothing would
    // pass the other two checks.
    EXPECT_GT(farthest, 0.01f);
    // The strength limits each axis on its own, so the farthest corner is 0.25 * sqrt(3), about
    // 0.433, from the start.
    EXPECT_LE(farthest, 0.25f * std::sqrt(3.0f) + 1e-4f);
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
}

// [SECTION] Sequences ------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysAppendedTweensInTurnAndJoinedOnesTogether) {
    std::vector<std::string> calls;
    Sequence s = Tweens::CreateSequence();
    // The timeline: the move runs from 0 to 1 s with the scale joined at 0, "half" falls at 1, the
    // second move runs to 2, and the interval puts "end" at 2.5. InsertCallback takes an absolute
    // time, so "early" runs at 0.2 though it was added last, and it adds nothing to the length.
    s.Append(DOLocalMoveX(*t, 1.0f, 1.0f).SetEase(Ease::Linear))
        .Join(DOScale(*t, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back("half"); })
        .Append(DOLocalMoveX(*t, 3.0f, 1.0f).SetEase(Ease::Linear))  // starts where the first ended
        .AppendInterval(0.5f)
        .AppendCallback([&] { calls.push_back("end"); })
        .InsertCallback(0.2f, [&] { calls.push_back("early"); })
        .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-5f);
    Advance(5);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(t->localScale().x, 2.0f, 1e-4f);
    Advance(10);
    // At 1.5 s the second move is half way from 1 to 3. It gets 1 as its start when its turn
    // comes, not the 0 that x held when it was created.
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "half"}));
    Advance(10);
    EXPECT_EQ(t->localPosition().x, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "half", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceInsertsAndPrependedIntervalsShiftTheTimeline) {
    Sequence s = Tweens::CreateSequence();
    // The inserted move ends at 0.5 + 0.5 = 1 s. The prepended interval pushes it back to run from
    // 1 to 1.5 s, which is also the new duration.
    s.Insert(0.5f, DOLocalMoveY(*t, 1.0f, 0.5f).SetEase(Ease::Linear)).PrependInterval(0.5f);
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-5f);
    Advance(9);
    EXPECT_EQ(t->localPosition().y, 0.0f);
    Advance(3);
    // At 1.2 s the move is 0.2 s into its 0.5 s, so y is 0.4.
    EXPECT_NEAR(t->localPosition().y, 0.4f, 1e-4f);
    Advance(3);
    EXPECT_EQ(t->localPosition().y, 1.0f);
}

TEST_F(TweenTest, SequenceWithDelayAndLoopsReplaysItsChildren) {
    Sequence s = Tweens::CreateSequence();
    s.Append(DOLocalMoveX(*t, 1.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(2).SetDelay(0.3f);
    Advance(3);
    EXPECT_EQ(t->localPosition().x, 0.0f);
    Advance(7);  // one loop and a bit of the second, which starts over from 0
    // One second less the 0.3 s delay leaves 0.7 s: a full loop of 0.5 s and 0.2 s of the next,
    // and 0.2 / 0.5 = 0.4. The delay isn't repeated between loops.
    EXPECT_NEAR(t->localPosition().x, 0.4f, 1e-4f);
    Advance(3);
    EXPECT_EQ(t->localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillingASequenceKillsItsChildren) {
    Tween child = DOLocalMoveX(*t, 1.0f, 1.0f);
    Sequence s = Tweens::CreateSequence().Append(child);
    Advance(2);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // Read after the kill, so the frames that follow prove the child no longer moves the target.
    const float x = t->localPosition().x;
    Advance(5);
    EXPECT_EQ(t->localPosition().x, x);
}

// [SECTION] Killing --------------------------------------------------------------------------

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndKillWithoutStopsWhereItIs) {
    bool completed = false;
    Tween first = DOMove(*t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Advance(3);
    // Completes within the call: the end position and OnComplete are both checked with no frame in
    // between.
    first.Kill(true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));

    completed = false;
    // Starts from 10, where the completed tween left the target, so half a second of the way back
    // to 0 gives 5.
    Tween second = DOMove(*t, {0, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Advance(5);
    second.Kill();
    Advance(5);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    second.Kill();  // a dead handle is harmless
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
    Transform& other = SceneObject::Create("Other")->transform();
    DOMoveX(*t, 4.0f, 1.0f);
    DOScale(*t, 2.0f, 1.0f);
    DOMoveX(other, 4.0f, 1.0f);
    Advance(1);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Kill by target returns how many tweens it ended: the move and the scale of t, but not the
    // move of other.
    EXPECT_EQ(Tweens::Kill(t, true), 2);
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(t->position().x, 4.0f);
    EXPECT_EQ(t->localScale().x, 2.0f);
    EXPECT_TRUE(Tweens::IsTweening(&other));
    EXPECT_EQ(Tweens::Complete(&other), 1);
    EXPECT_EQ(other.position().x, 4.0f);
    DOMoveX(other, 0.0f, 1.0f);
    // The move started just above is the one tween left, so KillAll reports 1 and nothing is
    // playing afterwards.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnTweenOrOthers) {
    Transform& other = SceneObject::Create("Other")->transform();
    Tween second = DOMoveX(other, 5.0f, 1.0f);
    // Declared before it is assigned so that the callback can capture it by reference. By the time
    // the callback runs, it holds the tween itself.
    Tween first;
    first = DOMoveX(*t, 5.0f, 1.0f).OnUpdate([&] {
        first.Kill();
        // Kills a different tween from inside the update, with completion, so other must reach 5
        // in whichever order the two are processed.
        second.Kill(true);
    });
    Advance(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(other.position().x, 5.0f);
}

TEST_F(TweenTest, TweensOfADestroyedTargetDieQuietly) {
    SceneObject* doomed = SceneObject::Create("Doomed");
    bool killed = false, completed = false;
    Tween tween = DOMove(doomed->transform(), {1, 1, 1}, 1.0f).OnKill([&] { killed = true; }).OnComplete([&] { completed = true; });
    // The first child scales the doomed object and the second moves t, from 0.5 to 1 s. The object
    // is destroyed at 0.2 s, during the first child.
    Tweens::CreateSequence().Append(DOScale(doomed->transform(), 2.0f, 0.5f)).Append(DOMoveX(*t, 1.0f, 0.5f));
    Advance(2);
    Destroy(doomed);
    Advance(10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_FALSE(completed);
    EXPECT_EQ(t->position().x, 1.0f);  // the sequence played on without the lost child
}

TEST_F(TweenTest, FadesReachImagesCanvasGroupsAndMaterials) {
    SceneObject* panel = SceneObject::CreateWith<RectTransform>("Panel");
    auto* image = panel->AddComponent<Image>();
    auto* group = panel->AddComponent<CanvasGroup>();
    auto material = Material::Create(Shader::Find("Unlit/Color"), "Glow");
    material->color({1, 0, 0, 1});
    // Three overloads of DOFade, each changing alpha and leaving red, green and blue as they were.
    // The half-way values follow from a start of 1: 0.5 towards 0 and 0.75 towards 0.5.
    DOFade(*image, 0.0f, 0.2f).SetEase(Ease::Linear);
    DOFade(*group, 0.5f, 0.2f).SetEase(Ease::Linear);
    DOFade(material, 0.25f, 0.2f).SetEase(Ease::Linear);
    Advance(1);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-4f);
    Advance(1);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 0));
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(material->color(), Color(1, 0, 0, 0.25f));
    EXPECT_FALSE(Tweens::IsTweening(image));
    // A material that goes away mid-fade takes its fade with it.
    auto fleeting = Material::Create(Shader::Find("Unlit/Color"), "Fleeting");
    Tween fade = DOFade(fleeting, 0.0f, 1.0f);
    Advance(1);
    // Releases the test's pointer to the material. The fade must not own the material itself, or
    // it would keep it alive and still be active on the next frame.
    fleeting.reset();
    Advance(1);
    EXPECT_FALSE(fade.IsActive());
}

}  // namespace
