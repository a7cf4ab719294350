/*
 * Checks the value rules of Variant: how one stored value reads as different integer types, how it
 * prints, and that copies do not share later changes. The number and text rules are tables of
 * cases, while the copy rule edits a nested list and looks at both sides.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Variant.h"

using namespace engine;

// Every value is read through all three integer accessors, since each has its own range to
// saturate to.
TEST(Variant, NumericReadsTruncateAndSaturateInsteadOfOverflowing) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLongMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::uint64_t kULongMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        Variant value;
        int asInt;
        std::int64_t asLong;
        std::uint64_t asULong;
        const char* why;
    };
    // For example, 5000000000 is above the int maximum of 2147483647 and is cut there, but fits
    // the two 64-bit reads. The value 1e20 is above even the unsigned maximum of about 1.8e19.
    const Case cases[] = {
        {Variant(3.9), 3, 3, 3, "truncates toward zero"},
        {Variant(-3.9f), -3, -3, 0, "a negative value reads 0 unsigned"},
        {Variant(1e20), kIntMax, kLongMax, kULongMax,
         "a double beyond every integer range (a plain cast is undefined)"},
        {Variant(-1e20), kIntMin, kLongMin, 0, "the same below"},
        {Variant(std::nan("")), 0, 0, 0, "NaN reads 0"},
        {Variant(std::numeric_limits<double>::infinity()), kIntMax, kLongMax, kULongMax, "infinity saturates"},
        {Variant(std::int64_t{5000000000}), kIntMax, 5000000000, 5000000000, "a long beyond int (this wrapped)"},
        {Variant(kULongMax), kIntMax, kLongMax, kULongMax, "an unsigned beyond long (this read -1)"},
        {Variant(-1), -1, -1, 0, "a negative int reads 0 unsigned (this wrapped)"},
        {Variant(true), 1, 1, 1, "a bool is a number"},
        {Variant("12"), 0, 0, 0, "text is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.value.AsInt(), c.asInt);
        EXPECT_EQ(c.value.AsLong(), c.asLong);
        EXPECT_EQ(c.value.AsULong(), c.asULong);
    }
}

TEST(Variant, DisplayTextShowsAFloatAsItsOwnShortestDigits) {
    struct Case {
        Variant value;
        const char* text;
    };
    // The list row shows that elements follow the same rule as single values: 0.3f prints as 0.3
    // inside the brackets.
    const Case cases[] = {
        {Variant(0.1f), "0.1"},  // not the digits of the double the float widens to
        {Variant(0.1), "0.1"},
        {Variant(2.5f), "2.5"},
        {Variant(true), "True"},
        {Variant(VariantList{Variant(1), Variant(0.3f)}), "[1, 0.3]"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.text);
}

TEST(Variant, CopiesOfAListAreIndependentValues) {
    Variant original(VariantList{Variant(VariantList{Variant(1)})});
    Variant copy = original;
    // The write goes through two levels, so both the outer and the inner list must be separate
    // from the original's before the 2 is added.
    copy.MutableList()[0].MutableList().push_back(Variant(2));
    copy.MutableList().push_back(Variant(3));
    EXPECT_EQ(original.AsList().size(), 1u);
    EXPECT_EQ(original.AsList()[0].AsList().size(), 1u) << "a nested list is copied on write too";
    EXPECT_EQ(copy.ToString(), "[[1, 2], 3]");
}
