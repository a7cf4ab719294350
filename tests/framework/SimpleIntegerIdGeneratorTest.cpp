/*
 * Checks that each read of _pNew takes the next integer, from zero, until Reset starts over.
 */
#include "framework/SimpleIntegerIdGenerator.h"

#include <gtest/gtest.h>

TEST(SimpleIntegerIdGenerator, CountsFromZeroAndRestartsAfterReset) {
    TavikEngine::SimpleIntegerIdGenerator ids;
    EXPECT_EQ(ids._pNew(), 0);
    EXPECT_EQ(ids._pNew(), 1);
    EXPECT_EQ(ids._pNew(), 2);
    ids.Reset();
    EXPECT_EQ(ids._pNew(), 0);
}
