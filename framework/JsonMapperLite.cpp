/*
 * Builds the tree by recursive descent. ToObject picks the root by its first token, then
 * ParseObject and parseArray call one another for nested containers, each entered after its start
 * token was read and consuming everything up to its own end token. ValueNode converts the current
 * scalar without moving the reader. The static _loadedAnything is shared by the whole descent:
 * ParseObject sets it for each member, and ToObject reads it at the end.
 */
#include "framework/JsonMapperLite.h"

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/core/Format.h"

using TavikEngine::JsonData;
using TavikEngine::JsonReader;
using TavikEngine::JsonToken;

bool JsonMapperLite::DO_DEBUG = false;
bool JsonMapperLite::_loadedAnything = false;

namespace {
// The variable exists so that the registration runs during static initialisation; the callback
// switches tracing off.
const bool s_registered = engine::Statics::Register([] { JsonMapperLite::DO_DEBUG = false; });

// Labels of the value traces in objects and in arrays, by token.
struct TraceLabels {
    const char* inObject;
    const char* inArray;
};
TraceLabels LabelsFor(JsonToken token) {
    switch (token) {
        case JsonToken::Int: return {"Int found [", "Array int found ["};
        case JsonToken::Long: return {"Long found [", "Array long found ["};
        case JsonToken::Double: return {"Double found [", "Array double found ["};
        case JsonToken::String: return {"String found [", "Array string found ["};
        // Stands for Boolean alone, because callers check IsValueToken first.
        default: return {"Boolean found [", "Array bool found ["};
    }
}
// Null is left out because objects and arrays treat it differently.
bool IsValueToken(JsonToken token) {
    return token == JsonToken::Int || token == JsonToken::Long || token == JsonToken::Double ||
           token == JsonToken::String || token == JsonToken::Boolean;
}
}  // namespace

std::optional<JsonData> JsonMapperLite::ToObject(JsonReader& reader) {
    (void)s_registered;
    // The flag is static, so without this reset a member read by an earlier call would count for
    // this one.
    _loadedAnything = false;
    if (reader.HasError()) {
        engine::Log::Error("Invalid JSON when reading JSONData: " + reader.Error());
        return std::nullopt;
    }
    std::optional<JsonData> root;
    while (reader.Read()) {
        const JsonToken token = reader.Token();
        if (token == JsonToken::ObjectStart || token == JsonToken::ArrayStart) {
            const bool isObject = token == JsonToken::ObjectStart;
            Trace(std::string("JsonMapperLite: Json checked and started with a ") +
                  (isObject ? "Object" : "Array") + ".");
            if (isObject) {
                root = ParseObject(reader, true);
            } else {
                parseArray(reader, root);
            }
        } else if (token != JsonToken::ObjectEnd) {
            engine::Log::Error("Unexpected Token when reading JSONData");
            return std::nullopt;
        }
    }
    // Both {} and [1,2] end here with no result, as neither has an object member. [{"a":1}]
    // passes, because the inner ParseObject sets the flag.
    if (!_loadedAnything) return std::nullopt;
    return root;
}

JsonData JsonMapperLite::ParseObject(JsonReader& reader, bool /*isRoot*/) {
    Trace("JsonMapperLite: Object Started");
    JsonData node = JsonData::object();
    // Carries the last property name to the value that follows. It is local to the call, so a
    // nested object can't overwrite the name its parent still needs.
    std::string name;
    while (reader.Read()) {
        const JsonToken token = reader.Token();
        if (token == JsonToken::PropertyName) {
            name = reader.StringValue();
            Trace("JsonMapperLite: Property name found [" + name + "]");
        } else if (token == JsonToken::ObjectStart) {
            node[name] = ParseObject(reader);
            _loadedAnything = true;
        } else if (token == JsonToken::ArrayStart) {
            std::optional<JsonData> array;
            parseArray(reader, array);
            // parseArray assigns an empty array before reading anything, so the optional holds a
            // value even if the input ends early.
            node[name] = std::move(*array);
            _loadedAnything = true;
        } else if (IsValueToken(token)) {
            // Dereferenced without a check because IsValueToken admits exactly the five kinds
            // ValueNode converts. A repeated name overwrites the earlier value, so the last one
            // wins.
            node[name] = *ValueNode(reader, LabelsFor(token).inObject);
            _loadedAnything = true;
        } else if (token == JsonToken::Null) {
            Trace("JsonMapperLite: String found [Null]");
            // Afterwards this can't be told apart from a member that held the string "Null".
            node[name] = "Null";
            _loadedAnything = true;
        } else if (token == JsonToken::ObjectEnd) {
            Trace("JsonMapperLite: Object Ended");
            return node;
        } else {
            engine::Log::Warning(std::string("Unhandled Token: ") + TavikEngine::JsonTokenName(token));
        }
    }
    return node;  // the input ended before the object did
}

void JsonMapperLite::parseArray(JsonReader& reader, std::optional<JsonData>& arrayRoot) {
    Trace("JsonMapperLite: Array Started");
    arrayRoot = JsonData::array();
    while (reader.Read()) {
        const JsonToken token = reader.Token();
        if (token == JsonToken::ObjectStart) {
            Trace("JsonMapperLite: Array Object Started");
            arrayRoot->push_back(ParseObject(reader));
        } else if (token == JsonToken::ArrayStart) {
            std::optional<JsonData> inner;
            parseArray(reader, inner);
            arrayRoot->push_back(std::move(*inner));
        } else if (IsValueToken(token)) {
            // Scalars don't set _loadedAnything. Elements keep their order but not always their
            // index: [1,null,2] becomes [1,2].
            arrayRoot->push_back(*ValueNode(reader, LabelsFor(token).inArray));
        } else if (token == JsonToken::ArrayEnd) {
            Trace("JsonMapperLite: Array Ended");
            return;
        }
        // Anything else, null elements included, is dropped.
    }
}

std::optional<JsonData> JsonMapperLite::ValueNode(const JsonReader& reader, const char* traceLabel) {
    JsonData value;
    std::string text;
    switch (reader.Token()) {
        case JsonToken::Int:
        case JsonToken::Long:
            // Both kinds are stored as a 64-bit integer; JsonTypeOf later tells Int from Long by
            // the value.
            value = reader.IntValue();
            text = std::to_string(reader.IntValue());
            break;
        case JsonToken::Double:
            value = reader.DoubleValue();
            text = engine::Format::ToString(reader.DoubleValue());
            break;
        case JsonToken::String:
            value = reader.StringValue();
            text = reader.StringValue();
            break;
        case JsonToken::Boolean:
            value = reader.BoolValue();
            text = reader.BoolValue() ? "True" : "False";
            break;
        default: return std::nullopt;
    }
    Trace(std::string("JsonMapperLite: ") + traceLabel + text + "]");
    return value;
}

// Only the logging depends on DO_DEBUG; callers have already built the message.
void JsonMapperLite::Trace(const std::string& message) {
    if (DO_DEBUG) engine::Log::Info(message);
}
