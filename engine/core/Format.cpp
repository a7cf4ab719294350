/*
 * Writes numbers as text from format strings such as "N2" or "#,##0.0", and reads numbers back
 * from text. Formatting with a pattern or precision works on a Decimal: the value's digits are
 * extracted, rounded as decimal digits and then laid out, so binary arithmetic adds no error of
 * its own. ParseForm chooses the path for a format, and unsupported formats are logged. Parsing
 * relaxes or checks the text according to NumberParse, leaves the conversion to std::from_chars,
 * and gives nothing unless the whole text is a number. No state is kept between calls.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* LOG_TAG = "[Format] ";

// Shortest forms switch to exponent notation only past the round-trip digit count, so small
// whole numbers such as -60 never read "-6E+01".
constexpr int kDoubleRoundTripDigits = 17;
// Nine significant digits identify every float, as seventeen do every double. A float of 1e9 has
// ten digits before the point and reads "1E+09", while the same double stays plain.
constexpr int kFloatRoundTripDigits = 9;
// Every double has an exact decimal expansion of at most 767 significant digits.
constexpr int kExactDigits = 767;

// A finite number as 0.d1d2d3... x 10^scale, digits without leading or trailing zeros.
struct Decimal {
    // Kept for negative zero as well, which GeneralText writes as "-0" and FixedText as "0".
    bool negative = false;
    // Empty means zero; the shifting and rounding code tests this, not the scale.
    std::string digits;
    // Where the decimal point stands, counted from the start of the digits: 1234.5 is "12345" with
    // 4, and 0.05 is "5" with -1.
    int scale = 0;
};

// Reads to_chars' scientific text ("-1.2345e+07") into digits and scale.
Decimal FromScientific(std::string_view text) {
    // The exponent grows by one on the way, since a Decimal has its point before the first digit:
    // "1.2345e+07" gives "12345" with scale 8.
    Decimal d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    int exponent = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == 'e') {
            // from_chars does not accept a leading '+', so it is skipped by hand; a '-' is left
            // for it to read.
            std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), exponent);
            break;
        }
        if (c != '.') d.digits.push_back(c);
    }
    std::size_t first = d.digits.find_first_not_of('0');
    // Zero loses its digits but keeps its sign.
    if (first == std::string::npos) return {d.negative, {}, 0};
    d.scale = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Works on the text of the value instead of negating it, because the smallest 64-bit integer has
// no positive counterpart. 1200 becomes "12" with scale 4.
Decimal IntegerDigits(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    std::string text = std::to_string(value);
    d.digits = d.negative ? text.substr(1) : text;
    d.scale = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
    return d;
}

// The fewest digits that read back as the same T. The type matters: 0.1f gives "1" with scale 0,
// but widened to double first it would give the digits of 0.10000000149011612.
template <typename T>
Decimal ShortestDigits(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return FromScientific({buf, static_cast<std::size_t>(r.ptr - buf)});
}

// Holds the full binary value, so RoundTo decides on what is really stored: 1.005 lies slightly
// below its decimal text and gives "1.00" at two decimals. The 32 extra characters leave room for
// the sign, first digit, point and exponent.
Decimal ExactDigits(double value) {
    char buf[kExactDigits + 32];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kExactDigits);
    return FromScientific({buf, static_cast<std::size_t>(r.ptr - buf)});
}

// Keeps `count` significant digits, rounding half away from zero. The digits are exact, so a
// next digit of 5 or more is at or past the half-way point.
void RoundTo(Decimal& d, int count) {
    // For callers that pass scale plus decimals, a negative count means the value is under a tenth
    // of the last kept place and rounds to zero: 0.004 at one decimal has scale -2 and count -1.
    if (count < 0 || d.digits.empty()) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(count) >= d.digits.size()) return;
    bool up = d.digits[count] >= '5';
    d.digits.resize(count);
    if (up) {
        // Carries through trailing nines. If the carry runs off the front, a new leading 1 moves
        // the point: 9.99 at one decimal goes from "99" to "100" with scale 2, which is 10. A
        // count of 0 takes the same path, so 0.6 at no decimals becomes 1.
        int i = count - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three:
// 1234567 gets commas before 2 and 5.
void AppendGrouped(std::string& out, std::string_view integerDigits) {
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integerDigits[i]);
    }
}

// Expects a Decimal already rounded to `decimals` places, since digits past the last place are cut
// here. Positions outside the digits read as zeros: 0.05 has scale -1, so its first decimal is
// index -1, a zero, and its second is the 5.
std::string FixedText(const Decimal& d, int decimals, bool grouped) {
    std::string integerDigits;
    if (d.scale <= 0) {
        integerDigits = "0";
    } else {
        for (int i = 0; i < d.scale; ++i) {
            integerDigits.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
        }
    }
    std::string out;
    if (d.negative && !d.digits.empty()) out.push_back('-');  // never "-0" on screen
    if (grouped) {
        AppendGrouped(out, integerDigits);
    } else {
        out += integerDigits;
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            int index = d.scale + i;
            bool have = index >= 0 && index < static_cast<int>(d.digits.size());
            out.push_back(have ? d.digits[index] : '0');
        }
    }
    return out;
}

// The runtime's general form: plain digits unless the point lies past `maxDigits` digits or
// more than three zeros behind it, then "d.dddE+XX".
std::string GeneralText(const Decimal& d, int maxDigits) {
    std::string out;
    // Written before the zero check, so negative zero comes out as "-0".
    if (d.negative) out.push_back('-');
    if (d.digits.empty()) return out + "0";
    const int count = static_cast<int>(d.digits.size());
    // 0.00012 has scale -3 and stays plain, while 0.000012 has scale -4 and becomes "1.2E-05".
    // With maxDigits 3, 1234567 rounded to "123" still has scale 7 and becomes "1.23E+06".
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        int exponent = d.scale - 1;
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (e.size() < 2) out.push_back('0');
        return out + e;
    }
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) out.push_back(i < count ? d.digits[i] : '0');
        if (count > d.scale) {
            out.push_back('.');
            out.append(d.digits, d.scale);
        }
        return out;
    }
    out += "0.";
    out.append(static_cast<std::size_t>(-d.scale), '0');
    return out + d.digits;
}

// Has to run before any digits are extracted, because to_chars writes these values as words that
// FromScientific cannot read.
std::optional<std::string> NonFiniteText(double value) {
    if (std::isnan(value)) return std::string("NaN");
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

// ---- standard forms: one letter and an optional precision ("N2", "F", "G17", "D5", "P0") ----

struct NumberForm {
    enum Kind { Fixed, Grouped, General, Percent, Integer, Custom, Unknown } kind = Unknown;
    int digits = -1;  // decimals, significant digits (General, -1: shortest) or minimum digits (Integer)
    // Set by "g", which writes the exponent mark as 'e'.
    bool lowerExponent = false;
};

constexpr int kMaxPrecision = 99;

// A letter with at most two digits after it is a standard form; other texts, "0.00" and "N100"
// among them, are custom patterns. Without a precision, N, F and P take two decimals and D has no
// minimum width; "G0" equals "G". Letters with no form here, such as "X", come back as Unknown.
NumberForm ParseForm(std::string_view format) {
    if (format.empty() || format == "G" || format == "R" || format == "r") return {NumberForm::General, -1};
    const char letter = format[0];
    const bool standard = ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && format.size() <= 3 &&
                          std::all_of(format.begin() + 1, format.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!standard) return {NumberForm::Custom};
    int n = -1;
    if (format.size() > 1) std::from_chars(format.data() + 1, format.data() + format.size(), n);
    switch (letter) {
        case 'N': case 'n': return {NumberForm::Grouped, n < 0 ? 2 : n};
        case 'F': case 'f': return {NumberForm::Fixed, n < 0 ? 2 : n};
        case 'P': case 'p': return {NumberForm::Percent, n < 0 ? 2 : n};
        case 'D': case 'd': return {NumberForm::Integer, n < 0 ? 0 : n};
        case 'G': case 'g': return {NumberForm::General, n <= 0 ? -1 : n, letter == 'g'};
        default: return {};
    }
}

void LogUnsupported(std::string_view format) {
    Log::Error(std::string(LOG_TAG) + "ToString: Unsupported number format: " + std::string(format));
}

std::string Lowered(std::string text, bool lower) {
    if (lower) std::replace(text.begin(), text.end(), 'E', 'e');
    return text;
}

// ---- custom patterns: "0", "#", ".", ",", "%", "'text'", "\c", sections split by ";" ----

// One section of a custom pattern, read into what the output walk needs.
struct Section {
    enum Part { Zero, Hash, Point, Percent, Literal };
    struct Token {
        Part part;
        std::string text;  // Literal only
    };
    std::vector<Token> tokens;
    // Counts both '0' and '#' before the point; WriteSection aligns the integer digits to them
    // from the right.
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;  // from the first "0" before the point
    int decimalPlaceholders = 0;
    int minDecimals = 0;  // up to the last "0" after the point
    bool grouped = false;
    int scaleShift = 0;  // decimal shift: +2 per "%", -3 per scaling ","
};

// Splits at ";" outside quotes and escapes.
std::vector<std::string_view> SplitSections(std::string_view format) {
    // Yields at least one piece, possibly empty, so FormatCustom can use the first without a
    // check. Quotes and backslashes are followed as ReadSection follows them, which keeps "0';'0"
    // in one section.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// Reads the section once from left to right. "#,##0.00" gives four integer placeholders, one
// required integer digit, two required decimals and grouping. "0,," gives a scaleShift of -6, so
// 5000000 shows as 5.
Section ReadSection(std::string_view text) {
    Section section;
    bool afterPoint = false;
    int pendingCommas = 0;  // commas after the last integer placeholder, not yet known to scale
    bool placeholderSeen = false;
    int placeholderIndex = 0, firstZero = -1;
    auto literal = [&](std::string_view piece) {
        if (!section.tokens.empty() && section.tokens.back().part == Section::Literal) {
            section.tokens.back().text += piece;
        } else {
            section.tokens.push_back({Section::Literal, std::string(piece)});
        }
    };
    auto endIntegerPart = [&] {
        section.scaleShift -= 3 * pendingCommas;  // commas right before the point (or the end) scale
        pendingCommas = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '0' || c == '#') {
            if (afterPoint) {
                ++section.decimalPlaceholders;
                // Overwritten at each '0', so "0.0#0" requires three decimals, the '#' included.
                if (c == '0') section.minDecimals = section.decimalPlaceholders;
            } else {
                if (pendingCommas > 0 && placeholderSeen) section.grouped = true;  // a comma between placeholders
                pendingCommas = 0;
                if (c == '0' && firstZero < 0) firstZero = placeholderIndex;
                ++placeholderIndex;
                placeholderSeen = true;
            }
            section.tokens.push_back({c == '0' ? Section::Zero : Section::Hash, {}});
        } else if (c == ',') {
            // A comma before the first placeholder or after the point has no effect.
            if (!afterPoint && placeholderSeen) ++pendingCommas;
        } else if (c == '.') {
            // Points after the first are ignored.
            if (!afterPoint) {
                endIntegerPart();
                afterPoint = true;
                section.tokens.push_back({Section::Point, {}});
            }
        } else if (c == '%') {
            section.scaleShift += 2;
            section.tokens.push_back({Section::Percent, {}});
        } else if (c == '\\') {
            if (i + 1 < text.size()) literal(text.substr(++i, 1));
        } else if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            literal(text.substr(i + 1, (close == std::string_view::npos ? text.size() : close) - i - 1));
            // The loop's own step then passes the closing mark. An unclosed quote turns the rest
            // of the section into literal text.
            i = close == std::string_view::npos ? text.size() : close;
        } else {
            literal(text.substr(i, 1));
        }
    }
    // Without a point the integer part ends here, and its trailing commas still have to scale.
    if (!afterPoint) endIntegerPart();
    section.integerPlaceholders = placeholderIndex;
    // Counts from the first '0' to the point, any '#' between included: "#0##" requires three
    // digits.
    section.minIntegerDigits = firstZero < 0 ? 0 : placeholderIndex - firstZero;
    return section;
}

// `d` shifted and rounded as the section asks.
Decimal RoundForSection(Decimal d, const Section& section) {
    // Zero keeps scale 0; shifted by the +2 of "%", it would print as "00%" through "0%".
    if (!d.digits.empty()) d.scale += section.scaleShift;
    // Rounding follows the shift because the kept places are those of the number shown: 1234567
    // through "0,,.0" moves to scale 1, keeps two digits and reads 1.2.
    RoundTo(d, d.scale + section.decimalPlaceholders);
    return d;
}

// Writes the rounded magnitude `d` through the section; `sign` goes in front.
std::string WriteSection(const Decimal& d, const Section& section, bool sign) {
    std::string integer;
    // Stays empty for a value below one, so "#.0" shows 0.5 as ".5", while "0.0" gets its zero
    // from the padding below.
    for (int i = 0; i < d.scale; ++i) integer.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0');
    if (static_cast<int>(integer.size()) < section.minIntegerDigits) {
        integer.insert(0, static_cast<std::size_t>(section.minIntegerDigits) - integer.size(), '0');
    }
    std::string fraction;
    // Builds all the decimals the pattern allows; trailing zeros are then dropped down to the
    // required count, so 1.5 through "0.0##" goes from "500" to "5".
    for (int i = 0; i < section.decimalPlaceholders; ++i) {
        const int index = d.scale + i;
        fraction.push_back(index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0');
    }
    while (static_cast<int>(fraction.size()) > section.minDecimals && fraction.back() == '0') fraction.pop_back();

    const int n = static_cast<int>(integer.size());
    std::string out = sign ? "-" : "";
    // Digit `index` of the integer part, followed by a group separator where one belongs.
    auto putDigit = [&](int index) {
        out.push_back(integer[static_cast<std::size_t>(index)]);
        // Counted from the right end of the number, not of the pattern, so 1234567 through "#,##0"
        // gets both its commas.
        const int fromRight = n - 1 - index;
        if (section.grouped && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
    };
    int placeholder = 0, decimal = 0;
    bool afterPoint = false;
    for (const Section::Token& token : section.tokens) {
        switch (token.part) {
            case Section::Zero:
            case Section::Hash:
                if (afterPoint) {
                    // Placeholders beyond the trimmed fraction print nothing.
                    if (decimal < static_cast<int>(fraction.size())) out.push_back(fraction[static_cast<std::size_t>(decimal)]);
                    ++decimal;
                    break;
                }
                {
                    // Integer digits are right-aligned to the placeholders; the first one takes
                    // every digit the pattern has no room for.
                    const int fromRight = section.integerPlaceholders - 1 - placeholder;
                    // For 12345 through "00-00" the first placeholder has index 1 and prints "12";
                    // the others print 3, 4 and 5 around the dash, giving "123-45". A negative
                    // index means the number is shorter than the pattern, and the placeholder
                    // prints nothing.
                    const int index = n - 1 - fromRight;
                    if (placeholder == 0) {
                        for (int i = 0; i <= index; ++i) putDigit(i);
                    } else if (index >= 0) {
                        putDigit(index);
                    }
                    ++placeholder;
                }
                break;
            case Section::Point:
                // A pattern such as ".00" has no placeholder for the integer digits, so they are
                // written here: 12.5 gives "12.50".
                if (section.integerPlaceholders == 0) {
                    for (int i = 0; i < n; ++i) putDigit(i);
                }
                afterPoint = true;
                // Left out with an empty fraction, so 2 through "0.##" is "2" with no trailing
                // point.
                if (!fraction.empty()) out.push_back('.');
                break;
            case Section::Percent: out.push_back('%'); break;
            case Section::Literal: out += token.text; break;
        }
    }
    return out;
}

// A custom pattern: one section for all values; two for positive-and-zero and negative; three
// for positive, negative and zero. A value that rounds to zero takes the zero section.
std::string FormatCustom(const Decimal& value, std::string_view format) {
    const std::vector<std::string_view> texts = SplitSections(format);
    const bool negative = value.negative && !value.digits.empty();
    // An empty second section counts as absent, and the negative value then uses the first one
    // with a '-' in front. A section of its own supplies its own marks instead: -5 through "0;(0)"
    // is "(5)".
    const bool ownNegative = negative && texts.size() >= 2 && !texts[1].empty();
    const Section section = ReadSection(ownNegative ? texts[1] : texts[0]);
    Decimal magnitude = value;
    magnitude.negative = false;
    const Decimal rounded = RoundForSection(magnitude, section);
    // Tested on the rounded value, so 0.2 through "0;-0;none" prints "none".
    if (rounded.digits.empty() && texts.size() >= 3 && !texts[2].empty()) {
        const Section zero = ReadSection(texts[2]);
        return WriteSection(RoundForSection(Decimal{}, zero), zero, false);
    }
    // A value that rounds to zero shows no sign, as everywhere on screen.
    return WriteSection(rounded, section, negative && !ownNegative && !rounded.digits.empty());
}

// Takes the Decimal by value because rounding changes it. Integer, Custom and Unknown have to be
// dealt with before the call, since the default branch would lay them out as fixed text.
std::string FormatExact(Decimal d, const NumberForm& form) {
    switch (form.kind) {
        case NumberForm::General:
            RoundTo(d, form.digits);
            return Lowered(GeneralText(d, form.digits), form.lowerExponent);
        case NumberForm::Percent:
            // 0.256 with "P1" moves from scale 0 to 2, keeps three digits and reads "25.6 %". Zero
            // is not shifted, or FixedText would write two integer zeros.
            if (!d.digits.empty()) d.scale += 2;
            RoundTo(d, d.scale + form.digits);
            return FixedText(d, form.digits, true) + " %";
        default:
            RoundTo(d, d.scale + form.digits);
            return FixedText(d, form.digits, form.kind == NumberForm::Grouped);
    }
}

// The shortest form depends on whether T is float or double. The other forms use the exact
// expansion, where widening a float to double changes nothing.
template <typename T>
std::string FormatFloating(T value, std::string_view format, int roundTripDigits) {
    if (auto text = NonFiniteText(value)) return *text;
    NumberForm form = ParseForm(format);
    if (form.kind == NumberForm::Custom) return FormatCustom(ExactDigits(static_cast<double>(value)), format);
    if (form.kind == NumberForm::Unknown || form.kind == NumberForm::Integer || form.digits > kMaxPrecision) {
        LogUnsupported(format);  // "D" is for integers only
        form = {NumberForm::General, -1};
    }
    if (form.kind == NumberForm::General && form.digits < 0) {
        Decimal d = ShortestDigits(value);
        // The plain form reaches as far as the round-trip digits: a double of 1e16 prints all its
        // zeros, while 1e17 has eighteen digits and becomes "1E+17".
        return Lowered(GeneralText(d, std::max(static_cast<int>(d.digits.size()), roundTripDigits)), form.lowerExponent);
    }
    return FormatExact(ExactDigits(static_cast<double>(value)), form);
}

// ---- parsing ----

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Lenient texts lose blanks and a "+" sign; a "+" followed by "-" stays invalid.
std::string_view Relax(std::string_view text, NumberParse mode) {
    // Strict text passes through untouched, so a blank or a '+' makes the later steps refuse it.
    if (mode == NumberParse::Strict) return text;
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // The empty view makes the callers return nothing; without it "+-5" would be read as -5.
        if (!text.empty() && text.front() == '-') return {};
    }
    return text;
}

// from_chars stops at the first character it cannot use, so comparing its end pointer with the end
// of the text is what refuses "12a". A value outside T's range gives nothing, unlike
// ParseFloating, which saturates.
template <typename T>
std::optional<T> ParseInteger(std::string_view text, NumberParse mode) {
    text = Relax(text, mode);
    if (text.empty()) return std::nullopt;
    if constexpr (std::is_unsigned_v<T>) {
        // The runtime reads "-0" as zero; machine-written texts never carry a sign.
        if (mode == NumberParse::Lenient && text.front() == '-' && text.size() > 1 &&
            text.find_first_not_of('0', 1) == std::string_view::npos) {
            return T{0};
        }
    }
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Strict text needs the exact spelling, lenient text may use either case. "-NaN" matches nothing
// here and then fails in CleanFloatText for lack of digits.
template <typename T>
std::optional<T> NonFiniteValue(std::string_view text, NumberParse mode) {
    bool negative = !text.empty() && text.front() == '-';
    std::string_view word = negative ? text.substr(1) : text;
    auto same = [&](std::string_view w) { return mode == NumberParse::Strict ? word == w : EqualsIgnoreCase(word, w); };
    if (same("Infinity")) return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (same("NaN") && !negative) return std::numeric_limits<T>::quiet_NaN();
    return std::nullopt;
}

// Checks [-]digits[.digits][(e|E)[+-]digits] and copies it without group separators. Lenient
// texts may put "," between digits of the integer part. Gives the decimal magnitude estimate
// (position of the leading digit) so out-of-range results can saturate.
std::optional<std::string> CleanFloatText(std::string_view text, NumberParse mode, long long& magnitude) {
    // The caller must pass magnitude as 0, because it is counted up from there. Checking the text
    // while copying it keeps commas away from from_chars, and also words such as "inf" that it
    // would accept by itself.
    std::string clean;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') clean.push_back(text[i++]);
    int intDigits = 0, fracDigits = 0, leadingZeros = 0;
    bool seenNonZero = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            clean.push_back(c);
            ++intDigits;
            if (c != '0') seenNonZero = true;
            // Counts from the first nonzero digit, so 0012 gives 2.
            if (seenNonZero) ++magnitude;
        } else if (c == ',' && mode == NumberParse::Lenient && intDigits > 0 && i + 1 < text.size() && IsDigit(text[i + 1])) {
            // Group sizes are not checked: "1,2,3" reads as 123, while "1,,2" stops at the first
            // comma and fails.
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        clean.push_back(text[i++]);
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            clean.push_back(text[i]);
            ++fracDigits;
            if (!seenNonZero && text[i] == '0') ++leadingZeros;
            if (text[i] != '0') seenNonZero = true;
        }
    }
    // ".5" and "5." pass, a lone "." or "-" does not.
    if (intDigits + fracDigits == 0) return std::nullopt;
    // With no nonzero integer digit, the zeros after the point count downwards: 0.001 gives -2.
    if (magnitude == 0) magnitude = -leadingZeros;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        clean.push_back(text[i++]);
        std::size_t start = i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean.push_back(text[i++]);
        std::size_t digitsStart = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) clean.push_back(text[i]);
        // An exponent mark with no digit after it makes the whole text invalid.
        if (i == digitsStart) return std::nullopt;
        long long exponent = 0;
        auto r = std::from_chars(text.data() + digitsStart, text.data() + i, exponent);
        if (r.ec != std::errc()) exponent = 1'000'000;  // absurd exponents saturate below
        // Adds the exponent to the position found so far: 12e400 gives 2 + 400.
        magnitude += (start < text.size() && text[start] == '-') ? -exponent : exponent;
    }
    if (i != text.size()) return std::nullopt;
    return clean;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text, NumberParse mode) {
    text = Relax(text, mode);
    if (text.empty()) return std::nullopt;
    if (auto special = NonFiniteValue<T>(text, mode)) return special;
    long long magnitude = 0;
    std::optional<std::string> clean = CleanFloatText(text, mode, magnitude);
    if (!clean) return std::nullopt;
    T value{};
    const char* begin = clean->data();
    const char* end = begin + clean->size();
    auto r = std::from_chars(begin, end, value, std::chars_format::general);
    // The error code does not tell too large from too small, so the sign of magnitude decides:
    // read as a float, 1e50 becomes Infinity and 1e-60 becomes 0, with a leading minus kept in
    // both cases.
    if (r.ec == std::errc::result_out_of_range) {
        bool negative = clean->front() == '-';
        T saturated = magnitude > 0 ? std::numeric_limits<T>::infinity() : T{0};
        return negative ? -saturated : saturated;
    }
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string Format::ToString(int value) { return std::to_string(value); }
std::string Format::ToString(std::int64_t value) { return std::to_string(value); }
std::string Format::ToString(std::uint64_t value) { return std::to_string(value); }
std::string Format::ToString(float value) { return ToString(value, "G"); }
std::string Format::ToString(double value) { return ToString(value, "G"); }

std::string Format::ToString(double value, std::string_view format) {
    return FormatFloating(value, format, kDoubleRoundTripDigits);
}

std::string Format::ToString(float value, std::string_view format) {
    return FormatFloating(value, format, kFloatRoundTripDigits);
}

std::string Format::ToString(std::int64_t value, std::string_view format) {
    NumberForm form = ParseForm(format);
    Decimal d = IntegerDigits(value);
    if (form.kind == NumberForm::Custom) return FormatCustom(d, format);
    if (form.kind == NumberForm::Unknown || form.digits > kMaxPrecision) {
        LogUnsupported(format);
        form = {NumberForm::General, -1};
    }
    if (form.kind == NumberForm::Integer) {
        // The sign is cut from the text instead of negating, which the smallest value would
        // overflow. The width counts digits only, so -42 with "D5" gives "-00042".
        std::string digits = value < 0 ? std::to_string(value).substr(1) : std::to_string(value);
        if (static_cast<int>(digits.size()) < form.digits) digits.insert(0, static_cast<std::size_t>(form.digits) - digits.size(), '0');
        return (value < 0 ? "-" : "") + digits;
    }
    if (form.kind == NumberForm::General) {
        RoundTo(d, form.digits);
        return Lowered(GeneralText(d, form.digits < 0 ? std::max(static_cast<int>(d.digits.size()), 19) : form.digits),
                       form.lowerExponent);
    }
    // Fixed, Grouped and Percent are what is left here: 1234 with "N2" gives "1,234.00".
    return FormatExact(d, form);
}

std::optional<int> Format::ParseInt(std::string_view text, NumberParse mode) { return ParseInteger<int>(text, mode); }
std::optional<std::int64_t> Format::ParseLong(std::string_view text, NumberParse mode) {
    return ParseInteger<std::int64_t>(text, mode);
}
std::optional<std::uint64_t> Format::ParseULong(std::string_view text, NumberParse mode) {
    return ParseInteger<std::uint64_t>(text, mode);
}
// Converts straight to float; going through double first could round twice.
std::optional<float> Format::ParseFloat(std::string_view text, NumberParse mode) { return ParseFloating<float>(text, mode); }
std::optional<double> Format::ParseDouble(std::string_view text, NumberParse mode) {
    return ParseFloating<double>(text, mode);
}

}  // namespace engine
