/*
 * Converts text to numbers and truth values, and doubles back to text, without consulting a
 * locale. The numeric parsers trim blanks, split off one sign and parse the magnitude alone,
 * applying the sign last. Integers go through an unsigned 64-bit magnitude, while reals first lose
 * their thousands separators. Every parser must consume the whole trimmed text and writes its
 * output only on success, so a caller's default survives a failure.
 */
#include "framework/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace TavikEngine {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off one leading sign; from_chars takes no "+" and we want "-" handled once.
bool TakeSign(std::string_view& text) {
    // False means a plus as well as no sign at all. Only one sign is taken, so "+-5" fails at the
    // digit check.
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

template <typename T>
bool ParseDigits(std::string_view digits, T& value) {
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Overflow sets the error, and a leftover as in "12x" leaves end short of the text.
    return error == std::errc() && end == digits.data() + digits.size();
}

template <typename T>
bool ParseSigned(std::string_view text, T& value) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    std::uint64_t magnitude = 0;
    if (!ParseDigits(text, magnitude)) return false;
    // The negative range reaches one further: for 32 bits the limit is 2147483647, or 2147483648
    // after a minus.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    // Subtracting in unsigned arithmetic wraps, and the cast yields the negative value, so even
    // the minimum needs no signed negation that would overflow.
    value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
    return true;
}

// Removes thousands separators from the digits before the point or exponent.
bool StripGroups(std::string_view text, std::string& out) {
    std::size_t i = 0;
    bool sawDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            sawDigit = true;
            out += c;
        } else if (c == ',' && sawDigit) {
            // Group lengths are not checked: "1,2,3.5" becomes "123.5". A comma before the first
            // digit ends the loop instead and is refused later.
            continue;
        } else {
            break;
        }
    }
    out.append(text.substr(i));
    return !out.empty() && (out.back() != ',');
}

template <typename T>
bool ParseReal(std::string_view text, T& value) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    std::string plain;
    if (!StripGroups(text, plain)) return false;
    const char first = plain.empty() ? '\0' : plain.front();
    // Keeps out "inf", "nan" and a second minus, which from_chars would accept.
    if (!((first >= '0' && first <= '9') || first == '.')) return false;
    T parsed{};
    auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed,
                                        std::chars_format::general);
    // A value out of range for T fails too, so "1e39" parses as a double but not as a float.
    if (error != std::errc() || end != plain.data() + plain.size()) return false;
    value = negative ? -parsed : parsed;
    return true;
}

// Only a is lowered, and only its ASCII letters, so b must be given in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

bool NumberText::ParseInt32(std::string_view text, std::int32_t& value) { return ParseSigned(text, value); }

bool NumberText::ParseInt64(std::string_view text, std::int64_t& value) { return ParseSigned(text, value); }

bool NumberText::ParseUInt64(std::string_view text, std::uint64_t& value) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    std::uint64_t parsed = 0;
    if (!ParseDigits(text, parsed)) return false;
    if (negative && parsed != 0) return false;  // "-0" is still zero
    value = parsed;
    return true;
}

bool NumberText::ParseFloat(std::string_view text, float& value) { return ParseReal(text, value); }

bool NumberText::ParseDouble(std::string_view text, double& value) { return ParseReal(text, value); }

bool NumberText::ParseBool(std::string_view text, bool& value) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

std::string NumberText::FormatDouble(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer suffices.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "NaN";
    return std::string(buffer, end);
}

}  // namespace TavikEngine
