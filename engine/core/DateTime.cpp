/*
 * Implements time spans and calendar dates as 64-bit counts of 100-nanosecond ticks, with dates
 * counted from 0001-01-01. Calendar fields become ticks through TicksFromParts, and the getters
 * divide the ticks down again, using CivilFromDays for year, month and day. The current time and
 * the local offset come from one shared ClockState, whose overrides replace the system clock and
 * time zone when set. Conversions between local and universal time, and the binary form of local
 * times, depend on that offset. Adding spans saturates, and dates built from ticks are clamped to
 * the range 0 to MaxTicks.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "engine/base/Statics.h"

namespace engine {

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochDays = 719'162;

// ToBinary's layout: two kind bits above 62 bits of ticks.
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
// FromBinary tests this bit first, so a value with both kind bits set is read as local.
constexpr std::uint64_t kKindLocal = 0x8000'0000'0000'0000ull;
// One more than kTicksMask. Adding it to a small negative tick count gives a value that fits the
// 62 bits, and subtracting it restores the count.
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

struct ClockState {
    // Returns universal ticks since 0001-01-01; when empty, the system clock is used.
    std::function<std::int64_t()> nowSource;
    // When set, applies to every instant, with no daylight saving changes; when empty, the system
    // time zone is asked.
    std::optional<TimeSpan> localOffset;
};

// Built on first use, so it is ready even if another static initializer asks for the time.
ClockState& Clock() {
    static ClockState state;
    return state;
}

// Drops both overrides at a statics reset, so they don't carry over into the next run.
const bool s_registered = Statics::Register([] { Clock() = ClockState{}; });

std::int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // A period of 1/10,000,000 second is one tick; UnixEpochTicks then moves the origin from 1970
    // to 0001.
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kInt64Max : kInt64Min;
    return sum;
}

std::int64_t ClampTicks(std::int64_t ticks) { return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks); }

// Rounds to the nearest tick, halves away from zero: 1.5 seconds gives 15,000,000 ticks. NaN
// becomes an empty span.
TimeSpan FromUnits(double value, double ticksPerUnit) {
    double ticks = value * ticksPerUnit;
    if (std::isnan(ticks)) return TimeSpan(0);
    // The constant is 2^63, just past the largest 64-bit value. Both limits are tested before
    // llround, whose result is unspecified when it doesn't fit.
    if (ticks >= 9.2233720368547758e18) return TimeSpan(kInt64Max);
    if (ticks <= -9.2233720368547758e18) return TimeSpan(kInt64Min);
    return TimeSpan(std::llround(ticks));
}

// Civil date of a day number (days since 0001-01-01), after Howard Hinnant's algorithm.
struct Civil {
    int year, month, day;
};

// Works in eras of 400 years (146,097 days) and in years that start on 1 March, which puts the
// leap day at the end. Day 719,162 gives z = 719,468, era 4, doe 135,080, yoe 369, doy 306 and mp
// 10, which is 1 January 1970.
Civil CivilFromDays(std::int64_t dayNumber) {
    // Moves the origin to 0000-03-01, so day 0 becomes 306.
    std::int64_t z = dayNumber - kEpochDays + 719'468;
    std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    auto doe = static_cast<unsigned>(z - era * 146'097);
    unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. Every run of five months from there has 153 days (31, 30, 31,
    // 30, 31), which lets integer division find the month without a table.
    unsigned mp = (5 * doy + 2) / 153;
    unsigned d = doy - (153 * mp + 2) / 5 + 1;
    unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, so they get one year added back.
    auto y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
    return {y, static_cast<int>(m), static_cast<int>(d)};
}

// Inverse of CivilFromDays, with the same March-based years: 1970-01-01 becomes year 1969, mp 10,
// doy 306 and returns 719,162. It doesn't check its arguments; TicksFromParts does that first.
std::int64_t DaysFromCivil(int year, int month, int day) {
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    auto yoe = static_cast<unsigned>(y - era * 400);
    unsigned mp = static_cast<unsigned>(month > 2 ? month - 3 : month + 9);
    unsigned doy = (153 * mp + 2) / 5 + static_cast<unsigned>(day) - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468 + kEpochDays;
}

// Out-of-range fields give nullopt and are never carried over: 29 February is accepted for 2024
// but refused for 2023, and second 60 is refused.
std::optional<std::int64_t> TicksFromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DateTime::DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    std::int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay;
    ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond;
    return ticks + millisecond * TimeSpan::TicksPerMillisecond;
}

// The system zone's offset at that instant, daylight saving included, positive east of Greenwich;
// zero when the conversion fails.
TimeSpan SystemOffset(std::int64_t utcTicks) {
    std::time_t seconds = static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return TimeSpan(0);
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
             milliseconds * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, static_cast<double>(TicksPerMillisecond));
}
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, static_cast<double>(TicksPerDay)); }

// Days to Milliseconds are the separate parts of the span, while the Total getters give the whole
// span in one unit. Parts of a negative span are negative too: -90 minutes has Hours -1 and
// Minutes -30, and TotalHours -1.5.
int TimeSpan::Days() const { return static_cast<int>(_ticks / TicksPerDay); }
int TimeSpan::Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
int TimeSpan::Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
int TimeSpan::Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
int TimeSpan::Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }
double TimeSpan::TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
double TimeSpan::TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
double TimeSpan::TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
double TimeSpan::TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
double TimeSpan::TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAdd(_ticks, other._ticks)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return *this + (-other); }
// The most negative count has no positive counterpart, so it becomes the largest one instead of
// overflowing.
TimeSpan TimeSpan::operator-() const { return TimeSpan(_ticks == kInt64Min ? kInt64Max : -_ticks); }

// Days and the seven-digit fraction appear only when they aren't zero: 36 hours prints as
// "1.12:00:00" and 90.5 seconds as "00:01:30.5000000". The longest result has 26 characters, well
// within the buffer.
std::string TimeSpan::ToString() const {
    // Work on the unsigned magnitude so the most negative span prints too.
    std::uint64_t magnitude = _ticks < 0 ? 0 - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    std::uint64_t days = magnitude / TicksPerDay;
    std::uint64_t rest = magnitude % TicksPerDay;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s", _ticks < 0 ? "-" : "");
    if (days > 0) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(rest / TicksPerHour),
                       static_cast<unsigned long long>(rest / TicksPerMinute % 60),
                       static_cast<unsigned long long>(rest / TicksPerSecond % 60));
    if (rest % TicksPerSecond != 0) {
        std::snprintf(buf + n, sizeof buf - n, ".%07llu", static_cast<unsigned long long>(rest % TicksPerSecond));
    }
    return buf;
}

// ---- DateTime: construction and clock ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ClampTicks(ticks)), _kind(kind) {}

// Throws on an impossible date or time; FromParts makes the same check but returns nullopt.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind) {
    std::optional<std::int64_t> ticks = TicksFromParts(year, month, day, hour, minute, second, millisecond);
    if (!ticks) throw std::out_of_range("DateTime: impossible date or time");
    _ticks = *ticks;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    std::optional<std::int64_t> ticks = TicksFromParts(year, month, day, hour, minute, second, millisecond);
    if (!ticks) return std::nullopt;
    return DateTime(*ticks, kind);
}

DateTime DateTime::UtcNow() {
    const auto& source = Clock().nowSource;
    // The source is called on each read, and the constructor clamps what it returns.
    return DateTime(source ? source() : SystemUtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

void DateTime::SetNowSource(std::function<std::int64_t()> source) { Clock().nowSource = std::move(source); }
void DateTime::SetLocalUtcOffset(std::optional<TimeSpan> offset) { Clock().localOffset = offset; }

// Reads the ticks as universal whatever the kind of `utc`, so callers must pass a universal
// instant.
TimeSpan DateTime::LocalUtcOffset(const DateTime& utc) {
    const auto& fixed = Clock().localOffset;
    return fixed ? *fixed : SystemOffset(utc._ticks);
}

// ---- calendar ----

int DateTime::Year() const { return CivilFromDays(_ticks / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / TimeSpan::TicksPerDay).day; }
int DateTime::Hour() const { return static_cast<int>(_ticks / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(_ticks / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_ticks / TimeSpan::TicksPerMillisecond % 1000); }

// Sunday is 0: day 719,162 (1970-01-01) gives 719,163 % 7 = 4, a Thursday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    std::int64_t days = _ticks / TimeSpan::TicksPerDay;
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 gives 0.
int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// ---- zones ----

DateTime DateTime::ToLocalTime() const {
    // Only local times return unchanged; an unspecified one is converted as if it were universal.
    // ToUniversalTime does the opposite and takes an unspecified time as local.
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(SaturatingAdd(_ticks, LocalUtcOffset(*this).Ticks()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset belongs to the universal instant; a first guess from the local ticks is exact
    // except within an hour of a zone change.
    TimeSpan guess = LocalUtcOffset(DateTime(_ticks, DateTimeKind::Utc));
    DateTime utc(SaturatingAdd(_ticks, -guess.Ticks()), DateTimeKind::Utc);
    // Looked up again at the estimated instant. If a zone goes from +1 to +2 hours at 01:00
    // universal, local 01:30 first guesses +2 and lands on 23:30 the day before, where the offset
    // is +1, so the result is 00:30.
    TimeSpan offset = LocalUtcOffset(utc);
    return DateTime(SaturatingAdd(_ticks, -offset.Ticks()), DateTimeKind::Utc);
}

// Local times are stored as universal ticks, so they keep their instant when read back under
// another offset. Unspecified times carry no kind bits.
std::int64_t DateTime::ToBinary() const {
    if (_kind == DateTimeKind::Utc) return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | kKindUtc);
    if (_kind == DateTimeKind::Unspecified) return _ticks;
    // Unclamped, so early local times keep their instant.
    std::int64_t stored = _ticks - LocalUtcOffset(ToUniversalTime()).Ticks();
    if (stored < 0) stored += kTicksCeiling;  // early local times wrap into the top of the range
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(stored) | kKindLocal);
}

DateTime DateTime::FromBinary(std::int64_t data) {
    auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kKindLocal) != 0) {
        // Ticks within a day of the ceiling are wrapped negatives from ToBinary, since dates up to
        // year 9999 stay far below it.
        if (ticks > kTicksCeiling - TimeSpan::TicksPerDay) ticks -= kTicksCeiling;
        // Clamped, so it serves only for the offset lookup; the offset is added to the unclamped
        // ticks. Local 0001-01-01 00:00 at +2 hours is stored as -72,000,000,000 wrapped, and
        // comes back as exactly 0.
        DateTime utc(ticks, DateTimeKind::Utc);
        ticks += LocalUtcOffset(utc).Ticks();
        return DateTime(ticks, DateTimeKind::Local);
    }
    return DateTime(ticks, (bits & kKindUtc) != 0 ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

// Stops at the first or last representable date instead of failing, and keeps the kind.
DateTime DateTime::Add(TimeSpan span) const { return DateTime(ClampTicks(SaturatingAdd(_ticks, span.Ticks())), _kind); }

}  // namespace engine
