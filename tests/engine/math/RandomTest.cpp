/*
 * Checks that random numbers are repeatable and stay in bounds. The first tests use the shared
 * static generator, whose state carries over between calls, so each one seeds or resets it before
 * drawing. The others own a generator with a fixed seed and sample it many times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Statics.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

std::vector<float> Draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(Random::value());
    return values;
}

}  // namespace

TEST(Random, SameSeedGivesTheSameSequence) {
    Random::InitState(42);
    auto first = Draw(20);
    Random::InitState(42);
    EXPECT_EQ(first, Draw(20));
    Random::InitState(43);
    EXPECT_NE(first, Draw(20));
}

TEST(Random, ResetAllRestoresTheDefaultSeed) {
    Statics::ResetAll();
    auto first = Draw(10);
    Random::InitState(7);
    // These draws move the shared state on, so the reset has something to undo.
    Draw(3);
    Statics::ResetAll();
    EXPECT_EQ(first, Draw(10));
    RandomGenerator own;  // a fresh stream starts from the same default seed
    for (float v : first) EXPECT_EQ(v, own.value());
}

TEST(Random, RangesKeepTheirBounds) {
    RandomGenerator random(99);
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        // The int form leaves out its upper bound, so the results run from -2 to 2; the float form
        // may reach its top.
        int n = random.Range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        sawMin = sawMin || n == -2;
        sawTop = sawTop || n == 2;
        float f = random.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(5, random.Range(5, 5));
    // Reversed bounds return the first argument.
    EXPECT_EQ(5, random.Range(5, 1));
    // This span is 2^32 - 1, too wide for int arithmetic.
    int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, GeometricDrawsLieWhereTheySay) {
    RandomGenerator random(5);
    for (int i = 0; i < 500; ++i) {
        ASSERT_LE(random.insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(random.insideUnitCircle().magnitude(), 1.0f + 1e-5f);
        ASSERT_NEAR(1.0f, random.onUnitSphere().magnitude(), 1e-4f);
        Quaternion q = random.rotation();
        // The dot product of q with itself is its squared length.
        ASSERT_NEAR(1.0f, Quaternion::Dot(q, q), 1e-4f);
    }
}
