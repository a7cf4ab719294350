/*
 * Turns numbers into text that does not depend on the locale, building on to_chars. Format picks
 * the style from the first letter, and for fixed text it adjusts ties, prints, drops the sign of a
 * zero and then groups digits, in that order. Anything it can't use as a fixed format goes to
 * Shortest.
 */
#include "engine/math/MathText.h"

#include <charconv>
#include <cmath>

namespace engine::math_text {

namespace {

constexpr int kMaxDecimals = 30;

// The buffer fits the longest float text: a sign, 39 whole digits, the point and kMaxDecimals
// decimals make 71 characters.
std::string ToChars(double value, int decimals) {
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// to_chars rounds exact ties to even; the engine's text rounds them away from zero. A float
// scaled by up to 10^9 is exact in a double (24 + 21 mantissa bits), so a tie is detectable.
double AdjustTie(double value, int decimals) {
    // Past 9 decimals the scaled value may be inexact, so a tie could not be recognised reliably.
    if (decimals > 9) return value;
    double scale = std::pow(10.0, decimals);
    double scaled = value * scale;
    double whole = std::trunc(scaled);
    if (std::fabs(scaled - whole) != 0.5) return value;
    // Steps one unit outwards from the truncated value. 0.125 at 2 decimals scales to 12.5 and
    // becomes 0.13, where to_chars alone would print 0.12.
    return (whole + (scaled > 0 ? 1.0 : -1.0)) / scale;
}

// Works on the printed text because only that shows whether rounding reached zero: "-0.00" loses
// its sign, "-0.05" keeps it.
std::string StripNegativeZero(std::string text) {
    if (text.empty() || text[0] != '-') return text;
    if (text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

std::string GroupThousands(const std::string& text) {
    std::size_t start = text[0] == '-' ? 1 : 0;
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.size();
    std::string out = text.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out += text[i];
        // Counts the whole digits still to come; a comma goes in at each multiple of three except
        // zero, so "-1234567.50" becomes "-1,234,567.50".
        std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += text.substr(end);
    return out;
}

std::string Shortest(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Returns -1 for trailing junk or overflow. A signed count such as "-3" also comes back negative,
// and Format treats any negative result as an unknown form.
int ParseDecimals(std::string_view digits, int fallback) {
    if (digits.empty()) return fallback;
    int decimals = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return -1;
    return decimals > kMaxDecimals ? kMaxDecimals : decimals;
}

}  // namespace

std::string Format(float value, std::string_view format) {
    if (format.empty()) return Shortest(value);
    char kind = format[0];
    bool fixed = kind == 'F' || kind == 'f';
    bool grouped = kind == 'N' || kind == 'n';
    if (!fixed && !grouped) return Shortest(value);
    int decimals = ParseDecimals(format.substr(1), 2);
    if (decimals < 0) return Shortest(value);
    if (!std::isfinite(value)) return Shortest(value);
    std::string text = StripNegativeZero(ToChars(AdjustTie(value, decimals), decimals));
    return grouped ? GroupThousands(text) : text;
}

std::string Format(int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace engine::math_text
