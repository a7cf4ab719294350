/*
 * Checks calendar dates and time spans counted in ticks of 100 nanoseconds: their fields, limits,
 * arithmetic, zone conversion, binary form, formatting and parsing. The fixture fixes the local
 * zone, so expected local times do not depend on the machine. A date also carries a kind, which
 * steers conversion and the printed zone but not equality, so tests that care about the kind check
 * it separately. Text that does not parse gives an empty result, while the constructor throws on
 * an impossible date.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DateTimeStyles;
using engine::TimeSpan;

namespace {

class DateTimeTest : public engine::testing::RuntimeTest {
protected:
    void SetUp() override {
        DateTime::SetLocalUtcOffset(TimeSpan(0, 2, 0, 0));  // a zone two hours east
    }
};

TEST_F(DateTimeTest, SplitsTicksIntoCalendarFields) {
    DateTime t(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.DayOfWeek(), engine::DayOfWeek::Thursday);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // A millisecond has 10,000 ticks, so 9999 more after .999 reach the very last tick of year
    // 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(DateTime().DayOfWeek(), engine::DayOfWeek::Monday);
}

// FromParts reports a bad date through its result, so callers can test it without catching. Years
// start at 1 and hours end at 23; 2000 is a leap year because it divides by 400.
TEST_F(DateTimeTest, RefusesImpossibleDates) {
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));  // century, not a leap year
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_THROW(DateTime(2024, 4, 31), std::out_of_range);
}

TEST_F(DateTimeTest, ArithmeticAndComparisonUseTicksAndSaturate) {
    DateTime a(2024, 12, 31, 23, 0, 0);
    DateTime b = a + TimeSpan::FromHours(2);
    EXPECT_EQ(b.Year(), 2025);
    EXPECT_EQ(b.Hour(), 1);
    EXPECT_EQ((b - a).TotalSeconds(), 7200.0);
    EXPECT_LT(a, b);
    EXPECT_EQ(a.WithKind(DateTimeKind::Utc), a);  // the kind does not take part
    // Results past either end of the calendar stay at that end and do not wrap.
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    EXPECT_EQ(a.AddDays(1).Kind(), a.Kind());
}

TEST_F(DateTimeTest, TimeSpanConvertsUnitsAndPrintsTheConstantForm) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    // 0.00005 ms is half a tick, and the half rounds up to 1.
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);  // nearest tick, not truncated
    // A value too large for the tick count stops at the maximum, and NaN becomes zero.
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    TimeSpan span(1, 2, 3, 4, 500);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 26.0 + 3.0 / 60 + 4.5 / 3600);
    EXPECT_EQ(span.ToString(), "1.02:03:04.5000000");
    EXPECT_EQ((-TimeSpan::FromMinutes(90)).ToString(), "-01:30:00");
    // The smallest 64-bit value has no positive counterpart, so printing cannot simply negate it
    // and format the rest.
    EXPECT_EQ(TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::min()).ToString(), "-10675199.02:48:05.4775808");
    // Fields carry the sign of the span: -90 minutes are -1 hour and -30 minutes.
    EXPECT_EQ((-TimeSpan::FromMinutes(90)).Minutes(), -30);
}

TEST_F(DateTimeTest, ClockComesFromTheNowSource) {
    DateTime::SetNowSource([] { return DateTime(2030, 6, 1, 12, 0, 0).Ticks(); });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2030, 6, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    // The source supplies universal ticks, and Now adds the fixture's two hours: 12:00 becomes
    // 14:00.
    EXPECT_EQ(DateTime::Now(), DateTime(2030, 6, 1, 14, 0, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    // The reset drops the injected source, which would otherwise outlast this check.
    engine::Statics::ResetAll();
    EXPECT_GT(DateTime::UtcNow().Year(), 2020);  // the system clock again
}

TEST_F(DateTimeTest, ConvertsBetweenZonesByKind) {
    DateTime utc(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToLocalTime(), DateTime(2024, 5, 1, 12, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    // Unspecified counts as universal going local, and as local going universal.
    DateTime plain(2024, 5, 1, 10, 0, 0);
    EXPECT_EQ(plain.ToLocalTime().Hour(), 12);
    EXPECT_EQ(plain.ToUniversalTime().Hour(), 8);
}

TEST_F(DateTimeTest, BinaryFormKeepsKindAndInstant) {
    DateTime utc(2024, 5, 1, 10, 0, 0, 0, DateTimeKind::Utc);
    // The kind sits in the two top bits above the ticks: universal sets the second highest, and
    // unspecified sets neither, so its binary form is just the ticks.
    EXPECT_EQ(utc.ToBinary(), static_cast<std::int64_t>(0x4000'0000'0000'0000ull | static_cast<std::uint64_t>(utc.Ticks())));
    DateTime plain(2024, 5, 1, 10, 0, 0);
    EXPECT_EQ(plain.ToBinary(), plain.Ticks());
    DateTime local = utc.ToLocalTime();
    std::int64_t data = local.ToBinary();
    EXPECT_LT(data, 0);  // the local flag is the top bit
    // A local time is stored as its universal instant. Read back five hours west, 10:00 universal
    // shows as 05:00 local, yet it is still the same instant.
    DateTime::SetLocalUtcOffset(TimeSpan(0, -5, 0, 0));  // read back in another zone
    DateTime back = DateTime::FromBinary(data);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToUniversalTime(), utc);
    EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()).Kind(), DateTimeKind::Utc);
    // A local time just after the calendar start stores a negative instant that wraps.
    DateTime::SetLocalUtcOffset(TimeSpan(0, 2, 0, 0));
    // 01:00 local less the two-hour offset is one hour before the calendar start, so the stored
    // instant is below zero.
    DateTime early(1, 1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(DateTime::FromBinary(early.ToBinary()), early);
}

TEST_F(DateTimeTest, FormatsPatternsInTheInvariantCulture) {
    DateTime t(2024, 3, 7, 9, 5, 3, 42);
    // Quoted text and a character after a backslash are copied as they are. The percent sign makes
    // a lone d mean the day number and not a standard format. F digits drop trailing zeros, where
    // the seven digits of "o" are always written.
    const struct {
        const char* format;
        const char* expected;
    } rows[] = {
        {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "Thu, 07 Mar 2024 09:05:03 GMT"},
        {"dd-MM-yy_HH.mm.ss", "07-03-24_09.05.03"},
        {"yyyy-MM-dd HH:mm:ss", "2024-03-07 09:05:03"},
        {"o", "2024-03-07T09:05:03.0420000"},
        {"G", "03/07/2024 09:05:03"},
        {"dddd d MMMM", "Thursday 7 March"},
        {"h:mm tt", "9:05 AM"},
        {"HH:mm:ss.FFF", "09:05:03.042"},
        {"%d", "7"},
        {"'quoted' \\y", "quoted y"},
    };
    for (const auto& row : rows) EXPECT_EQ(t.ToString(row.format), row.expected) << row.format;
    EXPECT_EQ(t.ToString(), "03/07/2024 09:05:03");
    EXPECT_EQ(DateTime(2024, 3, 7, 9, 5, 3).ToString("ss.FFF"), "03");  // an empty fraction drops its point
    EXPECT_EQ(DateTime(2024, 3, 7, 0, 0, 0).ToString("hh tt"), "12 AM");
    // The "o" form ends according to the kind: nothing for unspecified, as in the table, Z for
    // universal and the offset for local.
    EXPECT_EQ(t.WithKind(DateTimeKind::Utc).ToString("o"), "2024-03-07T09:05:03.0420000Z");
    EXPECT_EQ(t.WithKind(DateTimeKind::Local).ToString("o"), "2024-03-07T09:05:03.0420000+02:00");
    EXPECT_EQ(t.WithKind(DateTimeKind::Local).ToString("zz"), "+02");
}

TEST_F(DateTimeTest, PatternsRoundTrip) {
    DateTime t(2024, 3, 7, 21, 5, 3);
    const char* patterns[] = {
        "ddd, dd MMM yyyy HH:mm:ss 'GMT'", "dd-MM-yy_HH.mm.ss", "yyyy-MM-dd HH:mm:ss", "G", "o",
        "dddd, d MMMM yyyy h:mm:ss tt",
    };
    for (const char* pattern : patterns) {
        std::string text = t.ToString(pattern);
        // Together the styles read text without a zone as universal and leave it so. With
        // AssumeUniversal alone the result would turn local, two hours later than t.
        EXPECT_EQ(DateTime::ParseExact(text, pattern, DateTimeStyles::AdjustToUniversal | DateTimeStyles::AssumeUniversal), t)
            << pattern << ": " << text;
    }
    // The extra ticks fill all seven fraction digits, so a lost digit would show.
    DateTime precise = DateTime(2024, 3, 7, 21, 5, 3, 0, DateTimeKind::Utc).AddTicks(1234567);
    auto back = DateTime::ParseExact(precise.ToString("o"), "o", DateTimeStyles::RoundtripKind);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, precise);
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeTest, HeaderDateIsReadAsUniversalAndMadeLocal) {
    // The quoted GMT is only literal text and sets no zone, so the style has to say that the time
    // is universal. 08:30 then becomes 10:30 local.
    auto t = DateTime::ParseExact("Tue, 05 Nov 2024 08:30:00 GMT", "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
                                  DateTimeStyles::AssumeUniversal);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Kind(), DateTimeKind::Local);
    EXPECT_EQ(*t, DateTime(2024, 11, 5, 10, 30, 0));
    auto plain = DateTime::ParseExact("2024-11-05 08:30:00", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Kind(), DateTimeKind::Unspecified);
    // Here the text carries its own offset: 08:30 at -03:00 is 11:30 universal.
    auto offset = DateTime::ParseExact("2024-11-05T08:30:00.0000000-03:00", "o", DateTimeStyles::AdjustToUniversal);
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, DateTime(2024, 11, 5, 11, 30, 0));
}

TEST_F(DateTimeTest, ParseExactRefusesTextThatDoesNotMatch) {
    const char* pattern = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
    // Each text but the empty one breaks the pattern in a single place, so a row that parses
    // points at the rule that was lost.
    const char* texts[] = {
        "Wed, 05 Nov 2024 08:30:00 GMT",   // 5 Nov 2024 was a Tuesday
        "Tue, 5 Nov 2024 08:30:00 GMT",    // dd needs two digits
        "Tue, 05 Nov 2024 08:30:00 UTC",
        "Tue, 05 Nov 2024 08:30:00 GMT ",  // trailing text
        "Tue, 31 Nov 2024 08:30:00 GMT",
        "Tue, 05 Nov 2024 24:30:00 GMT",
        "Tue, 05 Xyz 2024 08:30:00 GMT",
        "",
    };
    for (const char* text : texts) EXPECT_FALSE(DateTime::ParseExact(text, pattern)) << text;
    // Only the day and month names change case here; the quoted GMT is still written as in the
    // pattern.
    EXPECT_TRUE(DateTime::ParseExact("tue, 05 nov 2024 08:30:00 GMT", pattern));  // names ignore case
}

TEST_F(DateTimeTest, ParseReadsTheCommonInvariantForms) {
    const struct {
        const char* text;
        DateTime expected;
    } rows[] = {
        {"03/07/2024 21:05:03", DateTime(2024, 3, 7, 21, 5, 3)},
        {" 3/7/2024 9:05:03 PM ", DateTime(2024, 3, 7, 21, 5, 3)},
        {"3/7/2024", DateTime(2024, 3, 7)},
        {"2024-03-07 21:05:03", DateTime(2024, 3, 7, 21, 5, 3)},
        {"2024-03-07T21:05:03.5", DateTime(2024, 3, 7, 21, 5, 3, 500)},
    };
    // Slashed dates are read month first, so 3/7 is 7 March. Blanks at the ends are skipped, a
    // missing time means midnight, and a fraction of .5 is 500 milliseconds.
    for (const auto& row : rows) EXPECT_EQ(DateTime::Parse(row.text), row.expected) << row.text;
    // Dots are not an accepted date separator, so the text is refused and not guessed at.
    EXPECT_FALSE(DateTime::Parse("07.03.2024"));
    EXPECT_FALSE(DateTime::Parse("not a date"));
}

}  // namespace
