// DateTime's text forms: custom patterns, the one-letter standard forms, and exact parsing.

#include <array>
#include <cstdio>
#include <vector>

#include "engine/core/DateTime.h"

namespace engine {

namespace {

// Indexed by month number minus one. The short names are the first three letters, so those have to
// stay distinct.
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                  "July",    "August",   "September", "October", "November", "December"};
// In the order of the DayOfWeek enum, because formatting indexes by the enum value and Assemble
// compares a parsed index with it.
constexpr std::array<const char*, 7> kDays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// "yy" reads 00..49 as 20xx and 50..99 as 19xx.
constexpr int kTwoDigitYearMax = 2049;

// ---- patterns ----

struct Token {
    char letter = 0;  // 0 for literal text
    // Length of the letter run, which picks the width or the name form; 0 for literal text and for
    // the quoted GMT token.
    int count = 0;
    std::string literal;
};

// 'G' is not among these, so an unquoted G in a pattern is literal text and cannot be confused
// with the 'G' token Tokenize makes from a quoted GMT.
bool IsFieldLetter(char c) {
    switch (c) {
        case 'd': case 'M': case 'y': case 'h': case 'H': case 'm': case 's': case 'f': case 'F':
        case 't': case 'K': case 'z':
            return true;
        default:
            return false;
    }
}

// Gives an empty view for a letter without a standard form, and Tokenize then reads the letter as
// a custom pattern: "H" alone is the hour, while "d" alone is a whole date. The Z of "u" and the
// GMT of "r" are quoted text, so formatting writes the value's own fields beside them without
// converting to universal time.
std::string_view StandardPattern(char letter) {
    switch (letter) {
        case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'T': return "HH:mm:ss";
        case 't': return "HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'M': case 'm': return "MMMM dd";
        case 'Y': case 'y': return "yyyy MMMM";
        default: return {};
    }
}

// Extends the last token when it is literal, so quoted, escaped and plain characters side by side
// become one token. A 'G' token has a nonzero letter and is not extended.
void PushLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (!tokens.empty() && tokens.back().letter == 0) {
        tokens.back().literal += text;
    } else {
        tokens.push_back({0, 0, std::string(text)});
    }
}

// Cuts a pattern into runs of one field letter and literal text. A one-letter pattern is a
// standard form; "%x" is the single custom field x.
std::vector<Token> Tokenize(std::string_view format) {
    // Has to come before the scan: "d" means MM/dd/yyyy here, and the bare day number is written
    // "%d".
    if (format.size() == 1) {
        std::string_view standard = StandardPattern(format[0]);
        if (!standard.empty()) format = standard;
    }
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '\'' || c == '"') {
            std::string text;
            for (++i; i < format.size() && format[i] != c; ++i) {
                if (format[i] == '\\' && i + 1 < format.size()) ++i;
                text.push_back(format[i]);
            }
            // Steps over the closing quote. Without one, i ends past the size, which the loop
            // condition takes as the end.
            ++i;
            // A quoted zone name is kept apart so the parser can see it.
            if (text == "GMT") tokens.push_back({'G', 0, text});
            else PushLiteral(tokens, text);
        } else if (c == '\\' && i + 1 < format.size()) {
            PushLiteral(tokens, format.substr(i + 1, 1));
            i += 2;
        } else if (c == '%' && i + 1 < format.size() && IsFieldLetter(format[i + 1])) {
            tokens.push_back({format[i + 1], 1, {}});
            i += 2;
        } else if (IsFieldLetter(c)) {
            std::size_t j = i;
            while (j < format.size() && format[j] == c) ++j;
            tokens.push_back({c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            PushLiteral(tokens, format.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// ---- formatting ----

void AppendNumber(std::string& out, long long value, int width) {
    char buf[32];
    // The width is a minimum filled with zeros: 7 at width 2 gives "07", while 2024 at width 3
    // keeps all four digits.
    std::snprintf(buf, sizeof buf, "%0*lld", width, value);
    out += buf;
}

// For three and a half hours behind universal time, count 1 gives "-3", 2 gives "-03" and 3 or
// more gives "-03:30". Seconds within the offset are dropped.
void AppendOffset(std::string& out, TimeSpan offset, int count) {
    std::int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    // The sign comes from the total minutes and is then removed, so both parts below are positive:
    // -210 splits into 3 and 30.
    out.push_back(minutes < 0 ? '-' : '+');
    if (minutes < 0) minutes = -minutes;
    AppendNumber(out, minutes / 60, count == 1 ? 1 : 2);
    if (count >= 3) {
        out.push_back(':');
        AppendNumber(out, minutes % 60, 2);
    }
}

// ToUniversalTime reads an unspecified value as local, so z writes the local offset for it, while
// K writes nothing.
TimeSpan OffsetOf(const DateTime& value) {
    if (value.Kind() == DateTimeKind::Utc) return TimeSpan(0);
    return DateTime::LocalUtcOffset(value.ToUniversalTime());
}

// Cuts the fraction instead of rounding it, so .9999999 at two digits is "99" and cannot carry
// into the seconds already written. With trim, .5 at three digits goes from "500" to "5".
void AppendFraction(std::string& out, const DateTime& value, int count, bool trim) {
    count = count > 7 ? 7 : count;
    std::int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    for (int i = count; i < 7; ++i) fraction /= 10;
    std::string digits;
    // The padding restores leading zeros: 50'000 ticks at three digits is 5 after the divisions
    // and must read "005".
    AppendNumber(digits, fraction, count);
    if (trim) {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // An all-zero optional fraction takes its decimal point with it.
        if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
    }
    out += digits;
}

// Writes one token. For d and M, one or two letters give a number, three the short name and more
// the full name. Literal and 'G' tokens reach the default branch, which writes their stored text.
void AppendField(std::string& out, const DateTime& value, const Token& token) {
    const int n = token.count;
    switch (token.letter) {
        case 'd':
            if (n <= 2) AppendNumber(out, value.Day(), n);
            else out += n == 3 ? std::string(kDays[static_cast<int>(value.DayOfWeek())], 3) : kDays[static_cast<int>(value.DayOfWeek())];
            break;
        case 'M':
            if (n <= 2) AppendNumber(out, value.Month(), n);
            else out += n == 3 ? std::string(kMonths[value.Month() - 1], 3) : kMonths[value.Month() - 1];
            break;
        case 'y': AppendNumber(out, n <= 2 ? value.Year() % 100 : value.Year(), n); break;
        // Midnight and noon both leave 0 after the division and show as 12; 13 shows as 1.
        case 'h': AppendNumber(out, value.Hour() % 12 == 0 ? 12 : value.Hour() % 12, n > 2 ? 2 : n); break;
        case 'H': AppendNumber(out, value.Hour(), n > 2 ? 2 : n); break;
        case 'm': AppendNumber(out, value.Minute(), n > 2 ? 2 : n); break;
        case 's': AppendNumber(out, value.Second(), n > 2 ? 2 : n); break;
        case 'f': AppendFraction(out, value, n, false); break;
        case 'F': AppendFraction(out, value, n, true); break;
        case 't': out += n == 1 ? (value.Hour() < 12 ? "A" : "P") : (value.Hour() < 12 ? "AM" : "PM"); break;
        case 'K':
            if (value.Kind() == DateTimeKind::Utc) out.push_back('Z');
            else if (value.Kind() == DateTimeKind::Local) AppendOffset(out, OffsetOf(value), 3);
            break;
        case 'z': AppendOffset(out, OffsetOf(value), n); break;
        default: out += token.literal; break;
    }
}

// ---- parsing ----

struct Parsed {
    // Fields the pattern does not mention keep these values, so "HH:mm" alone yields that time on
    // 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;  // ticks
    int dayOfWeek = -1;
    int meridiem = -1;  // 0 AM, 1 PM
    bool hasZone = false;
    // Set by Z and by a quoted GMT, not by a numeric "+00:00". Under RoundtripKind this decides
    // between a universal and a local result.
    bool zoneIsUtc = false;
    // Positive ahead of universal time; ApplyZone subtracts it.
    std::int64_t offsetTicks = 0;
};

// A cursor over the text being parsed. Matches move it forward and nothing moves it back, so after
// a failed read it may stand inside a field and the whole parse is given up. It holds a view, so
// the text must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    [[nodiscard]] bool AtEnd() const { return _pos == _text.size(); }

    // Takes as many digits as it can up to maxCount, without regard to the next field: with the
    // pattern "Mdd", the text "105" gives month 10 and leaves one digit, so the day fails.
    bool Digits(int minCount, int maxCount, int& value) {
        int count = 0;
        value = 0;
        while (count < maxCount && _pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') {
            value = value * 10 + (_text[_pos++] - '0');
            ++count;
        }
        return count >= minCount;
    }

    // Letter case matters here. Near the end of the text substr returns fewer characters, which
    // then compare unequal.
    bool Literal(std::string_view literal) {
        if (_text.substr(_pos, literal.size()) != literal) return false;
        _pos += literal.size();
        return true;
    }

    bool Char(char c) { return Literal(std::string_view(&c, 1)); }

    // The '\0' at the end passes none of the callers' digit, sign or letter tests, so they need no
    // end check of their own.
    [[nodiscard]] char Peek() const { return _pos < _text.size() ? _text[_pos] : '\0'; }

    // Index of the name among `names` matched without regard to letter case, full or first three.
    template <std::size_t N>
    int Name(const std::array<const char*, N>& names, bool abbreviated) {
        for (std::size_t i = 0; i < N; ++i) {
            std::string_view name = names[i];
            if (abbreviated) name = name.substr(0, 3);
            if (SameLetters(_text.substr(_pos, name.size()), name)) {
                _pos += name.size();
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    static bool SameLetters(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Setting bit 0x20 lower-cases ASCII letters. One side is a built-in English name, so
            // no punctuation can match by accident.
            if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
        }
        return true;
    }

    std::string_view _text;
    std::size_t _pos = 0;
};

// Reads a sign and the hours, and ":mm" as well when count is 3 or more. "-03:30" gives minus
// 126'000'000'000 ticks.
bool ReadOffset(Reader& in, int count, Parsed& out) {
    char sign = in.Peek();
    if (sign != '+' && sign != '-') return false;
    in.Char(sign);
    int hours = 0, minutes = 0;
    if (!in.Digits(count == 1 ? 1 : 2, 2, hours) || hours > 14) return false;
    if (count >= 3 && (!in.Char(':') || !in.Digits(2, 2, minutes) || minutes > 59)) return false;
    std::int64_t ticks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
    out.offsetTicks = sign == '-' ? -ticks : ticks;
    out.hasZone = true;
    return true;
}

// Reads up to seven digits and scales them to ticks: a 5 read by F gets six more factors of ten
// and becomes 5'000'000. An f run demands all its digits, an F run accepts fewer, even none.
bool ReadFraction(Reader& in, int count, bool optional, Parsed& out) {
    count = count > 7 ? 7 : count;
    std::int64_t value = 0;
    int read = 0;
    for (; read < count && in.Peek() >= '0' && in.Peek() <= '9'; ++read) {
        value = value * 10 + (in.Peek() - '0');
        in.Char(in.Peek());
    }
    if (!optional && read < count) return false;
    for (int i = read; i < 7; ++i) value *= 10;
    out.fraction = value;
    return true;
}

bool ReadMeridiem(Reader& in, int count, Parsed& out) {
    char c = static_cast<char>(in.Peek() | 0x20);
    if (c != 'a' && c != 'p') return false;
    in.Char(in.Peek());
    if (count > 1 && (in.Peek() | 0x20) != 'm') return false;
    if (count > 1) in.Char(in.Peek());
    out.meridiem = c == 'p' ? 1 : 0;
    return true;
}

bool ReadField(Reader& in, const Token& token, Parsed& out) {
    const int n = token.count;
    // A single letter accepts one or two digits; longer runs need exactly two.
    const int width = n == 1 ? 1 : 2;
    switch (token.letter) {
        case 'd':
            if (n <= 2) return in.Digits(width, 2, out.day);
            return (out.dayOfWeek = in.Name(kDays, n == 3)) >= 0;
        case 'M':
            if (n <= 2) return in.Digits(width, 2, out.month);
            // Name's -1 for no match turns into 0 here.
            if ((out.month = in.Name(kMonths, n == 3) + 1) == 0) return false;
            return true;
        case 'y':
            if (n <= 2) {
                if (!in.Digits(width, 2, out.year)) return false;
                int century = kTwoDigitYearMax / 100 * 100;
                out.year += out.year <= kTwoDigitYearMax % 100 ? century : century - 100;
                return true;
            }
            return in.Digits(n, n, out.year);
        case 'h': case 'H': return in.Digits(width, 2, out.hour);
        case 'm': return in.Digits(width, 2, out.minute);
        case 's': return in.Digits(width, 2, out.second);
        case 'f': return ReadFraction(in, n, false, out);
        case 'F': return ReadFraction(in, n, true, out);
        case 't': return ReadMeridiem(in, n, out);
        case 'K':
            if (in.Char('Z')) return out.hasZone = out.zoneIsUtc = true;
            if (in.Peek() == '+' || in.Peek() == '-') return ReadOffset(in, 3, out);
            // A text without a zone matches K too; ApplyZone then goes by the styles.
            return true;
        case 'z': return ReadOffset(in, n, out);
        case 'G':
            if (!in.Literal(token.literal)) return false;
            return out.hasZone = out.zoneIsUtc = true;
        default: return in.Literal(token.literal);
    }
}

// Both h and H fill Parsed::hour, so the pattern has to tell which clock the number came from.
bool HasTwelveHourField(const std::vector<Token>& tokens) {
    for (const Token& t : tokens) {
        if (t.letter == 'h') return true;
    }
    return false;
}

// Gives nothing for an impossible date or time. With h, 12 first becomes 0, so 12 AM is 0 and 12
// PM is 0 + 12; without a designator the hour stays in the morning half. With H, PM lifts 3 to 15,
// leaves 12 alone and rejects 13.
std::optional<DateTime> Assemble(const Parsed& p, bool twelveHour) {
    int hour = p.hour;
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour %= 12;
    }
    if (p.meridiem == 1) {
        if (hour > 12) return std::nullopt;
        if (hour < 12) hour += 12;
    } else if (p.meridiem == 0 && hour == 12 && !twelveHour) {
        hour = 0;
    }
    std::optional<DateTime> date = DateTime::FromParts(p.year, p.month, p.day, hour, p.minute, p.second);
    if (!date) return std::nullopt;
    if (p.dayOfWeek >= 0 && static_cast<int>(date->DayOfWeek()) != p.dayOfWeek) return std::nullopt;
    // Added as ticks because FromParts takes nothing finer than milliseconds.
    return date->AddTicks(p.fraction);
}

// A text with a zone, or one assumed universal, is moved to universal time by subtracting the
// offset: 10:00 +02:00 becomes 08:00. It stays universal under AdjustToUniversal, or under
// RoundtripKind when the zone was Z or GMT, and otherwise becomes local.
DateTime ApplyZone(DateTime value, const Parsed& p, DateTimeStyles styles) {
    bool hasZone = p.hasZone;
    std::int64_t offset = p.offsetTicks;
    if (!hasZone) {
        // Tested first, so AssumeLocal wins when both assume flags are set.
        if (HasStyle(styles, DateTimeStyles::AssumeLocal)) {
            DateTime local = value.WithKind(DateTimeKind::Local);
            return HasStyle(styles, DateTimeStyles::AdjustToUniversal) ? local.ToUniversalTime() : local;
        }
        if (!HasStyle(styles, DateTimeStyles::AssumeUniversal)) return value;
        if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) return value.WithKind(DateTimeKind::Utc);
        hasZone = true;
        offset = 0;
    }
    // The Utc label is needed because ToLocalTime treats a value by its kind and returns one
    // marked local unchanged.
    DateTime utc = DateTime(value.Ticks(), DateTimeKind::Utc).AddTicks(-offset);
    if (HasStyle(styles, DateTimeStyles::RoundtripKind) && p.zoneIsUtc) return utc;
    if (HasStyle(styles, DateTimeStyles::AdjustToUniversal)) return utc;
    return utc.ToLocalTime();
}

}  // namespace

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    for (const Token& token : Tokenize(format)) AppendField(out, *this, token);
    return out;
}

// Tokens consume the text in pattern order; the collected parts are then checked together and
// given their zone. Blanks are not skipped, so the text must fit character by character.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    std::vector<Token> tokens = Tokenize(format);
    Reader in(text);
    Parsed parsed;
    for (const Token& token : tokens) {
        if (!ReadField(in, token, parsed)) return std::nullopt;
    }
    // Leftover text is a mismatch. Parse relies on this, or "M/d/yyyy" would accept a date
    // followed by anything.
    if (!in.AtEnd()) return std::nullopt;
    std::optional<DateTime> value = Assemble(parsed, HasTwelveHourField(tokens));
    if (!value) return std::nullopt;
    return ApplyZone(*value, parsed, styles);
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    // Tried in order, and the first form that reads the whole text wins. Slashed dates are month
    // first, so 5/6/2024 is 6 May. The form with FFFFFFF insists on the point, so a text without a
    // fraction is left to the ssK form after it.
    static constexpr const char* kForms[] = {
        "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss tt", "M/d/yyyy H:mm", "M/d/yyyy h:mm tt", "M/d/yyyy",
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss.FFFFFFFK", "yyyy-MM-ddTHH:mm:ssK", "u", "r",
    };
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    for (const char* form : kForms) {
        if (auto value = ParseExact(text, form, styles)) return value;
    }
    return std::nullopt;
}

}  // namespace engine
