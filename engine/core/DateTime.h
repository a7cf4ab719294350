#pragma once
// Calendar time as the game's saves and the network clock know it: 100-ns ticks since
// 0001-01-01 00:00:00 in the proleptic Gregorian calendar, with a kind saying whether the
// ticks are universal, local or unspecified. Texts use the invariant culture (English month and
// day names), never the locale.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A signed length of time in 100-ns ticks.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    /// Days, hours, minutes, seconds and milliseconds added up (any may be negative).
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    /// Rounded to the nearest tick; NaN gives zero and lengths past the range saturate.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    [[nodiscard]] constexpr std::int64_t Ticks() const { return _ticks; }
    /// Whole days; the components below are the remainder, with the sign of the span.
    [[nodiscard]] int Days() const;
    [[nodiscard]] int Hours() const;
    [[nodiscard]] int Minutes() const;
    [[nodiscard]] int Seconds() const;
    [[nodiscard]] int Milliseconds() const;
    [[nodiscard]] double TotalDays() const;
    [[nodiscard]] double TotalHours() const;
    [[nodiscard]] double TotalMinutes() const;
    [[nodiscard]] double TotalSeconds() const;
    [[nodiscard]] double TotalMilliseconds() const;

    /// The constant form "[-][d.]hh:mm:ss[.fffffff]", e.g. "1.02:03:04.5000000".
    [[nodiscard]] std::string ToString() const;

    /// Sums and differences saturate at the 64-bit tick range instead of wrapping.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

/// Whether a date-time's ticks are universal, local or unspecified.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5, Saturday = 6 };

/// How ParseExact treats zones (flags, combined with |).
enum class DateTimeStyles : unsigned {
    None = 0,
    /// Text without a zone is universal time (converted to local unless AdjustToUniversal).
    AssumeUniversal = 1,
    /// Text without a zone is local time.
    AssumeLocal = 2,
    /// The result is universal time.
    AdjustToUniversal = 4,
    /// A "Z" keeps the result universal, an offset gives local, no zone stays unspecified.
    RoundtripKind = 8,
};
constexpr DateTimeStyles operator|(DateTimeStyles a, DateTimeStyles b) {
    return static_cast<DateTimeStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(DateTimeStyles set, DateTimeStyles flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

class DateTime {
public:
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00, the Unix epoch.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    /// `ticks` clamped to [0, MaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// A calendar date and time; throws std::out_of_range for an impossible one (a programming
    /// error; use FromParts for data).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    /// The same as the constructor, but nothing for an impossible date.
    [[nodiscard]] static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                                           int second = 0, int millisecond = 0,
                                                           DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    /// The current universal time from the now source.
    static DateTime UtcNow();
    /// The current local time.
    static DateTime Now();
    /// Replaces the clock with `source`, returning universal ticks; an empty function restores
    /// the system clock. Reset by engine::Statics.
    static void SetNowSource(std::function<std::int64_t()> source);
    /// Fixes the local zone's offset from universal time (tests); nothing restores the system
    /// zone rules. Reset by engine::Statics.
    static void SetLocalUtcOffset(std::optional<TimeSpan> offset);
    /// The local zone's offset from universal time at the universal instant `utc`.
    static TimeSpan LocalUtcOffset(const DateTime& utc);

    [[nodiscard]] std::int64_t Ticks() const { return _ticks; }
    [[nodiscard]] DateTimeKind Kind() const { return _kind; }
    [[nodiscard]] int Year() const;
    /// 1..12.
    [[nodiscard]] int Month() const;
    /// 1..31.
    [[nodiscard]] int Day() const;
    [[nodiscard]] int Hour() const;
    [[nodiscard]] int Minute() const;
    [[nodiscard]] int Second() const;
    [[nodiscard]] int Millisecond() const;
    [[nodiscard]] engine::DayOfWeek DayOfWeek() const;
    /// 1..366.
    [[nodiscard]] int DayOfYear() const;
    /// Midnight of the same day, same kind.
    [[nodiscard]] DateTime Date() const;
    [[nodiscard]] TimeSpan TimeOfDay() const;
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    /// Local form; an unspecified time is taken as universal, a local one is returned as it is.
    [[nodiscard]] DateTime ToLocalTime() const;
    /// Universal form; an unspecified time is taken as local, a universal one is returned as it is.
    [[nodiscard]] DateTime ToUniversalTime() const;
    /// The same ticks with another kind.
    [[nodiscard]] DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

    /// The 64-bit form that keeps the kind in the top two bits; local times are stored as their
    /// universal instant so they read back right in another zone.
    [[nodiscard]] std::int64_t ToBinary() const;
    static DateTime FromBinary(std::int64_t data);

    /// Arithmetic keeps the kind and saturates at MinValue / MaxValue.
    [[nodiscard]] DateTime Add(TimeSpan span) const;
    [[nodiscard]] DateTime AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
    [[nodiscard]] DateTime AddMilliseconds(double value) const { return Add(TimeSpan::FromMilliseconds(value)); }
    [[nodiscard]] DateTime AddSeconds(double value) const { return Add(TimeSpan::FromSeconds(value)); }
    [[nodiscard]] DateTime AddMinutes(double value) const { return Add(TimeSpan::FromMinutes(value)); }
    [[nodiscard]] DateTime AddHours(double value) const { return Add(TimeSpan::FromHours(value)); }
    [[nodiscard]] DateTime AddDays(double value) const { return Add(TimeSpan::FromDays(value)); }
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(_ticks - other._ticks); }

    /// Comparison looks at the ticks only, not the kind.
    bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

    /// The invariant general form "MM/dd/yyyy HH:mm:ss".
    [[nodiscard]] std::string ToString() const;
    /// Custom patterns (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm s ss f..fffffff
    /// F..FFFFFFF t tt K z zz zzz, 'quoted' and "quoted" text, \c, ':' and '/') or one-letter
    /// standard forms: "o"/"O" round trip, "r"/"R" RFC 1123, "s" sortable, "u" universal
    /// sortable, "G" "g" "d" "D" "T" "t" "F" "f" "M" "Y" invariant forms.
    [[nodiscard]] std::string ToString(std::string_view format) const;

    /// Reads `text` that matches `format` (same patterns as ToString) exactly; nothing when it
    /// does not, or when a day name disagrees with the date. A quoted 'GMT' counts as universal.
    [[nodiscard]] static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                                            DateTimeStyles styles = DateTimeStyles::None);
    /// Reads an invariant text in any of the common forms: general "M/d/yyyy H:mm:ss" (also with
    /// "h:mm:ss tt" or no time), "yyyy-MM-dd[ HH:mm:ss]", round trip, sortable and RFC 1123, with
    /// blanks around it allowed.
    [[nodiscard]] static std::optional<DateTime> Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
