#pragma once
// Expectations on maths values, with the actual value printed when they fail.

#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace engine::testing {

/// Expects each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(expected.y, actual.y, tolerance) << actual.ToString("F5");
    EXPECT_NEAR(expected.z, actual.z, tolerance) << actual.ToString("F5");
}

}  // namespace engine::testing
