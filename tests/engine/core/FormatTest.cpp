/*
 * Pins down how numbers become text and come back, as tables of inputs beside the exact expected
 * result. Doubles, floats and integers go through ToString with standard letters or custom
 * patterns, and the Parse functions read text strictly by default or leniently on request. The two
 * directions meet in the shortest-form tests, where the text must parse back to the very value it
 * came from. The tests share the DoubleRow shape and no mutable state, so their order doesn't
 * matter.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

using engine::Format;
using engine::NumberParse;

namespace {

// One row of a double table. The tables differ only in which forms they cover; each is run through
// the same ToString comparison.
struct DoubleRow {
    double value;
    const char* format;
    const char* expected;
};

// Rounding works on the exact binary value and ties go away from zero, so 0.125 under "F2" gives
// 0.13 while 2.675 gives 2.67. A negative that rounds to zero loses its sign in the fixed forms,
// yet "G" keeps the sign of a real -0.0.
TEST(Format, FormatsDoublesInTheInvariantForms) {
    // The "G" rows mark where exponents begin: 1e16 is still written out and 1e17 is not, 0.0001
    // is plain and 0.00001 becomes 1E-05. The exponent carries a sign and at least two digits.
    const DoubleRow rows[] = {
        {1234567.891, "N0", "1,234,568"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234.5, "N2", "-1,234.50"},
        {999.0, "N0", "999"},
        {1000.0, "N0", "1,000"},
        {0.125, "F2", "0.13"},   // exact tie: half away from zero, as the runtime rounds
        {2.5, "F0", "3"},
        {-2.5, "N0", "-3"},
        {2.675, "F2", "2.67"},   // really 2.67499999...: the exact binary value decides
        {1.005, "0.00", "1.00"}, // really 1.00499999...
        {0.05, "0.0", "0.1"},    // really 0.05000000000000000277
        {-0.4, "F0", "0"},       // never "-0" on screen
        {-0.001, "0.00", "0.00"},
        {12.0, "0.0", "12.0"},
        {9.999, "F2", "10.00"},  // carry into a new digit
        {1234567.0, "#,##0", "1,234,567"},
        {0.0, "N2", "0.00"},
        {1e21, "N0", "1,000,000,000,000,000,000,000"},
        {0.1 + 0.2, "G15", "0.3"},
        {0.1 + 0.2, "G", "0.30000000000000004"},
        {1.0 / 3.0, "G7", "0.3333333"},
        {100.0, "G", "100"},
        {-60.0, "G", "-60"},
        {1e16, "G", "10000000000000000"},
        {1e17, "G", "1E+17"},
        {123456789012345680.0, "G", "1.2345678901234568E+17"},
        {0.0001, "G", "0.0001"},
        {0.00001, "G", "1E-05"},
        {1.5e-10, "G", "1.5E-10"},
        {1.7976931348623157e308, "G", "1.7976931348623157E+308"},
        {-0.0, "G", "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "N2", "NaN"},
        {std::numeric_limits<double>::infinity(), "G", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "F2", "-Infinity"},
    };
    for (const auto& row : rows) {
        // The value and format are streamed because all rows fail on this same source line;
        // without them a failure wouldn't tell which row it was.
        EXPECT_EQ(Format::ToString(row.value, row.format), row.expected) << row.value << " as " << row.format;
    }
}

// A float must not be widened and then formatted as a double. The switch to an exponent also
// depends on the type: 1e10f already gives 1E+10, while a double stays plain up to 1e16.
TEST(Format, FloatShortestFormRoundTripsAndUsesTheFloatsOwnDigits) {
    const struct {
        float value;
        const char* expected;
    } rows[] = {
        {0.1f, "0.1"},          // not the double expansion 0.100000001
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216"},
        {1e10f, "1E+10"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-5f, "1E-05"},
        {-1.5f, "-1.5"},
    };
    for (const auto& row : rows) {
        std::string text = Format::ToString(row.value);
        EXPECT_EQ(text, row.expected);
        // Exact equality is intended: text that is one digit short could parse to a neighbouring
        // float.
        EXPECT_EQ(Format::ParseFloat(text), row.value) << text;
    }
    // The shortest form of this value needs eight digits, 0.33333334; "G7" allows seven and so
    // gives up the round trip.
    EXPECT_EQ(Format::ToString(1.0f / 3.0f, "G7"), "0.3333333");
    EXPECT_EQ(Format::ToString(2.5f, "N0"), "3");
}

TEST(Format, DoubleShortestFormRoundTripsEveryValue) {
    // Includes the extremes: 5e-324 is the smallest subnormal, 2.2250738585072014e-308 the
    // smallest normal and 1.7976931348623157e308 the largest finite double. Only the value is
    // compared here, not the text.
    const double values[] = {0.1, 1.0 / 3.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456.789, -1e100};
    for (double v : values) EXPECT_EQ(Format::ParseDouble(Format::ToString(v)), v) << Format::ToString(v);
}

TEST(Format, FormatsIntegersExactlyBeyondDoublePrecision) {
    // This is 2^53 + 1, which no double can hold; a detour through double would end in 992 instead
    // of 993.
    EXPECT_EQ(Format::ToString(std::int64_t{9007199254740993}, "N0"), "9,007,199,254,740,993");
    // The minimum has no positive counterpart in 64 bits, so a formatter can't simply negate it
    // and print the digits.
    EXPECT_EQ(Format::ToString(std::numeric_limits<std::int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
    EXPECT_EQ(Format::ToString(std::int64_t{-1234}, "F2"), "-1234.00");
    EXPECT_EQ(Format::ToString(std::int64_t{0}, "#,##0"), "0");
    // Above the signed maximum, so the unsigned overload must not pass through std::int64_t.
    EXPECT_EQ(Format::ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format::ToString(-42), "-42");
}

// Custom patterns, each worked out by hand from the exact binary value.
TEST(Format, FormatsCustomPatterns) {
    // Where a comma stands decides its meaning. Between digit placeholders it groups; after the
    // last one it divides by 1000. In "#,##0,K" the value 1234567 is scaled to 1234.567, rounded
    // to 1235, grouped as 1,235 and followed by the literal K. Digits fill placeholders from the
    // right, which is how "(###) ###-####" splits 1234567890 into 123, 456 and 7890.
    const DoubleRow rows[] = {
        // digit placeholders and rounding half away from zero
        {1234.5678, "0", "1235"},
        {1234.5678, "0.000", "1234.568"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.4, "0", "0"},          // no "-0"
        {5.0, "000", "005"},
        {12345.0, "00", "12345"},  // digits beyond the pattern all show
        {5.0, "#0#", "05"},        // zeros from the first "0" on
        {0.0, "#", ""},
        {0.5, "#.##", ".5"},
        {1.0, "0.##", "1"},        // no point without decimals
        {1.0, "0.0#", "1.0"},
        {1.256, "0.0#", "1.26"},
        {1234.5, ".00", "1234.50"},
        // group separators and scaling commas
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234567.891, "#,#", "1,234,568"},
        {123.0, "#,##0", "123"},
        {1234567.0, "0,,", "1"},
        {1500000.0, "0,,", "2"},
        {1234567.0, "#,##0,K", "1,235K"},
        // percent
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25.6%"},
        {-0.256, "0%", "-26%"},
        // sections: positive; negative; zero
        {5.0, "0;(0)", "5"},
        {-5.0, "0;(0)", "(5)"},
        {0.0, "0;(0);'zero'", "zero"},
        {0.001, "0.0;(0.0);nil", "nil"},   // rounds to zero: the zero section
        {-0.001, "0.0;(0.0);nil", "nil"},
        {-5.0, "0;;z", "-5"},              // an empty negative section: the first one with a sign
        {3.0, "0;-0;'none'", "3"},
        // literals, quotes and escapes
        {42.0, "'#'0", "#42"},
        {42.0, "\\#0", "#42"},
        {42.0, "0' units'", "42 units"},
        {42.0, "\"x;y\"0", "x;y42"},     // a quoted ";" splits nothing
        {42.0, "0 kg", "42 kg"},
        {1234567890.0, "(###) ###-####", "(123) 456-7890"},
        {1e20, "0", "100000000000000000000"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Format::ToString(row.value, row.format), row.expected) << row.value << " as " << row.format;
    }
    EXPECT_EQ(Format::ToString(1.5f, "0.000"), "1.500");
    // Scaling has to round as well for integers: 1234.567 thousands become 1,235, not 1,234.
    EXPECT_EQ(Format::ToString(std::int64_t{1234567}, "#,##0,K"), "1,235K");
    EXPECT_EQ(Format::ToString(std::int64_t{-7}, "0;(0)"), "(7)");
    // The custom pattern must keep every integer digit too, just as "N0" does.
    EXPECT_EQ(Format::ToString(std::int64_t{9007199254740993}, "#,##0"), "9,007,199,254,740,993");
}

TEST(Format, FormatsTheStandardFormsWithAPrecision) {
    // A large precision shows the stored binary value rather than padding with zeros, as "F20"
    // does. "P" multiplies by 100 and puts a space before the sign, unlike the custom "0%". The
    // letter's case matters only for the exponent: "g3" writes a small e.
    const DoubleRow rows[] = {
        {1234.5678, "N", "1,234.57"},   // two decimals without a precision
        {1234.5678, "n0", "1,235"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "F3", "1234.568"},
        {1234.5678, "F20", "1234.56780000000003383320"},
        {0.12345, "P", "12.35 %"},
        {0.5, "P0", "50 %"},
        {-0.5, "P1", "-50.0 %"},
        {12.3456, "P0", "1,235 %"},
        {1234.5678, "G3", "1.23E+03"},
        {1234.5678, "g3", "1.23e+03"},
        {1234.5678, "G", "1234.5678"},
        {0.1, "G20", "0.10000000000000000555"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Format::ToString(row.value, row.format), row.expected) << row.value << " as " << row.format;
    }
    EXPECT_EQ(Format::ToString(std::int64_t{42}, "D5"), "00042");
    // The precision counts digits alone, so the minus comes on top of the five.
    EXPECT_EQ(Format::ToString(std::int64_t{-42}, "D5"), "-00042");
    EXPECT_EQ(Format::ToString(std::int64_t{42}, "D"), "42");
    EXPECT_EQ(Format::ToString(std::numeric_limits<std::int64_t>::min(), "D"), "-9223372036854775808");
    EXPECT_EQ(Format::ToString(std::int64_t{5}, "P0"), "500 %");
    EXPECT_EQ(Format::ToString(std::int64_t{1234567}, "N"), "1,234,567.00");
}

TEST(Format, UnknownFormLogsAnErrorAndFallsBackToTheGeneralForm) {
    engine::testing::TestRuntime runtime;
    // A bad format costs an error in the log, not the output: the value still appears in its
    // general form, and the message ends with the rejected format.
    EXPECT_EQ(Format::ToString(1.5, "X9"), "1.5");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[Format] ToString: Unsupported number format: X9"));
    EXPECT_EQ(Format::ToString(1.5, "D2"), "1.5");  // whole-number form only for integers
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[Format] ToString: Unsupported number format: D2"));
}

TEST(Format, ParsesIntegersStrictlyOrLeniently) {
    // An empty optional stands for failure, so each row states both outcomes side by side. Strict
    // takes digits with an optional minus; lenient adds one leading plus and surrounding
    // whitespace.
    const struct {
        const char* text;
        std::optional<int> strict;
        std::optional<int> lenient;
    } rows[] = {
        {"42", 42, 42},
        {"-42", -42, -42},
        {"+42", std::nullopt, 42},
        {"  7 \t", std::nullopt, 7},
        {"+-1", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, std::nullopt},  // out of range is a failure, not a wrap
        {"1,000", std::nullopt, std::nullopt},       // integers take no group separators
        {"12a", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1.0", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Format::ParseInt(row.text), row.strict) << row.text;
        EXPECT_EQ(Format::ParseInt(row.text, NumberParse::Lenient), row.lenient) << row.text;
    }
}

TEST(Format, ParsesTheFull64BitRanges) {
    EXPECT_EQ(Format::ParseLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // One past the signed maximum. The same digits are valid with a minus in front, so the range
    // check has to know the sign.
    EXPECT_EQ(Format::ParseLong("9223372036854775808"), std::nullopt);
    EXPECT_EQ(Format::ParseULong("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Format::ParseULong("18446744073709551616"), std::nullopt);
    EXPECT_EQ(Format::ParseULong("-1", NumberParse::Lenient), std::nullopt);
    // Strict unsigned parsing rejects the minus itself. Lenient accepts it when the value is zero,
    // so "-0" passes and "-1" doesn't.
    EXPECT_EQ(Format::ParseULong("-0"), std::nullopt);
    EXPECT_EQ(Format::ParseULong("-0", NumberParse::Lenient), 0u);
}

TEST(Format, ParsesFloatingPointStrictlyOrLeniently) {
    // Overflow differs from the integer parsers: 1e400 succeeds as infinity and 1e-400 as zero. A
    // comma needs a digit before it, so ",5" fails even leniently.
    const struct {
        const char* text;
        std::optional<double> strict;
        std::optional<double> lenient;
    } rows[] = {
        {"1.5", 1.5, 1.5},
        {"-0.25", -0.25, -0.25},
        {"1E+17", 1e17, 1e17},
        {"1.5e-3", 1.5e-3, 1.5e-3},
        {".5", 0.5, 0.5},
        {"5.", 5.0, 5.0},
        {"1,234.5", std::nullopt, 1234.5},  // group separators only when lenient
        {",5", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, 15.0},        // as the runtime reads it: a group separator
        {" 2.0 ", std::nullopt, 2.0},
        {"+3", std::nullopt, 3.0},
        {"1e400", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0, 0.0},
        {"Infinity", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
        {"-infinity", std::nullopt, -std::numeric_limits<double>::infinity()},
        {"inf", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Format::ParseDouble(row.text), row.strict) << row.text;
        EXPECT_EQ(Format::ParseDouble(row.text, NumberParse::Lenient), row.lenient) << row.text;
    }
    // NaN compares unequal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(*Format::ParseDouble("NaN")));
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    EXPECT_EQ(Format::ParseFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Format::ParseFloat("0.1"), 0.1f);  // rounded once, straight to float
}

}  // namespace
