/*
 * Checks how a curve is evaluated between, on and outside its keys, and how its key list behaves
 * when edited. Expected values are worked out by hand from the cubic Hermite formula, so a change
 * in tangent handling shows up as a wrong number. The cases need no engine runtime and share no
 * state.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAsHandComputed) {
    const AnimationCurve flat({Keyframe(0, 0), Keyframe(1, 1)});               // zero tangents: smoothstep
    const AnimationCurve bump({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)});  // rises then falls
    const AnimationCurve step({Keyframe(0, 1, 0, AnimationCurve::kStepTangent), Keyframe(1, 5)});
    // Tangents are slopes over time, so the formula's m0 and m1 are the slope times the segment's
    // length. Here that is 2 * 2 = 4, and time 0.5 gives s = 0.25: 0.5625 - 0.1875 + 0.625 = 1.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
    const AnimationCurve constant = AnimationCurve::Constant(0, 2, 7);
    struct Row {
        const AnimationCurve* curve;
        float time;
        float expected;
    };
    // h(s) = (2s^3 - 3s^2 + 1) v0 + (s^3 - 2s^2 + s) m0 + (-2s^3 + 3s^2) v1 + (s^3 - s^2) m1
    const Row rows[] = {
        {&flat, 0.0f, 0.0f},      {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f},  {&flat, 1.0f, 1.0f},
        {&bump, 0.5f, 0.25f},     {&bump, 0.25f, 0.140625f + 0.046875f},
        {&step, 0.5f, 1.0f},      {&step, 0.999f, 1.0f},    {&step, 1.0f, 5.0f},
        {&line, 0.5f, 1.0f},      {&line, 1.5f, 3.0f},
        {&ease, 0.25f, 1.5625f},  {&ease, 0.5f, 5.0f},
        {&constant, 1.0f, 7.0f},
        {&flat, -3.0f, 0.0f},     {&flat, 9.0f, 1.0f},  // clamped outside the keys
    };
    for (const Row& row : rows) EXPECT_NEAR(row.curve->Evaluate(row.time), row.expected, 1e-5f) << row.time;
}

TEST(AnimationCurve, WrapModesRepeatOrBounceOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    curve.postWrapMode = WrapMode::Loop;
    curve.preWrapMode = WrapMode::Loop;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-5f);
    // Odd passes run backwards: 1.25 is a quarter into the second pass and gives 0.75, while 2.25
    // is a quarter into the third.
    curve.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-5f);
    curve.postWrapMode = WrapMode::ClampForever;
    EXPECT_NEAR(curve.Evaluate(7.0f), 1.0f, 1e-5f);
}

TEST(AnimationCurve, KeysStayInTimeOrderAndDegenerateCurvesAreConstant) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(curve.AddKey(2.0f, 4.0f), 0);
    EXPECT_EQ(curve.Evaluate(-1.0f), 4.0f);
    // AddKey returns the index where the key ended up. The earlier time sorts first, so this is 0
    // again and the key at 2 moves to index 1.
    EXPECT_EQ(curve.AddKey(1.0f, 2.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1);  // a key already sits there
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[0].time, 1.0f);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 1);
    curve.RemoveKey(5);  // out of range: ignored
    EXPECT_EQ(curve.length(), 1);
}

}  // namespace
