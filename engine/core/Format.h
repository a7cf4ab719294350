#pragma once
// Number texts in the invariant culture: "." as decimal point, "," as group separator, never the
// locale, so a save written under one device language reads back the same under any other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// How strictly a number text is read.
enum class NumberParse {
    /// The whole text is the number: an optional "-", digits, and for floating point an optional
    /// fraction and exponent, or "NaN" / "Infinity" / "-Infinity". What the engine itself writes.
    Strict,
    /// Also blanks around the number, a leading "+", and for floating point "," group separators
    /// in the integer part: the rules of the usual runtime parsers, for text typed by a person.
    Lenient,
};

class Format {
public:
    /// Plain decimal text: "-42".
    static std::string ToString(int value);
    static std::string ToString(std::int64_t value);
    static std::string ToString(std::uint64_t value);
    /// The shortest text that reads back as the same float ("0.1", "1E+10", "NaN", "-Infinity").
    static std::string ToString(float value);
    /// The shortest text that reads back as the same double.
    static std::string ToString(double value);

    /// `value` in a standard form, one letter and an optional precision: "N" (grouped), "F"
    /// (fixed), "P" (times 100, grouped, then " %"), each with 2 decimals unless a precision is
    /// given; "G" / "R" (shortest round trip) or "G<n>" (n significant digits); "D<n>" (integers
    /// only: at least n digits). Any other text is a custom pattern: "0" and "#" placeholders,
    /// "." the decimal point, "," between placeholders groups by thousands, "," right before the
    /// point (or the end) divides by 1000, "%" multiplies by 100, "'text'", "\"text\"" and "\c"
    /// are literals, and ";" splits sections for positive; negative; zero values. An unknown
    /// standard form logs an error and gives the "G" text.
    /// Rounding: half away from zero on the exact binary value, as the usual runtime does; the
    /// display forms never show "-0".
    static std::string ToString(double value, std::string_view format);
    /// As above for a float; "G" gives the float's own shortest text.
    static std::string ToString(float value, std::string_view format);
    /// As above for an integer, exact for every 64-bit value (money may exceed 2^53).
    static std::string ToString(std::int64_t value, std::string_view format);

    /// Reads a 32-bit integer; nothing when the text is not one or is out of range.
    [[nodiscard]] static std::optional<int> ParseInt(std::string_view text, NumberParse mode = NumberParse::Strict);
    [[nodiscard]] static std::optional<std::int64_t> ParseLong(std::string_view text, NumberParse mode = NumberParse::Strict);
    /// Unsigned: a "-" is refused, except that the lenient form reads "-0" as 0 like the runtime.
    [[nodiscard]] static std::optional<std::uint64_t> ParseULong(std::string_view text, NumberParse mode = NumberParse::Strict);
    /// Reads a float; magnitudes beyond the float range give +/-Infinity, tiny ones 0.
    [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text, NumberParse mode = NumberParse::Strict);
    /// Reads a double; magnitudes beyond the double range give +/-Infinity, tiny ones 0.
    [[nodiscard]] static std::optional<double> ParseDouble(std::string_view text, NumberParse mode = NumberParse::Strict);
};

}  // namespace engine
