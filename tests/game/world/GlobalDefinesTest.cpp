/*
 * Pins the text format of money amounts and the order of the suffix table.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/world/GlobalDefines.h"

namespace {

TEST(GlobalDefines, FormatsMoneyAsGroupedWholeNumbers) {
    struct Row {
        double value;
        bool decimalsUnderThousand;
        const char* text;
    };
    const Row rows[] = {
        {999.5, false, "1,000"},            // decimals are rounded away
        {1234567.6, false, "1,234,568"},
        {5000000, false, "5,000,000"},      // no thresholds, so no suffix
        {-1500, false, "-1,500"},           // the sign stays
        {0, false, "0"},
        {12.5, true, "12.50"},
        {1200, true, "1,200"},              // two decimals only below a thousand
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GlobalDefines::DoubleToFormattedString(row.value, std::nullopt, false, row.decimalsUnderThousand), row.text)
            << row.value;
    }
}

TEST(GlobalDefines, SuffixListSkipsWAsSecondLetter) {
    EXPECT_EQ(GlobalDefines::MONEY_SUFFIX[0], "M");
    EXPECT_EQ(GlobalDefines::MONEY_SUFFIX[3], "Q");
    // Leaving out W gives 25 suffixes per first letter. AA is at 4, so AX, the 23rd, is at 4 + 22
    // = 26, and DZ closes the fourth block at 4 + 4 * 25 - 1 = 103.
    EXPECT_EQ(GlobalDefines::MONEY_SUFFIX[4], "AA");
    EXPECT_EQ(GlobalDefines::MONEY_SUFFIX[26], "AX");
    EXPECT_EQ(GlobalDefines::MONEY_SUFFIX[103], "DZ");
}

}  // namespace
