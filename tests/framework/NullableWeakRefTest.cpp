/*
 * Checks that a reference reads as null before it is given a target, returns that target while its
 * owner lives, and reads as null again afterwards.
 */
#include "framework/NullableWeakRef.h"

#include <memory>

#include <gtest/gtest.h>

TEST(NullableWeakRef, ReadsAsNoneUntilWrittenAndAfterTheTargetIsGone) {
    NullableWeakRef<int> ref;
    EXPECT_EQ(ref._pTarget(), nullptr);
    auto target = std::make_shared<int>(5);
    ref._pTarget(target);
    EXPECT_EQ(ref._pTarget(), target);
    target.reset();  // the reference does not keep it alive
    EXPECT_EQ(ref._pTarget(), nullptr);
}
