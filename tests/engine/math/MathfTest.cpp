/*
 * Pins the scalar maths helpers to tables of worked values, with most attention on the edges:
 * halves, values outside the int range, NaN, angles across 0 and 360, and empty ranges. Most tests
 * are independent calls. The damping test is different, because each step feeds its value and
 * velocity into the next, and the noise test compares each sample with the one before it.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

using namespace engine;

TEST(Mathf, RoundsHalvesToEven) {
    struct Case { float in; float out; };
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 16777216 is 2^24, where
    // floats stop being able to hold every whole number, and it must come back unchanged.
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {16777216.0f, 16777216.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, Mathf::Round(c.in)) << c.in;
        EXPECT_EQ(static_cast<int>(c.out), Mathf::RoundToInt(c.in)) << c.in;
    }
}

TEST(Mathf, IntConversionsAreDefinedOutsideTheIntRange) {
    // Casting an out-of-range float to int is undefined in C++, so the helpers must saturate at
    // the int limits and turn NaN into 0.
    EXPECT_EQ(std::numeric_limits<int>::max(), Mathf::RoundToInt(1e20f));
    EXPECT_EQ(std::numeric_limits<int>::min(), Mathf::FloorToInt(-1e20f));
    EXPECT_EQ(0, Mathf::CeilToInt(std::nanf("")));
    EXPECT_EQ(-3, Mathf::FloorToInt(-2.1f));
    EXPECT_EQ(-2, Mathf::CeilToInt(-2.1f));
    EXPECT_EQ(3, Mathf::CeilToInt(2.1f));
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // The allowed gap grows with the inputs: 0.5 at a million is a relative 5e-7 and passes, while
    // 1e-5 at 1 does not.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, LerpsAndInverseLerps) {
    EXPECT_FLOAT_EQ(5, Mathf::Lerp(0, 10, 0.5f));
    EXPECT_FLOAT_EQ(10, Mathf::Lerp(0, 10, 2));
    EXPECT_FLOAT_EQ(20, Mathf::LerpUnclamped(0, 10, 2));
    EXPECT_FLOAT_EQ(0.25f, Mathf::InverseLerp(10, 20, 12.5f));
    EXPECT_FLOAT_EQ(1, Mathf::InverseLerp(10, 20, 30));
    EXPECT_FLOAT_EQ(0, Mathf::InverseLerp(5, 5, 5));  // empty range
    EXPECT_FLOAT_EQ(0, Mathf::Clamp01(-3));
    EXPECT_EQ(7, Mathf::Clamp(9, 1, 7));
}

TEST(Mathf, AnglesWrapTheShortWay) {
    struct Case { float current, target, delta; };
    // From 10 to 350 the raw difference of 340 wraps to -20. An exact half turn stays +180, and
    // 540 wraps to the same.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {720, 30, 30}};
    for (const auto& c : cases) EXPECT_NEAR(c.delta, Mathf::DeltaAngle(c.current, c.target), 1e-3f);
    // The result is 350 + 20 * 0.5 = 360; it is not wrapped back to 0.
    EXPECT_NEAR(0, Mathf::LerpAngle(350, 10, 0.5f) - 360, 1e-3f);
    EXPECT_NEAR(5, Mathf::MoveTowardsAngle(0, 350, -5), 1e-3f);  // a negative step moves away
    // The short way from 0 to 350 is -10, so a step of 5 lands on -5 and not on 355.
    EXPECT_NEAR(-5, Mathf::MoveTowardsAngle(0, 350, 5), 1e-3f);
    EXPECT_FLOAT_EQ(350, Mathf::MoveTowardsAngle(348, 350, 5));
    EXPECT_FLOAT_EQ(3, Mathf::MoveTowards(0, 10, 3));
    EXPECT_FLOAT_EQ(10, Mathf::MoveTowards(9, 10, 3));
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case { float t, length, repeat, pingPong; };
    // PingPong folds a cycle of twice the length: 4 on length 3 is one past the peak and gives 2,
    // and -1 gives 1. Repeat wraps negatives upwards, so -1 gives 2.
    const Case cases[] = {
        {0, 3, 0, 0}, {1, 3, 1, 1}, {4, 3, 1, 2}, {-1, 3, 2, 1}, {6, 3, 0, 0}, {7.5f, 3, 1.5f, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.repeat, Mathf::Repeat(c.t, c.length), 1e-5f) << c.t;
        EXPECT_NEAR(c.pingPong, Mathf::PingPong(c.t, c.length), 1e-5f) << c.t;
    }
}

TEST(Mathf, SignTreatsZeroAsPositive) {
    EXPECT_EQ(1, Mathf::Sign(0));
    EXPECT_EQ(1, Mathf::Sign(3));
    EXPECT_EQ(-1, Mathf::Sign(-0.1f));
}

TEST(Mathf, SmoothStepAndSmoothDamp) {
    EXPECT_FLOAT_EQ(0, Mathf::SmoothStep(0, 1, -1));
    EXPECT_FLOAT_EQ(0.5f, Mathf::SmoothStep(0, 1, 0.5f));
    // The curve is t * t * (3 - 2t), so 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(0.15625f, Mathf::SmoothStep(0, 1, 0.25f), 1e-6f);
    // The velocity is passed by reference and must be kept between calls. 300 steps of 0.02 cover
    // 6 seconds, thirty times the smoothing time, and the value may not overshoot 1 on the way.
    float value = 0, velocity = 0;
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 1, velocity, 0.2f, 0.02f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(1, value, 1e-3f);
    float limited = 0, limitedVelocity = 0;
    // Only the velocity matters here: a target 100 away would demand a high speed, and the limit
    // of 3 must hold it down.
    Mathf::SmoothDamp(limited, 100, limitedVelocity, 0.5f, 3.0f, 0.1f);
    EXPECT_LE(limitedVelocity, 3.0f + 1e-4f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case { int value; bool isPower; int next; };
    // Zero and negatives are not powers and give 0. The power after 2^30 + 1 would be 2^31, which
    // does not fit in an int, so that gives 0 too.
    const Case cases[] = {{0, false, 0}, {1, true, 1}, {2, true, 2}, {3, false, 4}, {7, false, 8},
                          {139, false, 256}, {256, true, 256}, {-4, false, 0}, {(1 << 30) + 1, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.isPower, Mathf::IsPowerOfTwo(c.value)) << c.value;
        EXPECT_EQ(c.next, Mathf::NextPowerOfTwo(c.value)) << c.value;
    }
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    EXPECT_FLOAT_EQ(0.5f, Mathf::PerlinNoise(3, 7));
    float previous = Mathf::PerlinNoise(0.3f, 0.7f);
    EXPECT_FLOAT_EQ(previous, Mathf::PerlinNoise(0.3f, 0.7f));
    bool varies = false;
    for (int i = 1; i < 200; ++i) {
        float n = Mathf::PerlinNoise(0.3f + i * 0.01f, 0.7f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        // Samples lie 0.01 apart, so a jump of 0.05 would mean a break in the noise.
        EXPECT_LT(std::fabs(n - previous), 0.05f);
        // Without this flag a function that always returned 0.5 would pass the range and
        // smoothness checks.
        varies = varies || std::fabs(n - 0.5f) > 0.05f;
        previous = n;
    }
    EXPECT_TRUE(varies);
    EXPECT_FLOAT_EQ(0.5f, Mathf::PerlinNoise(Mathf::Infinity, 0));
    // Floats near 1e12 are 65536 apart and far outside the int range, so finding the lattice cell
    // must not depend on a plain int cast.
    float far = Mathf::PerlinNoise(-1e12f, 3.5f);
    EXPECT_TRUE(far >= 0 && far <= 1);
}
