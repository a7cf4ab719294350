/*
 * Reads, converts, writes and edits JSON trees. Lookups return pointers into the caller's tree,
 * with null standing for anything absent, and the conversions accept that null, so the two chain
 * without checks between them. Writing goes through one shared static writer that BeginJson opens
 * and EndJson closes, so only one such session can be open at a time. SafeToJson uses that same
 * session, while PrettyPrint brings a writer of its own. The editing functions change trees in
 * place or return merged copies.
 */
#include "framework/ExtensionsJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "framework/JsonMapperLite.h"
#include "framework/JsonReader.h"
#include "engine/core/Format.h"

using TavikEngine::IsPresent;
using TavikEngine::JsonData;
using TavikEngine::JsonType;
using TavikEngine::JsonTypeName;
using TavikEngine::JsonTypeOf;
using TavikEngine::JsonWriter;

// Non-null exactly while a session is open; BeginJson and EndJson both use it as their state flag.
std::unique_ptr<JsonWriter> ExtensionsJson::_jsonWriter;
// Remembers whether BeginJson opened an outer object, so that EndJson closes one only if it did.
bool ExtensionsJson::_jsonIsBeginObject = false;
// The bool exists to run the registration during static initialisation, which hands ResetBuilder
// to the engine.
bool ExtensionsJson::_sRegistered = engine::Statics::Register(&ExtensionsJson::ResetBuilder);

// Drops an unfinished session together with its text. Pointers handed out by BeginJson dangle
// afterwards.
void ExtensionsJson::ResetBuilder() {
    _jsonWriter.reset();
    _jsonIsBeginObject = false;
}

namespace {

// Powers of two are exact as doubles, whereas the largest int64 and uint64 values are not and
// would round up to these same numbers. The range checks therefore compare against the powers and
// treat equality separately.
constexpr double kTwoPow63 = 9223372036854775808.0;
constexpr double kTwoPow64 = 18446744073709551616.0;

// Clears the output and returns false, so a failed conversion never leaves a stale value behind
// and can end in one return statement.
bool Fail(std::string& result) {
    result.clear();
    return false;
}
// Same contract for the other result types: the output becomes zero or false.
template <typename T>
bool Fail(T& result) {
    result = T{};
    return false;
}

using engine::Format;
using engine::NumberParse;

// Truth-value texts as the runtime reads them: "true" or "false" in any case, blanks around.
bool ParseBool(std::string_view text, bool& value) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
    // The size test must come first, because std::equal reads as many characters from word as text
    // has. Only the text is lowered, so word has to be given in lower case.
    auto same = [text](std::string_view word) {
        return text.size() == word.size() &&
               std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    };
    if (same("true") || same("false")) {
        value = same("true");
        return true;
    }
    return false;
}

// Reads a number text into `value` in the invariant culture, with the runtime's lenient rules.
template <typename T, typename Parse>
bool ParseNumber(std::string_view text, T& value, Parse parse) {
    // On failure value stays untouched here; resetting it is left to the caller's Fail.
    const std::optional<T> parsed = parse(text, NumberParse::Lenient);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// Integer nodes hold int64 (or uint64 when built by code); both read as signed here.
std::int64_t IntegerOf(const JsonData& node) {
    // The cast keeps the bits, so an unsigned node of 2^63 or more reads as negative:
    // 18446744073709551615 becomes -1.
    return node.is_number_unsigned() ? static_cast<std::int64_t>(node.get<std::uint64_t>())
                                     : node.get<std::int64_t>();
}

// Folds four cases into nullptr: no parent, a parent that is not an object, a missing key and a
// JSON null. The pointer refers into the parent's tree and is good only until that entry is
// removed or the tree is destroyed.
const JsonData* Child(const JsonData* parent, const std::string& key) {
    if (parent == nullptr || !parent->is_object()) return nullptr;
    auto found = parent->find(key);
    return found == parent->end() || found->is_null() ? nullptr : &*found;
}

}  // namespace

// ============================================================================ reading

std::optional<JsonData> ExtensionsJson::LoadJson(std::string_view json) {
    // Empty text gives no value at all, which callers can tell apart from a parsed tree.
    if (json.empty()) return std::nullopt;
    TavikEngine::JsonReader reader(json);
    return JsonMapperLite::ToObject(reader);
}

std::string ExtensionsJson::PrettyPrint(const JsonData& data) {
    // A local writer keeps this independent of the shared session, so it can be called between
    // BeginJson and EndJson. If the tree cannot be written, the partial text is thrown away and an
    // empty string returned.
    JsonWriter writer(true, true);
    return WriteJsonData(writer, &data) ? writer.ToString() : std::string();
}

std::string ExtensionsJson::ToDebug(const JsonData& data, const std::string& title) {
    std::string out;
    if (!title.empty()) out += title + ":\n";
    AppendDebug(data, out);
    return out;
}

// Walks the tree depth first, parent before children, adding one line per node. Only the kind is
// printed, right-aligned to 14 columns; keys, values and nesting depth do not show.
void ExtensionsJson::AppendDebug(const JsonData& node, std::string& out) {
    // A name of up to 14 characters needs 16 bytes with newline and terminator; snprintf cuts
    // longer ones instead of overrunning.
    char line[32];
    const char* name = node.is_null() ? "Null" : JsonTypeName(JsonTypeOf(node));
    std::snprintf(line, sizeof line, "%14s\n", name);
    out += line;
    if (node.is_array() || node.is_object()) {
        for (const JsonData& child : node) AppendDebug(child, out);
    }
}

const JsonData* ExtensionsJson::TryGet(const JsonData* data, const std::string& key) { return Child(data, key); }

// The kind must match exactly, with no widening: asking for Int does not find a Long.
const JsonData* ExtensionsJson::TryGet(const JsonData* data, const std::string& key, JsonType type) {
    const JsonData* child = Child(data, key);
    return child != nullptr && JsonTypeOf(*child) == type ? child : nullptr;
}

// Splits at both separators, so "a.b/c" looks up a, then b, then c. Keys containing a dot or slash
// cannot be reached this way, and array elements cannot be indexed, since each step needs an
// object.
const JsonData* ExtensionsJson::JsonAtPath(const JsonData* root, std::string_view path) {
    // Starting with one empty segment keeps back() valid for the first character. It also means an
    // empty path looks up the key "", and doubled separators produce empty keys in between.
    std::vector<std::string> nodes(1);
    for (char c : path) {
        if (c == '.' || c == '/') {
            nodes.emplace_back();
        } else {
            nodes.back() += c;
        }
    }
    return JsonAtPath(root, nodes, 0);
}

const JsonData* ExtensionsJson::JsonAtPath(const JsonData* root, const std::vector<std::string>& nodes,
                                           int startIndex) {
    const JsonData* node = root;
    // A negative startIndex counts as 0, and one at or past the end returns root itself. The loop
    // stops at the first step that finds nothing, so null is the result for a broken path.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < nodes.size() && node; ++i) {
        node = TryGet(node, nodes[i]);
    }
    return node;
}

std::string ExtensionsJson::TryGetString(const JsonData* data, const std::string& key,
                                         const std::string& defaultValue) {
    const JsonData* child = TryGet(data, key, JsonType::String);
    return child ? child->get<std::string>() : defaultValue;
}

// Strict lookup: a Long, a Double or a number held as text gives defaultValue. TryGetIntChildValue
// is the lenient counterpart and reports failure instead of substituting.
int ExtensionsJson::TryGetInt(const JsonData* data, const std::string& key, int defaultValue) {
    const JsonData* child = TryGet(data, key, JsonType::Int);
    return child ? static_cast<int>(IntegerOf(*child)) : defaultValue;
}

// An integer node does not count as a Double here, so a stored 3 gives defaultValue while 3.0 held
// as a double is returned.
double ExtensionsJson::TryGetDouble(const JsonData* data, const std::string& key, double defaultValue) {
    const JsonData* child = TryGet(data, key, JsonType::Double);
    return child ? child->get<double>() : defaultValue;
}

bool ExtensionsJson::TryGetBool(const JsonData* data, const std::string& key, bool defaultValue) {
    const JsonData* child = TryGet(data, key, JsonType::Boolean);
    return child ? child->get<bool>() : defaultValue;
}

// ============================================================================ conversions

bool ExtensionsJson::TryGetStringValue(const JsonData* data, std::string& result, bool allowNonString) {
    // This opening check is shared by the conversions below: absent data fails and resets the
    // output, which lets callers pass a lookup result straight in.
    if (!IsPresent(data)) return Fail(result);
    switch (JsonTypeOf(*data)) {
        case JsonType::String: result = data->get<std::string>(); return true;
        case JsonType::Int:
        case JsonType::Long:
            if (!allowNonString) return Fail(result);
            // Reading unsigned nodes as uint64 keeps the digits of values above the int64 range,
            // which IntegerOf would turn negative.
            result = data->is_number_unsigned() ? std::to_string(data->get<std::uint64_t>())
                                                : std::to_string(data->get<std::int64_t>());
            return true;
        case JsonType::Double:
            if (!allowNonString) return Fail(result);
            result = Format::ToString(data->get<double>());
            return true;
        case JsonType::Boolean:
            if (!allowNonString) return Fail(result);
            // The capitalised words still read back through ParseBool, since it ignores case.
            result = (data->get<bool>() ? "True" : "False");
            return true;
        case JsonType::Object:
        case JsonType::Array:
            if (!allowNonString) return Fail(result);
            // SafeToJson needs the shared writer, so this must not run while a BeginJson session
            // is open; the text would come back empty although the conversion returns true.
            result = SafeToJson(data);
            return true;
        case JsonType::None:
            if (!allowNonString) return Fail(result);
            result.clear();
            return true;
    }
    return Fail(result);
}

// Text is tried as a truth word first and as an integer second, the latter only when allowInt is
// set as well. With both flags "TRUE" and "7" give true and "0" gives false; doubles, arrays and
// objects fail.
bool ExtensionsJson::TryGetBoolValue(const JsonData* data, bool& result, bool allowString, bool allowInt) {
    if (!IsPresent(data)) return Fail(result);
    switch (JsonTypeOf(*data)) {
        case JsonType::Boolean: result = data->get<bool>(); return true;
        case JsonType::Int:
        case JsonType::Long:
            if (!allowInt) return Fail(result);
            result = IntegerOf(*data) != 0;
            return true;
        case JsonType::String: {
            if (!allowString) return Fail(result);
            const std::string& text = data->get_ref<const std::string&>();
            if (ParseBool(text, result)) return true;
            std::int64_t number = 0;
            if (allowInt && ParseNumber(text, number, Format::ParseLong)) {
                result = number != 0;
                return true;
            }
            return Fail(result);
        }
        default: return Fail(result);
    }
}

namespace {

// The shared shape of the three integer conversions; `fromDouble` applies the range rule.
template <typename T, typename ParseText, typename FromInteger, typename FromDouble>
bool IntegerValue(const JsonData* data, T& result, bool allowDouble, bool allowString, bool allowBool,
                  ParseText parseText, FromInteger fromInteger, FromDouble fromDouble) {
    // Dispatches on the node's kind and leaves the type-specific parts to the three callables.
    // Each of them returns false to reject a value, and whatever it may have stored is then reset
    // by Fail.
    if (!IsPresent(data)) return Fail(result);
    switch (JsonTypeOf(*data)) {
        case JsonType::Int:
        case JsonType::Long:
            // Integers need no permission flag, but the callable can still refuse them, as the
            // 32-bit version does for a Long.
            if (fromInteger(*data, result)) return true;
            return Fail(result);
        case JsonType::Double:
            if (allowDouble && fromDouble(data->get<double>(), result)) return true;
            return Fail(result);
        case JsonType::String:
            if (allowString && parseText(data->get_ref<const std::string&>(), result)) return true;
            return Fail(result);
        case JsonType::Boolean:
            if (!allowBool) return Fail(result);
            // Only booleans have a fixed mapping for all result types: true is 1 and false is 0.
            result = data->get<bool>() ? 1 : 0;
            return true;
        default: return Fail(result);
    }
}

}  // namespace

// Integers must be of kind Int. Doubles are range-checked and then cut toward zero, so 3.9 gives 3
// and -3.9 gives -3.
bool ExtensionsJson::TryGetIntValue(const JsonData* data, int& result, bool allowDouble, bool allowString,
                                    bool allowBool) {
    return IntegerValue(
        data, result, allowDouble, allowString, allowBool,
        [](const std::string& t, int& r) { return ParseNumber(t, r, Format::ParseInt); },
        [](const JsonData& n, int& r) {
            if (JsonTypeOf(n) != JsonType::Int) return false;  // a Long never fits 32 bits
            r = static_cast<int>(IntegerOf(n));
            return true;
        },
        [](double d, int& r) {
            // Written as a negated conjunction so that NaN, which fails every comparison, is
            // rejected too. Both limits are exact doubles; 2147483647.5 lies beyond the upper one
            // and fails even though truncation would bring it into range.
            if (!(d >= -2147483648.0 && d <= 2147483647.0)) return false;
            r = static_cast<int>(std::trunc(d));
            return true;
        });
}

// Unlike the int version, this takes both integer kinds, with unsigned nodes read through
// IntegerOf.
bool ExtensionsJson::TryGetLongValue(const JsonData* data, std::int64_t& result, bool allowDouble,
                                     bool allowString, bool allowBool) {
    return IntegerValue(
        data, result, allowDouble, allowString, allowBool,
        [](const std::string& t, std::int64_t& r) { return ParseNumber(t, r, Format::ParseLong); },
        [](const JsonData& n, std::int64_t& r) {
            r = IntegerOf(n);
            return true;
        },
        [](double d, std::int64_t& r) {
            if (!(d >= -kTwoPow63 && d <= kTwoPow63)) return false;
            // Exactly 2^63 passes the range check but does not fit, and casting it would be
            // undefined, so it becomes the largest int64. The next lower double is 2^63 - 1024,
            // which casts normally.
            r = d >= kTwoPow63 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(std::trunc(d));
            return true;
        });
}

bool ExtensionsJson::TryGetULongValue(const JsonData* data, std::uint64_t& result, bool allowDouble,
                                      bool allowString, bool allowBool) {
    return IntegerValue(
        data, result, allowDouble, allowString, allowBool,
        [](const std::string& t, std::uint64_t& r) { return ParseNumber(t, r, Format::ParseULong); },
        [](const JsonData& n, std::uint64_t& r) {
            // A negative value wraps modulo 2^64.
            r = n.is_number_unsigned() ? n.get<std::uint64_t>() : static_cast<std::uint64_t>(n.get<std::int64_t>());
            return true;
        },
        [](double d, std::uint64_t& r) {
            // The sign is checked before truncation, so -0.5 fails instead of becoming 0. NaN
            // fails as well.
            if (!(d >= 0.0 && d <= kTwoPow64)) return false;
            // Same treatment at the top: 2^64 itself becomes the largest uint64 because the cast
            // could not represent it.
            r = d >= kTwoPow64 ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(std::trunc(d));
            return true;
        });
}

bool ExtensionsJson::TryGetFloatValue(const JsonData* data, float& result, bool allowString) {
    if (!IsPresent(data)) return Fail(result);
    switch (JsonTypeOf(*data)) {
        case JsonType::Int:
        // Above 2^24 a float cannot hold every integer, so the result may be rounded: 16777217
        // becomes 16777216.
        case JsonType::Long: result = static_cast<float>(IntegerOf(*data)); return true;
        case JsonType::Double: {
            const double d = data->get<double>();
            const double limit = std::numeric_limits<float>::max();
            // Rejects NaN, infinities and magnitudes beyond the float range, such as 1e39, before
            // the narrowing cast. Values that merely lose precision are accepted.
            if (!(d >= -limit && d <= limit)) return Fail(result);
            result = static_cast<float>(d);
            return true;
        }
        case JsonType::String:
            if (allowString && ParseNumber(data->get_ref<const std::string&>(), result, Format::ParseFloat)) return true;
            return Fail(result);
        default: return Fail(result);
    }
}

bool ExtensionsJson::TryGetDoubleValue(const JsonData* data, double& result, bool allowString) {
    if (!IsPresent(data)) return Fail(result);
    switch (JsonTypeOf(*data)) {
        case JsonType::Int:
        // Exact up to 2^53; beyond that neighbouring integers can collapse, as 9007199254740993
        // becomes 9007199254740992.
        case JsonType::Long: result = static_cast<double>(IntegerOf(*data)); return true;
        // No range check is needed because the type is the same, so a NaN or infinity held by the
        // node passes through.
        case JsonType::Double: result = data->get<double>(); return true;
        case JsonType::String:
            if (allowString && ParseNumber(data->get_ref<const std::string&>(), result, Format::ParseDouble)) return true;
            return Fail(result);
        default: return Fail(result);
    }
}

// The child variants look the key up with Child and pass the pointer on, so a missing key, a JSON
// null and a parent that is not an object all fail like absent data and reset result.
bool ExtensionsJson::TryGetStringChildValue(const JsonData* parentData, const std::string& childKey,
                                            std::string& result, bool allowNonString) {
    return TryGetStringValue(Child(parentData, childKey), result, allowNonString);
}
bool ExtensionsJson::TryGetBoolChildValue(const JsonData* parentData, const std::string& childKey, bool& result,
                                          bool allowString, bool allowInt) {
    return TryGetBoolValue(Child(parentData, childKey), result, allowString, allowInt);
}
bool ExtensionsJson::TryGetIntChildValue(const JsonData* parentData, const std::string& childKey, int& result,
                                         bool allowDouble, bool allowString, bool allowBool) {
    return TryGetIntValue(Child(parentData, childKey), result, allowDouble, allowString, allowBool);
}
bool ExtensionsJson::TryGetLongChildValue(const JsonData* parentData, const std::string& childKey,
                                          std::int64_t& result, bool allowDouble, bool allowString,
                                          bool allowBool) {
    return TryGetLongValue(Child(parentData, childKey), result, allowDouble, allowString, allowBool);
}
bool ExtensionsJson::TryGetULongChildValue(const JsonData* parentData, const std::string& childKey,
                                           std::uint64_t& result, bool allowDouble, bool allowString,
                                           bool allowBool) {
    return TryGetULongValue(Child(parentData, childKey), result, allowDouble, allowString, allowBool);
}
bool ExtensionsJson::TryGetFloatChildValue(const JsonData* parentData, const std::string& childKey,
                                           float& result, bool allowString) {
    return TryGetFloatValue(Child(parentData, childKey), result, allowString);
}
bool ExtensionsJson::TryGetDoubleChildValue(const JsonData* parentData, const std::string& childKey,
                                            double& result, bool allowString) {
    return TryGetDoubleValue(Child(parentData, childKey), result, allowString);
}

// ============================================================================ writing

JsonWriter* ExtensionsJson::BeginJson(bool isBeginObject, bool isWantValidate) {
    // Sessions do not nest. A second call is logged and refused, and the open session keeps its
    // writer and text.
    if (_jsonWriter) {
        engine::Log::Error("BeginJson: need to EndJson() first!");
        return nullptr;
    }
    _jsonWriter = std::make_unique<JsonWriter>(isWantValidate);
    _jsonIsBeginObject = isBeginObject;
    // With isBeginObject false nothing is written yet, and the caller must supply the root value
    // itself.
    if (isBeginObject) _jsonWriter->WriteObjectStart();
    // The class keeps ownership: the pointer is valid until EndJson or ResetBuilder and must not
    // be deleted.
    return _jsonWriter.get();
}

std::optional<std::string> ExtensionsJson::EndJson() {
    if (!_jsonWriter) {
        engine::Log::Error("EndJson: need to BeginJson() first!");
        return std::nullopt;
    }
    // Moving the writer out first empties the shared slot, so a new session can begin even if
    // finishing this one throws.
    std::unique_ptr<JsonWriter> writer = std::move(_jsonWriter);
    // Closes only the object that BeginJson opened; objects and arrays opened by the caller must
    // already be closed.
    if (_jsonIsBeginObject) writer->WriteObjectEnd();
    _jsonIsBeginObject = false;
    return writer->ToString();
}

// The WriteValue overloads emit a name and then its value, so an object must be open in the writer
// at that point.
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, bool value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, double value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, int value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, std::int64_t value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, std::uint64_t value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, std::string_view value) {
    writer.WritePropertyName(propertyName);
    writer.Write(value);
}
// Without this overload a string literal would pick the bool version, since pointer to bool is a
// built-in conversion and beats the one to string_view. The pointer must not be null, because its
// length is measured here.
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, const char* value) {
    WriteValue(writer, propertyName, std::string_view(value));
}
// A std::string converts equally well to string_view and to std::any, so the call would be
// ambiguous without an exact match.
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, const std::string& value) {
    WriteValue(writer, propertyName, std::string_view(value));
}

// Compares the exact stored type, with no conversion between related types. The five types tested
// first go to their own overloads and stay JSON numbers or booleans; the others are sent as
// strings, so a short of 5 is written as "5".
void ExtensionsJson::WriteValue(JsonWriter& writer, std::string_view propertyName, const std::any& value) {
    const std::type_info& type = value.type();
    if (type == typeid(bool)) return WriteValue(writer, propertyName, std::any_cast<bool>(value));
    if (type == typeid(double)) return WriteValue(writer, propertyName, std::any_cast<double>(value));
    if (type == typeid(int)) return WriteValue(writer, propertyName, std::any_cast<int>(value));
    if (type == typeid(std::int64_t)) return WriteValue(writer, propertyName, std::any_cast<std::int64_t>(value));
    if (type == typeid(std::uint64_t)) return WriteValue(writer, propertyName, std::any_cast<std::uint64_t>(value));
    // Everything else goes out as the text of the value.
    std::string text;
    // Floats are formatted from their own type; widening to double first would expose extra
    // digits, as 0.1f is not the double 0.1.
    if (type == typeid(float)) {
        text = Format::ToString(std::any_cast<float>(value));
    } else if (type == typeid(std::string)) {
        text = std::any_cast<std::string>(value);
    } else if (type == typeid(const char*)) {
        text = std::any_cast<const char*>(value);
    } else if (type == typeid(std::string_view)) {
        text = std::string(std::any_cast<std::string_view>(value));
    } else if (type == typeid(unsigned int)) {
        text = std::to_string(std::any_cast<unsigned int>(value));
    } else if (type == typeid(short)) {
        text = std::to_string(std::any_cast<short>(value));
    } else if (type == typeid(unsigned short)) {
        text = std::to_string(std::any_cast<unsigned short>(value));
    } else if (type == typeid(char)) {
        text = std::string(1, std::any_cast<char>(value));
    } else {
        // Also reached by an empty std::any, whose type is void. Nothing has gone to the writer
        // yet, so the caller can catch this and continue with the same output.
        throw std::invalid_argument(std::string("WriteValue: no text form for a value of type ") + type.name());
    }
    WriteValue(writer, propertyName, std::string_view(text));
}

namespace {
// Writes the name and one array; an empty sequence still yields the name with an empty array.
template <typename Values>
void WriteElements(JsonWriter& writer, std::string_view propertyName, const Values& values) {
    writer.WritePropertyName(propertyName);
    writer.WriteArrayStart();
    for (const auto& value : values) {
        // Strings are passed as string_view explicitly, which fixes the Write overload; the other
        // element types go in as they are.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            writer.Write(std::string_view(value));
        } else {
            writer.Write(value);
        }
    }
    writer.WriteArrayEnd();
}
}  // namespace

void ExtensionsJson::WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const int> values) {
    WriteElements(writer, propertyName, values);
}
void ExtensionsJson::WriteArray(JsonWriter& writer, std::string_view propertyName,
                                std::span<const std::string> values) {
    WriteElements(writer, propertyName, values);
}
void ExtensionsJson::WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const bool> values) {
    WriteElements(writer, propertyName, values);
}
void ExtensionsJson::WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<int>& values) {
    WriteElements(writer, propertyName, values);
}
// std::vector<bool> packs its elements into bits, so it cannot be viewed as a span of bool. The
// loop variable turns each element into a plain bool before it is written.
void ExtensionsJson::WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<bool>& values) {
    writer.WritePropertyName(propertyName);
    writer.WriteArrayStart();
    for (bool value : values) writer.Write(value);
    writer.WriteArrayEnd();
}

bool ExtensionsJson::WriteJsonData(JsonWriter& writer, const JsonData* jd, const WriteErrorHandler& errorHandler) {
    return WriteNode(writer, jd, errorHandler);
}

// The handler decides how to proceed: true skips the problem and goes on, false aborts the whole
// write. With no handler the first problem aborts.
bool ExtensionsJson::Report(const WriteErrorHandler& handler, const JsonData* node, const std::string& message) {
    return handler ? handler(node, message) : false;
}

// Recurses through the tree and passes the first false up through every level. The containers open
// at that moment are left unclosed, so after a failure the writer's text must be discarded.
bool ExtensionsJson::WriteNode(JsonWriter& writer, const JsonData* jd, const WriteErrorHandler& errorHandler) {
    if (!IsPresent(jd)) return Report(errorHandler, jd, "Missing json node");
    switch (JsonTypeOf(*jd)) {
        case JsonType::Object:
            writer.WriteObjectStart();
            for (const auto& [key, child] : jd->items()) {
                // Checked before the name is written, so skipping leaves no name without a value.
                // With a handler that returns true, {"a":null,"b":1} is written as {"b":1}. The
                // handler receives the enclosing object, not the null child.
                if (child.is_null()) {
                    if (!Report(errorHandler, jd, "Null or invalid object value")) return false;
                    continue;
                }
                writer.WritePropertyName(key);
                if (!WriteNode(writer, &child, errorHandler)) return false;
            }
            writer.WriteObjectEnd();
            return true;
        case JsonType::Array:
            writer.WriteArrayStart();
            for (const JsonData& child : *jd) {
                // Skipping a null element closes the gap: [1,null,2] becomes [1,2], and later
                // elements change their index.
                if (child.is_null()) {
                    if (!Report(errorHandler, jd, "Null array element")) return false;
                    continue;
                }
                if (!WriteNode(writer, &child, errorHandler)) return false;
            }
            writer.WriteArrayEnd();
            return true;
        case JsonType::String: writer.Write(jd->get_ref<const std::string&>()); return true;
        case JsonType::Int:
        case JsonType::Long:
            // Unsigned nodes keep their own branch so that values above the int64 range are
            // written with their true digits.
            if (jd->is_number_unsigned()) {
                writer.Write(jd->get<std::uint64_t>());
            } else {
                writer.Write(jd->get<std::int64_t>());
            }
            return true;
        case JsonType::Double: writer.Write(jd->get<double>()); return true;
        case JsonType::Boolean: writer.Write(jd->get<bool>()); return true;
        case JsonType::None: break;
    }
    return Report(errorHandler, jd, "Invalid json node: it has no kind");
}

std::string ExtensionsJson::SafeToJson(const JsonData* jd, const MessageHandler& errorHandler) {
    // A null pointer returns empty text without calling errorHandler, unlike the failures below.
    if (jd == nullptr) return std::string();
    auto tell = [&errorHandler](const std::string& message) {
        if (errorHandler) errorHandler(message);
    };
    // No outer object is requested because the tree writes its own root. A null return means that
    // another session is open, and that session is left alone.
    JsonWriter* writer = BeginJson(false, false);
    if (writer == nullptr) {
        tell("Cannot write json");
        return std::string();
    }
    // Returning false makes the first problem final, so a null anywhere among the children fails
    // the whole conversion.
    const bool ok = WriteJsonData(*writer, jd, [&tell](const JsonData*, const std::string& message) {
        tell(message);
        return false;
    });
    // Must run on failure too: it releases the shared writer, and without it every later BeginJson
    // would be refused.
    std::optional<std::string> text = EndJson();
    if (ok) return text.value_or(std::string());
    // On a failed write errorHandler hears twice, first the specific cause and then this summary.
    tell("Failed to write json");
    return std::string();
}

// ============================================================================ editing

std::optional<JsonData> ExtensionsJson::DeepCopyJson(const JsonData* src) {
    if (src == nullptr) return std::nullopt;
    return *src;  // trees are values: a copy is deep, absent children stay absent
}

// B wins on conflicts and neither input is changed. Merging {"x":1,"y":{"p":1}} with
// {"x":5,"y":{"q":2}} gives {"x":5,"y":{"p":1,"q":2}}. If only one side is an object its copy is
// returned, and if neither is, an empty object.
JsonData ExtensionsJson::MergeJsonObjects(const JsonData* objA, const JsonData* objB) {
    const bool aIsObject = objA != nullptr && objA->is_object();
    const bool bIsObject = objB != nullptr && objB->is_object();
    if (aIsObject && bIsObject) {
        JsonData merged = *objA;
        MergeJsonObjectChildren(&merged, objB);
        return merged;
    }
    if (bIsObject) return *objB;
    if (aIsObject) return *objA;
    return JsonData::object();
}

// Merges into objA in place. False means that one side was null or not an object, in which case
// objA is unchanged.
bool ExtensionsJson::MergeJsonObjectChildren(JsonData* objA, const JsonData* objB) {
    if (objA == nullptr || objB == nullptr || !objA->is_object() || !objB->is_object()) return false;
    for (const auto& [key, valueB] : objB->items()) {
        auto found = objA->find(key);
        // Descends only when both sides hold objects. Any other pairing replaces A's value whole,
        // so arrays are not joined and a null in B overwrites what A had.
        if (found != objA->end() && found->is_object() && valueB.is_object()) {
            MergeJsonObjectChildren(&*found, &valueB);
        } else {
            (*objA)[key] = valueB;
        }
    }
    return true;
}

// A shallow counterpart to the merge: a nested object in root replaces the one under the same key
// in data, and its former children are lost. A root that is not an object adds nothing.
void ExtensionsJson::AddChildren(JsonData& data, const JsonData& root) {
    if (!root.is_object()) return;
    for (const auto& [key, value] : root.items()) data[key] = value;
}

// Null children are passed to action as well, although the lookups treat them as absent. The
// action must not add or remove entries of data, since the loop is still iterating over it.
void ExtensionsJson::Enumerate(const JsonData& data, const EnumerateAction& action) {
    if (!action || !data.is_object()) return;
    for (const auto& [key, value] : data.items()) action(key, value);
}

// A key that is not there is ignored, so callers need not test for it first.
void ExtensionsJson::TryRemove(JsonData* thisData, const std::string& key) {
    if (thisData == nullptr || !thisData->is_object()) return;
    thisData->erase(key);
}

// Finds the child by address, not by content: an equal copy is not removed, and in [1,1] only the
// element pointed at goes. childData should therefore come from this tree, for example from
// TryGet, and must not be used after removal.
void ExtensionsJson::TryRemove(JsonData* thisData, const JsonData* childData) {
    if (thisData == nullptr || childData == nullptr) return;
    if (thisData->is_array()) {
        for (std::size_t i = 0; i < thisData->size(); ++i) {
            if (&(*thisData)[i] == childData) {
                // Returning at once matters because erasing shifts the later elements, and an
                // address can match only one of them.
                thisData->erase(i);
                return;
            }
        }
    } else if (thisData->is_object()) {
        for (auto it = thisData->begin(); it != thisData->end(); ++it) {
            if (&*it == childData) {
                // Erasing invalidates the iterator, so the loop must not advance it afterwards.
                thisData->erase(it);
                return;
            }
        }
    }
}
