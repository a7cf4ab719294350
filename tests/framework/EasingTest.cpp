/*
 * Checks the easing curves against tabulated values, then their exact ends, their behaviour
 * outside the normal range, and the waves built on them. Ease takes a curve, a time, a duration, a
 * start and an end value; Wave runs the curve up and back down for a number of cycles, and can
 * weaken it with a fade. Numbers and vectors may pass the end value, while colours and rotations
 * are held within it. Most expected values can be worked out by hand from the time as a share of
 * the duration.
 */
#include <gtest/gtest.h>

#include "framework/Easing.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Ease = Easing::EaseType;

TEST(Easing, EveryCurveAtItsEndsAndInside) {
    // Times 0, 0.2, 0.5, 0.7 and 1 of a unit duration. The interior points land on the
    // elastic period (0.3) and on the four bounce parabolas, so their constants show.
    struct Row { Ease easing; float values[5]; };
    // Values below 0 or above 1 in the elastic and back rows are part of those curves. As a worked
    // entry, EaseInOut at 0.7 is 1 - 2 * 0.3 * 0.3 = 0.82.
    const Row rows[] = {
        {Ease::Linear, {0, 0.2f, 0.5f, 0.7f, 1}},
        {Ease::EaseIn, {0, 0.04f, 0.25f, 0.49f, 1}},
        {Ease::EaseOut, {0, 0.36f, 0.75f, 0.91f, 1}},
        {Ease::EaseInOut, {0, 0.08f, 0.5f, 0.82f, 1}},
        {Ease::EaseInSine, {0, 0.04894348f, 0.2928932f, 0.5460095f, 1}},
        {Ease::EaseOutSine, {0, 0.309017f, 0.7071068f, 0.8910065f, 1}},
        {Ease::EaseInOutSine, {0, 0.0954915f, 0.5f, 0.7938926f, 1}},
        {Ease::EaseInExpo, {0, 0.00390625f, 0.03125f, 0.125f, 1}},
        {Ease::EaseOutExpo, {0, 0.75f, 0.96875f, 0.9921875f, 1}},
        {Ease::EaseInOutExpo, {0, 0.0078125f, 0.5f, 0.96875f, 1}},
        {Ease::EaseInCircle, {0, 0.0202041f, 0.1339746f, 0.2858572f, 1}},
        {Ease::EaseOutCircle, {0, 0.6f, 0.8660254f, 0.9539392f, 1}},
        {Ease::EaseInOutCircle, {0, 0.04174243f, 0.5f, 0.9f, 1}},
        {Ease::EaseInElastic, {0, -0.001953125f, -0.015625f, 0.125f, 1}},
        {Ease::EaseOutElastic, {0, 1.125f, 1.015625f, 1.003906f, 1}},
        {Ease::EaseInOutElastic, {0, -0.00390625f, 0.5f, 0.9760611f, 1}},
        {Ease::EaseInBack, {0, -0.04645056f, -0.0876975f, 0.09286774f, 1}},
        {Ease::EaseOutBack, {0, 0.7058022f, 1.087697f, 1.0802f, 1}},
        {Ease::EaseInOutBack, {0, -0.09255565f, 0.5f, 1.078833f, 1}},
        {Ease::EaseInBounce, {0, 0.06f, 0.234375f, 0.319375f, 1}},
        {Ease::EaseOutBounce, {0, 0.3025f, 0.765625f, 0.930625f, 1}},
        {Ease::EaseInOutBounce, {0, 0.11375f, 0.5f, 0.955f, 1}},
    };
    const float times[5] = {0, 0.2f, 0.5f, 0.7f, 1};
    // Pins the size of the table, so a dropped row cannot go unnoticed.
    ASSERT_EQ(22u, std::size(rows));
    for (const Row& row : rows) {
        // The second check stretches the range to 20, which turns an error of 2e-5 into 4e-4; its
        // tolerance of 5e-4 leaves room for that.
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(row.values[i], Easing::Ease(row.easing, times[i], 1, 0, 1), 2e-5f)
                << "curve " << static_cast<int>(row.easing) << " at " << times[i];
            // A longer duration and another range scale the same curve.
            EXPECT_NEAR(10 + 20 * row.values[i], Easing::Ease(row.easing, times[i] * 4, 4, 10, 30), 5e-4f);
        }
    }
}

TEST(Easing, GuardedCurvesHitTheirEndsExactly) {
    // The formulas alone would leave 2^-10 at the start or fall short at the end.
    EXPECT_EQ(0.0f, Easing::Ease(Ease::EaseInExpo, 0, 3, 0, 1));
    // Compared exactly, as 1 - 2^-10 is about 0.99902 and would leave a moved object visibly short
    // of its target.
    EXPECT_EQ(1.0f, Easing::Ease(Ease::EaseOutExpo, 3, 3, 0, 1));
    EXPECT_EQ(1.0f, Easing::Ease(Ease::EaseInOutExpo, 3, 3, 0, 1));
    const Ease elastic[] = {Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic};
    for (Ease e : elastic) {
        EXPECT_EQ(0.0f, Easing::Ease(e, 0, 3, 0, 1));
        EXPECT_EQ(1.0f, Easing::Ease(e, 3, 3, 0, 1));
    }
    EXPECT_EQ(0.5f, Easing::Ease(Ease::EaseInOutBounce, 1.5f, 3, 0, 1));  // second branch at half time
}

TEST(Easing, ExtrapolatesOutsideTheDurationAndTreatsUnknownCurvesAsLinear) {
    // Time is not clamped: 3 of 2 gives 10 * 3 / 2 = 15, and -1 gives -5.
    EXPECT_FLOAT_EQ(15, Easing::Ease(Ease::Linear, 3, 2, 0, 10));
    EXPECT_FLOAT_EQ(-5, Easing::Ease(Ease::Linear, -1, 2, 0, 10));
    EXPECT_FLOAT_EQ(7.5f, Easing::Ease(static_cast<Ease>(99), 1.5f, 2, 0, 10));
    EXPECT_FLOAT_EQ(2.5f, Easing::Ease(static_cast<Ease>(-1), 0.5f, 2, 0, 10));
}

TEST(Easing, ColoursAndRotationsClampWhereNumbersOvershoot) {
    // The table above has 1.087697 for this curve at half time, so the result is about 10.88. The
    // vectors below put the same span into x, y and w in turn and must match it.
    float number = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, 0, 10);
    EXPECT_GT(number, 10);
    Vector3 vector = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, Vector3::zero(), Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(number, vector.x);
    Vector2 flat = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, Vector2::zero(), Vector2(0, 10));
    EXPECT_FLOAT_EQ(number, flat.y);
    Vector4 wide = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, Vector4::zero(), Vector4(0, 0, 0, 10));
    EXPECT_FLOAT_EQ(number, wide.w);
    Color colour = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, Color::black(), Color::white());
    EXPECT_FLOAT_EQ(1, colour.r);
    Quaternion end = Quaternion::Euler(0, 90, 0);
    Quaternion rotation = Easing::Ease(Ease::EaseOutBack, 0.5f, 1, Quaternion::identity(), end);
    // The rotation stops at its end and does not turn past 90 degrees, which would show as an
    // angle of several degrees here.
    EXPECT_LT(Quaternion::Angle(end, rotation), 0.01f);
    Quaternion half = Easing::Ease(Ease::Linear, 0.5f, 1, Quaternion::identity(), end);
    EXPECT_NEAR(45, Quaternion::Angle(Quaternion::identity(), half), 0.01f);
}

TEST(Easing, WaveRisesToItsMaximumAndBackEachCycle) {
    // A cycle lasts the duration divided by the cycles, half of it rising and half falling. With
    // duration 2 and two cycles, time 1.25 is a quarter into the second cycle, halfway up, hence
    // 0.5.
    struct Case { float time; int cycles; float value; };
    const Case cases[] = {
        {0, 1, 0}, {0.5f, 1, 0.5f}, {1, 1, 1}, {1.5f, 1, 0.5f}, {2, 1, 0},
        {0.5f, 2, 1}, {1, 2, 0}, {1.5f, 2, 1}, {1.25f, 2, 0.5f},
        {-0.5f, 1, -0.5f},  // negative times are left as they are
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, Easing::Wave(Ease::Linear, c.time, 2, 0, 1, c.cycles), 1e-5f) << c.time << " x" << c.cycles;
}

TEST(Easing, WaveFadeScalesTheCurveInput) {
    // InOut: nothing at either end whatever the phase.
    for (int cycles : {1, 2, 3}) {
        EXPECT_NEAR(0, Easing::Wave(Ease::Linear, 0, 2, 0, 1, cycles, Easing::FadeType::InOut), 1e-6f);
        EXPECT_NEAR(0, Easing::Wave(Ease::Linear, 2, 2, 0, 1, cycles, Easing::FadeType::InOut), 1e-6f);
    }
    // Out: the second peak lies lower than the first.
    float first = Easing::Wave(Ease::Linear, 0.5f, 2, 0, 1, 2, Easing::FadeType::Out);
    // Two cycles in 2 units peak at 0.5 and 1.5. The fade leaves 1 - 0.5 / 2 = 0.75 and 1 - 1.5 /
    // 2 = 0.25 of the input, and the linear curve passes these on unchanged.
    float second = Easing::Wave(Ease::Linear, 1.5f, 2, 0, 1, 2, Easing::FadeType::Out);
    EXPECT_NEAR(0.75f, first, 1e-5f);
    EXPECT_NEAR(0.25f, second, 1e-5f);
    Color colour = Easing::Wave(Ease::EaseOutBack, 0.4f, 2, Color::black(), Color::white());
    // At 0.4 of the rise this curve is already near 1.03, so the colour has to be clamped to pass.
    EXPECT_LE(colour.r, 1.0f);
    Vector3 vector = Easing::Wave(Ease::Linear, 1, 2, Vector3::zero(), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 6), vector);
}

TEST(Easing, FadeMultiplierEnvelopes) {
    struct Case { Easing::FadeType fade; float time; float value; };
    const Case cases[] = {
        {Easing::FadeType::None, 0.3f, 1}, {Easing::FadeType::In, 0.5f, 0.25f}, {Easing::FadeType::Out, 0.5f, 0.75f},
        {Easing::FadeType::InOut, 0.5f, 0.5f}, {Easing::FadeType::InOut, 1, 1}, {Easing::FadeType::InOut, 1.5f, 0.5f},
        {static_cast<Easing::FadeType>(7), 0.5f, 1},
    };
    // With duration 2, In gives 0.5 / 2 = 0.25 and Out the rest, 0.75. InOut climbs to 1 at the
    // middle and falls again, and an unknown fade acts as None.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.value, Easing::FadeMultiplier(c.fade, c.time, 2));
}
