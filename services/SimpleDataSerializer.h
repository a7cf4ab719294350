#pragma once
// The framework's flat key-value text: records of pairs, pairs of key and value, each level cut
// by one separator, no quoting and no escaping. Callers feed and take keys and values by index,
// so no container of pairs is ever built. Separators are one character each, held as UTF-8.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SimpleDataSerializer {
public:
    static constexpr const char* LOG_TAG = "[SimpleDataSerializer] ";
    static constexpr const char* DEFAULT_RECORD_SEPARATOR = "#";
    static constexpr const char* DEFAULT_PAIR_SEPARATOR = ";";
    static constexpr const char* DEFAULT_KEY_VALUE_SEPARATOR = "=";
    /// U+00AC "¬".
    static constexpr const char* DEFAULT_LIST_SEPARATOR = "\xC2\xAC";
    /// The character with code 0: a record separator no text is meant to contain.
    static const std::string INVALID_SEPARATOR;

    /// A text that may be absent (null).
    using Text = std::optional<std::string>;

    /// One property of an object in the property layer: its key and how to write and read it.
    struct SerializableProperty {
        using DSerialize = std::function<Text()>;
        using DDeserialize = std::function<void(const Text& serializedValue)>;
        SerializableProperty(std::string key, DSerialize serialize, DDeserialize deserialize)
            : _key(std::move(key)), _serialize(std::move(serialize)), _deserialize(std::move(deserialize)) {}
        std::string _key;
        DSerialize _serialize;
        DDeserialize _deserialize;
    };

    /// An object that lists its properties; types used with the list forms also need a
    /// constructor without arguments.
    class ISerializable {
    public:
        virtual ~ISerializable() = default;
        [[nodiscard]] virtual std::vector<SerializableProperty> GetKeySerializableProperties() = 0;
    };

    // Callbacks; a reader reports failure by returning false (see Deserialize*).
    using GetPairCount = std::function<int(int record)>;
    using GetRecordKey = std::function<Text(int record, int pair)>;
    using GetKey = std::function<Text(int pair)>;
    using SetCount = std::function<void(int count)>;
    using SetRecordPairCount = std::function<void(int record, int count)>;
    using SetRecordPair = std::function<void(int record, int pair, const std::string& key, const Text& value)>;
    using SetPair = std::function<void(int pair, const std::string& key, const Text& value)>;

    /// Separators "#", ";", "=" and no null text.
    SimpleDataSerializer();
    /// Separators "#", ";", "=" and `nullValue` as null text.
    explicit SimpleDataSerializer(Text nullValue);
    /// No record separator (INVALID_SEPARATOR), the given pair and key-value separators.
    SimpleDataSerializer(std::string pairSeparator, std::string keyValueSeparator, Text nullValue);
    SimpleDataSerializer(std::string recordSeparator, std::string pairSeparator, std::string keyValueSeparator,
                         Text nullValue);

    /// Records 0..recordCount-1, each cut from the next by the record separator even when empty.
    /// Empty when a callback is missing.
    std::string SerializeRecords(int recordCount, const GetPairCount& getPairCount, const GetRecordKey& getKey,
                                 const GetRecordKey& getValue);
    /// Pairs 0..pairCount-1; a null key skips its pair, and so does a null value unless there
    /// is a null text. Empty when a callback is missing.
    std::string SerializePairs(int pairCount, const GetKey& getKey, const GetKey& getValue);
    /// One pair per property; absent separators fall back to the object's own.
    std::string SerializeProperties(const std::vector<SerializableProperty>& properties,
                                    std::optional<std::string> pairSeparator = std::nullopt,
                                    std::optional<std::string> keyValueSeparator = std::nullopt);

    /// Reads records: the count first (when a count callback is given), then each record's
    /// pairs. False at the first piece without a key-value separator (an empty piece too);
    /// what came before it has been delivered.
    [[nodiscard]] bool DeserializeRecords(std::string_view data, const SetCount& setRecordCount,
                                          const SetRecordPairCount& setPairCount, const SetRecordPair& setPair) const;
    /// Reads pairs; failure as for DeserializeRecords.
    [[nodiscard]] bool DeserializePairs(std::string_view data, const SetCount& setPairCount, const SetPair& setPair) const;
    /// Hands pair i's value to property i, matched by position. False for a piece without a
    /// key-value separator or a pair with no property at its position. A property that throws
    /// is logged and the next pair read.
    [[nodiscard]] bool DeserializeProperties(const std::vector<SerializableProperty>& properties, std::string_view data,
                                             std::optional<std::string> pairSeparator = std::nullopt,
                                             std::optional<std::string> keyValueSeparator = std::nullopt) const;

    /// The object's properties with ";" and "=".
    static std::string Serialize(ISerializable& obj);
    /// A new T filled from `data` (";" and "="); nothing when the text does not read.
    template <typename T>
    static std::optional<T> Deserialize(std::string_view data);
    /// The items' property texts joined by the list separator ("¬" when absent).
    template <typename T>
    static std::string SerializeList(std::vector<T>& list, std::optional<std::string> pairSeparator = std::nullopt,
                                     std::optional<std::string> keyValueSeparator = std::nullopt,
                                     std::optional<std::string> listSeparator = std::nullopt);
    /// One new T per list piece; empty for an empty text, nothing when a piece does not read.
    template <typename T>
    static std::optional<std::vector<T>> DeserializeList(std::string_view data,
                                                         std::optional<std::string> pairSeparator = std::nullopt,
                                                         std::optional<std::string> keyValueSeparator = std::nullopt,
                                                         std::optional<std::string> listSeparator = std::nullopt);

    /// Every piece of `text` between occurrences of `separator`; n separators give n+1 pieces.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

private:
    static void WritePairs(std::string& out, int pairCount, const GetKey& getKey, const GetKey& getValue,
                           const std::string& pairSeparator, const std::string& keyValueSeparator,
                           const Text& nullValue);
    static bool ReadPairs(std::string_view data, const SetCount& setPairCount, const SetPair& setPair,
                          const std::string& pairSeparator, const std::string& keyValueSeparator, const Text& nullValue);
    static bool ReadProperties(const std::vector<SerializableProperty>& properties, std::string_view data,
                               const std::string& pairSeparator, const std::string& keyValueSeparator,
                               const Text& nullValue = std::nullopt);

    std::string _recordSeparator;
    std::string _pairSeparator;
    std::string _keyValueSeparator;
    Text _nullValue;
    std::string _sb;  // reused by every instance write
};

template <typename T>
std::optional<T> SimpleDataSerializer::Deserialize(std::string_view data) {
    T obj{};
    if (!ReadProperties(obj.GetKeySerializableProperties(), data, DEFAULT_PAIR_SEPARATOR, DEFAULT_KEY_VALUE_SEPARATOR)) {
        return std::nullopt;
    }
    return obj;
}

template <typename T>
std::string SimpleDataSerializer::SerializeList(std::vector<T>& list, std::optional<std::string> pairSeparator,
                                                std::optional<std::string> keyValueSeparator,
                                                std::optional<std::string> listSeparator) {
    SimpleDataSerializer writer;
    const std::string separator = listSeparator.value_or(DEFAULT_LIST_SEPARATOR);
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += separator;
        out += writer.SerializeProperties(list[i].GetKeySerializableProperties(), pairSeparator, keyValueSeparator);
    }
    return out;
}

template <typename T>
std::optional<std::vector<T>> SimpleDataSerializer::DeserializeList(std::string_view data,
                                                                    std::optional<std::string> pairSeparator,
                                                                    std::optional<std::string> keyValueSeparator,
                                                                    std::optional<std::string> listSeparator) {
    std::vector<T> items;
    if (data.empty()) return items;
    for (std::string_view piece : Split(data, listSeparator.value_or(DEFAULT_LIST_SEPARATOR))) {
        T item{};
        if (!ReadProperties(item.GetKeySerializableProperties(), piece, pairSeparator.value_or(DEFAULT_PAIR_SEPARATOR),
                            keyValueSeparator.value_or(DEFAULT_KEY_VALUE_SEPARATOR))) {
            return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}
