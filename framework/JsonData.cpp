/*
 * Maps nlohmann's value types onto the framework's smaller set of kinds. Integers are sorted by
 * their value and not by how they are stored, so the same number gets the same kind whether it is
 * held as signed or unsigned.
 */
#include "framework/JsonData.h"

#include <cstdint>
#include <limits>

namespace TavikEngine {

namespace {
// Held as 64-bit values so that the comparisons below happen without narrowing.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
}  // namespace

JsonType JsonTypeOf(const JsonData& node) {
    switch (node.type()) {
        case JsonData::value_t::object: return JsonType::Object;
        case JsonData::value_t::array: return JsonType::Array;
        case JsonData::value_t::string: return JsonType::String;
        case JsonData::value_t::boolean: return JsonType::Boolean;
        case JsonData::value_t::number_float: return JsonType::Double;
        case JsonData::value_t::number_integer: {
            const auto v = node.get<std::int64_t>();
            return v >= kInt32Min && v <= kInt32Max ? JsonType::Int : JsonType::Long;
        }
        // The parser stores non-negative integers as unsigned, so a plain 5 arrives here.
        // 2147483647 is Int, 2147483648 is Long and 9223372036854775808 is Double.
        case JsonData::value_t::number_unsigned: {
            const auto v = node.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(kInt32Max)) return JsonType::Int;
            // Beyond the 64-bit signed range only a double keeps the magnitude.
            return v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? JsonType::Long
                       : JsonType::Double;
        }
        // Takes null, discarded and binary values.
        default: return JsonType::None;
    }
}

const char* JsonTypeName(JsonType type) {
    switch (type) {
        case JsonType::None: return "None";
        case JsonType::Object: return "Object";
        case JsonType::Array: return "Array";
        case JsonType::String: return "String";
        case JsonType::Int: return "Int";
        case JsonType::Long: return "Long";
        case JsonType::Double: return "Double";
        case JsonType::Boolean: return "Boolean";
    }
    return "None";
}

// IsPresent holds for this node, since a discarded value is not a JSON null, though JsonTypeOf
// gives None for both.
JsonData MakeNoneNode() { return JsonData(JsonData::value_t::discarded); }

}  // namespace TavikEngine
