#pragma once
// Lenient number and truth-value parsing for texts that come from data (table cells, JSON
// strings), always in the invariant culture so a device language never changes a value
// (under a comma-decimal culture "2.5" would otherwise read as 25).
//
// Integers: optional blanks around, an optional leading sign, decimal digits; overflow fails.
// Floating point: the same, plus a decimal point, an exponent and thousands separators ","
// between the digits before the point. Truth values: "true" or "false" in any case.

#include <cstdint>
#include <string>
#include <string_view>

namespace TavikEngine {

class NumberText {
public:
    static bool ParseInt32(std::string_view text, std::int32_t& value);
    static bool ParseInt64(std::string_view text, std::int64_t& value);
    static bool ParseUInt64(std::string_view text, std::uint64_t& value);
    static bool ParseFloat(std::string_view text, float& value);
    static bool ParseDouble(std::string_view text, double& value);
    static bool ParseBool(std::string_view text, bool& value);

    /// The shortest invariant text that reads back as `value` ("2.5", "5", "1e+20").
    static std::string FormatDouble(double value);
    /// "True" or "False", the runtime's plain text of a truth value.
    static const char* FormatBool(bool value) { return value ? "True" : "False"; }
};

}  // namespace TavikEngine
