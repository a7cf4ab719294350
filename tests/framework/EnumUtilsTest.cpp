/*
 * Checks turning text into enum values and testing whether a text names a member. Both work from
 * the name table that a specialisation of EnumMembers supplies for the enum.
 */
#include "framework/EnumUtils.h"

#include <array>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

// The values are separate bits, so "RED, GREEN" combines to 1 | 4 = 5, which is no member itself.
enum class EFlags { NONE = 0, RED = 1, BLUE = 2, GREEN = 4 };

// Must come before the first use of EnumUtils with EFlags, because a template cannot be
// specialised after it has been instantiated for that type.
template <>
struct TavikEngine::EnumMembers<EFlags> {
    static constexpr std::array<std::pair<std::string_view, EFlags>, 4> values{{
        {"NONE", EFlags::NONE}, {"RED", EFlags::RED}, {"BLUE", EFlags::BLUE}, {"GREEN", EFlags::GREEN}}};
};

namespace {

using TavikEngine::EnumUtils;

TEST(EnumUtils, ToEnumReadsNamesCombinedNamesAndNumbers) {
    struct Case {
        std::string_view text;
        bool ok;
        int value;  // when ok
    };
    const Case cases[] = {
        {"BLUE", true, 2},
        {"  GREEN ", true, 4},       // surrounding blanks are allowed
        {"RED, GREEN", true, 5},     // names joined by commas combine as flags
        {"4", true, 4},
        {"-1", true, -1},            // any number is accepted, member or not
        {"blue", false, 0},          // case-sensitive
        {"RED,", false, 0},
        {"", false, 0},
        {"12x", false, 0},
    };
    for (const Case& c : cases) {
        EFlags parsed = EFlags::NONE;
        EXPECT_EQ(EnumUtils::ToEnum(c.text, parsed), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<int>(parsed), c.value) << c.text;
        }
    }
}

TEST(EnumUtils, AFailedParseLeavesTheTargetUnchanged) {
    // Starts from a value other than zero, so a parse that reset the target would be noticed.
    EFlags value = EFlags::GREEN;
    EXPECT_FALSE(EnumUtils::ToEnum("PURPLE", value));
    EXPECT_EQ(value, EFlags::GREEN);
}

TEST(EnumUtils, EnumHasValueAcceptsExactMemberNamesOnly) {
    EXPECT_TRUE(EnumUtils::EnumHasValue<EFlags>("RED"));
    // Stricter than ToEnum, which accepts numbers and surrounding blanks.
    EXPECT_FALSE(EnumUtils::EnumHasValue<EFlags>("1"));
    EXPECT_FALSE(EnumUtils::EnumHasValue<EFlags>(" RED"));
}

}  // namespace
