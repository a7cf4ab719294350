#pragma once
// The JSON helpers of the framework's extension family, over the JSON value tree
// (JsonData.h): load a text into a tree, walk a tree by key path, read typed values with
// defaults or with lenient conversions, write named values and arrays, build one JSON text
// at a time through a shared writer, write a tree with error callbacks, and copy, merge,
// enumerate and prune trees.
//
// Nodes are passed as pointers where "none" is a valid argument; a JSON null child counts
// as absent. Number texts are read in the invariant culture, so a device language never
// changes a value.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/JsonData.h"
#include "framework/JsonWriter.h"

// No namespace, like the rest of the Extensions family.
class ExtensionsJson {
public:
    static constexpr const char* LOG_TAG = "[JsonExtensions] ";

    using JsonData = TavikEngine::JsonData;
    using JsonType = TavikEngine::JsonType;
    using JsonWriter = TavikEngine::JsonWriter;

    /// Called with the node being written (for an absent child, its parent) and a message;
    /// its answer becomes that node's result.
    using WriteErrorHandler = std::function<bool(const JsonData* node, const std::string& message)>;
    using MessageHandler = std::function<void(const std::string& message)>;
    using EnumerateAction = std::function<void(const std::string& key, const JsonData& value)>;

    // ---- Reading and walking ----

    /// None for an empty text; otherwise the tree JsonMapperLite builds from it (none, with
    /// a logged error, for a malformed or too deeply nested text).
    static std::optional<JsonData> LoadJson(std::string_view json);
    /// The tree as indented text; empty when the tree holds a node without a kind.
    static std::string PrettyPrint(const JsonData& data);
    /// One line per node in pre-order with its kind right-aligned in 14 characters, after a
    /// "title:" line when a title is given. Absent children show as "Null".
    static std::string ToDebug(const JsonData& data, const std::string& title = "");
    /// The child under `key` of an object node, or null (also for a JSON null child).
    static const JsonData* TryGet(const JsonData* data, const std::string& key);
    /// The same child when its kind is exactly `type`, else null.
    static const JsonData* TryGet(const JsonData* data, const std::string& key, JsonType type);
    /// Walks the keys of `path`, split at "." and "/"; null once a step finds nothing.
    static const JsonData* JsonAtPath(const JsonData* root, std::string_view path);
    /// Walks `nodes` from `startIndex` on; null once a step finds nothing.
    static const JsonData* JsonAtPath(const JsonData* root, const std::vector<std::string>& nodes,
                                      int startIndex = 0);
    /// The child's value when it has exactly the asked kind, else `defaultValue`.
    static std::string TryGetString(const JsonData* data, const std::string& key,
                                    const std::string& defaultValue = "");
    static int TryGetInt(const JsonData* data, const std::string& key, int defaultValue = 0);
    static double TryGetDouble(const JsonData* data, const std::string& key, double defaultValue = 0.0);
    static bool TryGetBool(const JsonData* data, const std::string& key, bool defaultValue = false);

    // ---- Lenient conversions: true with the value, or false with the neutral value ----

    static bool TryGetStringValue(const JsonData* data, std::string& result, bool allowNonString = false);
    static bool TryGetBoolValue(const JsonData* data, bool& result, bool allowString = false, bool allowInt = false);
    static bool TryGetIntValue(const JsonData* data, int& result, bool allowDouble = true,
                               bool allowString = false, bool allowBool = false);
    static bool TryGetLongValue(const JsonData* data, std::int64_t& result, bool allowDouble = true,
                                bool allowString = false, bool allowBool = false);
    static bool TryGetULongValue(const JsonData* data, std::uint64_t& result, bool allowDouble = true,
                                 bool allowString = false, bool allowBool = false);
    static bool TryGetFloatValue(const JsonData* data, float& result, bool allowString = false);
    static bool TryGetDoubleValue(const JsonData* data, double& result, bool allowString = false);

    /// The same conversions of the child `childKey` of an object `parentData`.
    static bool TryGetStringChildValue(const JsonData* parentData, const std::string& childKey,
                                       std::string& result, bool allowNonString = false);
    static bool TryGetBoolChildValue(const JsonData* parentData, const std::string& childKey, bool& result,
                                     bool allowString = false, bool allowInt = false);
    static bool TryGetIntChildValue(const JsonData* parentData, const std::string& childKey, int& result,
                                    bool allowDouble = true, bool allowString = false, bool allowBool = false);
    static bool TryGetLongChildValue(const JsonData* parentData, const std::string& childKey,
                                     std::int64_t& result, bool allowDouble = true, bool allowString = false,
                                     bool allowBool = false);
    static bool TryGetULongChildValue(const JsonData* parentData, const std::string& childKey,
                                      std::uint64_t& result, bool allowDouble = true, bool allowString = false,
                                      bool allowBool = false);
    static bool TryGetFloatChildValue(const JsonData* parentData, const std::string& childKey, float& result,
                                      bool allowString = false);
    static bool TryGetDoubleChildValue(const JsonData* parentData, const std::string& childKey, double& result,
                                       bool allowString = false);

    // ---- Writing ----

    /// Starts the one text being built and returns its writer; null (with the error
    /// "BeginJson: need to EndJson() first!") while another text is being built.
    static JsonWriter* BeginJson(bool isBeginObject = true, bool isWantValidate = true);
    /// Finishes the text and returns it; none (with the error "EndJson: need to BeginJson()
    /// first!") when no text is being built.
    static std::optional<std::string> EndJson();

    /// Writes the property name, then the value in its JSON form.
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, bool value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, double value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, int value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, std::int64_t value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, std::uint64_t value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, std::string_view value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, const char* value);
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, const std::string& value);
    /// By run-time type: bool, double and 32/64-bit integers in their JSON forms; texts, a
    /// float and other arithmetic values as a JSON string of their text. Other types throw
    /// std::invalid_argument.
    static void WriteValue(JsonWriter& writer, std::string_view propertyName, const std::any& value);

    /// Writes the property name and the elements as a JSON array.
    static void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const int> values);
    static void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const std::string> values);
    static void WriteArray(JsonWriter& writer, std::string_view propertyName, std::span<const bool> values);
    static void WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<int>& values);
    static void WriteList(JsonWriter& writer, std::string_view propertyName, const std::vector<bool>& values);

    /// Writes the tree below `jd`; false after an error that the handler did not excuse.
    static bool WriteJsonData(JsonWriter& writer, const JsonData* jd,
                              const WriteErrorHandler& errorHandler = nullptr);
    /// The compact JSON text of the tree, or an empty text after an error (reported to
    /// `errorHandler`, followed by "Failed to write json").
    static std::string SafeToJson(const JsonData* jd, const MessageHandler& errorHandler = nullptr);

    // ---- Editing and enumerating ----

    /// A copy of the whole tree; none for none.
    static std::optional<JsonData> DeepCopyJson(const JsonData* src);
    /// A new object: `objA` with `objB` merged in (see MergeJsonObjectChildren).
    static JsonData MergeJsonObjects(const JsonData* objA, const JsonData* objB);
    /// Merges the keys of `objB` into `objA`, recursing where both hold objects; false, with
    /// no change, unless both are objects.
    static bool MergeJsonObjectChildren(JsonData* objA, const JsonData* objB);
    /// Sets `data[key]` to a copy of each value of the object `root`, in order.
    static void AddChildren(JsonData& data, const JsonData& root);
    /// Calls `action` with every key and child of the object `data`, in order.
    static void Enumerate(const JsonData& data, const EnumerateAction& action);
    /// Removes `key` from an object node.
    static void TryRemove(JsonData* thisData, const std::string& key);
    /// Removes the item or key holding that very node (not an equal one).
    static void TryRemove(JsonData* thisData, const JsonData* childData);

private:
    static bool WriteNode(JsonWriter& writer, const JsonData* jd, const WriteErrorHandler& errorHandler);
    static bool Report(const WriteErrorHandler& handler, const JsonData* node, const std::string& message);
    static void AppendDebug(const JsonData& node, std::string& out);
    static void ResetBuilder();

    // The one-at-a-time text builder.
    static std::unique_ptr<JsonWriter> _jsonWriter;  // null: no text is being built
    static bool _jsonIsBeginObject;
    static bool _sRegistered;
};
