/*
 * Pins down which texts the number parsers accept and which texts the formatters write. Each
 * parser reports success through its return value and hands the number back through a reference.
 * The table loops compare the success flag first and look at the number only when success was
 * expected, so they don't depend on what a failed parse leaves behind. One test swaps the global
 * locale around a single parse to show that the result doesn't follow it.
 */
#include "framework/NumberText.h"

#include <cstdint>
#include <locale>
#include <string>

#include <gtest/gtest.h>

namespace {

using TavikEngine::NumberText;

TEST(NumberText, IntegerTextsAllowBlanksAndOneSign) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
    };
    const Case cases[] = {
        {"3", true, 3},       {" 3 ", true, 3},    {"\t-3\n", true, -3},  {"+4", true, 4},
        {"-2147483648", true, -2147483648LL},    {"2147483648", false, 0},  // one past int32
        {"3.0", false, 0},    {"1,000", false, 0}, {"", false, 0},        {"--1", false, 0},
        {"- 1", false, 0},    {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(NumberText::ParseInt32(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // The limits of the 64-bit types. The digits 9223372036854775808 are one past INT64_MAX, yet
    // with a minus sign they are exactly INT64_MIN, so a parser can't read them as a positive
    // signed number and negate afterwards.
    std::int64_t big = 0;
    EXPECT_TRUE(NumberText::ParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_FALSE(NumberText::ParseInt64("9223372036854775808", big));
    std::uint64_t unsignedValue = 0;
    EXPECT_TRUE(NumberText::ParseUInt64("18446744073709551615", unsignedValue));
    // A minus sign alone doesn't fail an unsigned parse: "-0" is still zero, while "-1" has no
    // unsigned value.
    EXPECT_TRUE(NumberText::ParseUInt64("-0", unsignedValue));
    EXPECT_FALSE(NumberText::ParseUInt64("-1", unsignedValue));
}

TEST(NumberText, RealTextsTakePointExponentAndThousandsSeparators) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"2.5", true, 2.5},   {" -2.5 ", true, -2.5}, {".5", true, 0.5},    {"5.", true, 5.0},
        {"1e3", true, 1000},  {"+1.5E-1", true, 0.15}, {"1,000.5", true, 1000.5},
        {"2,5", true, 25},    // "," is only ever the thousands separator, never a decimal point
        {"1.000,5", false, 0}, {",5", false, 0},     {"abc", false, 0},    {"", false, 0},
        {"1.5.2", false, 0},  {"inf", false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(NumberText::ParseDouble(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    float single = 0;
    // 3000000000 is above the int32 maximum of 2147483647, so the text can't take a detour through
    // a 32-bit integer.
    EXPECT_TRUE(NumberText::ParseFloat("3000000000", single));
    EXPECT_FLOAT_EQ(single, 3e9f);
}

// A locale whose decimal separator is a comma, as on many phones.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(NumberText, ReadsTheSameUnderACommaDecimalLocale) {
    // The new locale owns the facet and deletes it, so this new needs no delete here. The old
    // global locale goes back before the expectations run, so a mismatch can't leave the decimal
    // comma in place for later tests.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    double value = 0;
    const bool ok = NumberText::ParseDouble("2.5", value);
    std::locale::global(previous);
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST(NumberText, TruthValuesIgnoreCaseAndBlanks) {
    bool value = false;
    // The same variable serves both parses: it starts false, so the first must write true and the
    // second must write false over it.
    EXPECT_TRUE(NumberText::ParseBool(" TRUE ", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(NumberText::ParseBool("False", value));
    EXPECT_FALSE(value);
    EXPECT_FALSE(NumberText::ParseBool("yes", value));
    EXPECT_FALSE(NumberText::ParseBool("1", value));
}

TEST(NumberText, FormatsTheShortestRoundTripText) {
    EXPECT_EQ(NumberText::FormatDouble(2.5), "2.5");
    EXPECT_EQ(NumberText::FormatDouble(5.0), "5");
    // 0.1 has no exact binary form; seventeen digits would print 0.10000000000000001, but "0.1"
    // already reads back as the same double.
    EXPECT_EQ(NumberText::FormatDouble(0.1), "0.1");
    EXPECT_EQ(NumberText::FormatDouble(-1e20), "-1e+20");
    EXPECT_STREQ(NumberText::FormatBool(true), "True");
}

}  // namespace
