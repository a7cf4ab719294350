#pragma once
// The framework's JSON value tree: nlohmann's ordered_json (object keys keep insertion
// order). A node's kind is read through JsonTypeOf. Two nlohmann values carry framework
// meanings: a JSON null child stands for an absent child, and a "discarded" value is a node
// made empty, with no kind yet (MakeNoneNode).

#include <nlohmann/json.hpp>

namespace TavikEngine {

using JsonData = nlohmann::ordered_json;

/// The kinds a node can have. Integers are Int when they fit 32 bits, else Long.
enum class JsonType { None, Object, Array, String, Int, Long, Double, Boolean };

/// The kind of `node`; None for a node without a kind (and for an absent, null child).
JsonType JsonTypeOf(const JsonData& node);
/// The kind's name: "None", "Object", "Array", "String", "Int", "Long", "Double", "Boolean".
const char* JsonTypeName(JsonType type);
/// A node with no kind yet.
JsonData MakeNoneNode();
/// Whether `node` is there at all: not null and not a JSON null.
inline bool IsPresent(const JsonData* node) { return node != nullptr && !node->is_null(); }

}  // namespace TavikEngine
