/*
 * Turns indexed callbacks or property lists into separated text and parses such text back. The
 * write methods clear the shared buffer _sb, let WritePairs append to it and return a copy, so a
 * callback must not start another write on the same instance. The read methods cut the text with
 * Split and pass each pair to a callback through ReadPairs, which stops at the first malformed
 * piece. Property lists go through the same two routines, with lambdas mapping a pair index to a
 * property.
 */
#include "services/SimpleDataSerializer.h"

#include <exception>

#include "engine/core/Log.h"

// Built with the count constructor because a plain "\0" literal would convert to an empty string,
// and Split does not cut at an empty separator.
const std::string SimpleDataSerializer::INVALID_SEPARATOR(1, '\0');

SimpleDataSerializer::SimpleDataSerializer()
    : _recordSeparator(DEFAULT_RECORD_SEPARATOR),
      _pairSeparator(DEFAULT_PAIR_SEPARATOR),
      _keyValueSeparator(DEFAULT_KEY_VALUE_SEPARATOR) {}

// A delegating constructor cannot initialize members as well, so the null text is assigned in the
// body.
SimpleDataSerializer::SimpleDataSerializer(Text nullValue) : SimpleDataSerializer() { _nullValue = std::move(nullValue); }

// With the code 0 character as record separator, DeserializeRecords sees one single record unless
// the text contains that character.
SimpleDataSerializer::SimpleDataSerializer(std::string pairSeparator, std::string keyValueSeparator, Text nullValue)
    : SimpleDataSerializer(INVALID_SEPARATOR, std::move(pairSeparator), std::move(keyValueSeparator),
                           std::move(nullValue)) {}

SimpleDataSerializer::SimpleDataSerializer(std::string recordSeparator, std::string pairSeparator,
                                           std::string keyValueSeparator, Text nullValue)
    : _recordSeparator(std::move(recordSeparator)),
      _pairSeparator(std::move(pairSeparator)),
      _keyValueSeparator(std::move(keyValueSeparator)),
      _nullValue(std::move(nullValue)) {}

// The pieces are views into `text`, so its storage must outlive them. "a;;b" cut at ";" gives "a",
// "" and "b"; an empty text gives one empty piece, not zero pieces.
std::vector<std::string_view> SimpleDataSerializer::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator is found at every position without moving `start` forward, so the loop
    // below would not end.
    if (separator.empty()) return {text};
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator. For "a;" `start` equals the text size, which substr
    // accepts, and the last piece is empty.
    pieces.push_back(text.substr(start));
    return pieces;
}

// ---- writing ----

void SimpleDataSerializer::WritePairs(std::string& out, int pairCount, const GetKey& getKey, const GetKey& getValue,
                                      const std::string& pairSeparator, const std::string& keyValueSeparator,
                                      const Text& nullValue) {
    // Appends to `out` without clearing it, which lets SerializeRecords collect several records in
    // one buffer.
    if (!getKey || !getValue) return;
    bool first = true;
    for (int i = 0; i < pairCount; ++i) {
        Text key = getKey(i);
        // A null key skips the pair before its value is asked for, so getValue is not called for
        // that index.
        if (!key) continue;
        Text value = getValue(i);
        if (!value && !nullValue) continue;
        // Tests `first` rather than i > 0 because earlier pairs may have been skipped; if pair 0
        // has a null key, pair 1 must still start without a separator.
        if (!first) out += pairSeparator;
        first = false;
        out += *key;
        out += keyValueSeparator;
        out += value ? *value : *nullValue;
    }
}

std::string SimpleDataSerializer::SerializeRecords(int recordCount, const GetPairCount& getPairCount,
                                                   const GetRecordKey& getKey, const GetRecordKey& getValue) {
    // Cleared before the callback check, so a refused call leaves no text from an earlier write in
    // the buffer.
    _sb.clear();
    if (!getPairCount || !getKey || !getValue) return {};
    for (int record = 0; record < recordCount; ++record) {
        // Depends on the record index alone, so a record that writes no pairs keeps its place:
        // pairs a=1 and b=2, an empty record, then c=3 give "a=1;b=2##c=3".
        if (record > 0) _sb += _recordSeparator;
        WritePairs(
            _sb, getPairCount(record), [&](int pair) { return getKey(record, pair); },
            [&](int pair) { return getValue(record, pair); }, _pairSeparator, _keyValueSeparator, _nullValue);
    }
    return _sb;
}

std::string SimpleDataSerializer::SerializePairs(int pairCount, const GetKey& getKey, const GetKey& getValue) {
    _sb.clear();
    WritePairs(_sb, pairCount, getKey, getValue, _pairSeparator, _keyValueSeparator, _nullValue);
    return _sb;
}

std::string SimpleDataSerializer::SerializeProperties(const std::vector<SerializableProperty>& properties,
                                                      std::optional<std::string> pairSeparator,
                                                      std::optional<std::string> keyValueSeparator) {
    _sb.clear();
    // A property without a _serialize function counts as a null value: it is left out, or written
    // as the null text if there is one.
    WritePairs(
        _sb, static_cast<int>(properties.size()), [&](int i) -> Text { return properties[i]._key; },
        [&](int i) -> Text { return properties[i]._serialize ? properties[i]._serialize() : Text(); },
        pairSeparator.value_or(_pairSeparator), keyValueSeparator.value_or(_keyValueSeparator), _nullValue);
    return _sb;
}

// Uses a fresh writer without a null text, so properties whose value is null are left out of the
// result.
std::string SimpleDataSerializer::Serialize(ISerializable& obj) {
    SimpleDataSerializer writer;
    return writer.SerializeProperties(obj.GetKeySerializableProperties(), std::string(DEFAULT_PAIR_SEPARATOR),
                                      std::string(DEFAULT_KEY_VALUE_SEPARATOR));
}

// ---- reading ----

bool SimpleDataSerializer::ReadPairs(std::string_view data, const SetCount& setPairCount, const SetPair& setPair,
                                     const std::string& pairSeparator, const std::string& keyValueSeparator,
                                     const Text& nullValue) {
    std::vector<std::string_view> pieces = Split(data, pairSeparator);
    // The count is reported before any piece is checked, so it includes malformed ones. Empty data
    // is one empty piece: the callback gets 1 and the read then returns false.
    if (setPairCount) setPairCount(static_cast<int>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::vector<std::string_view> parts = Split(pieces[i], keyValueSeparator);
        if (parts.size() < 2) return false;  // a piece without a key-value separator
        Text value = std::string(parts[1]);
        // A value exactly equal to the null text arrives as an absent one, the reverse of what
        // WritePairs does for null values.
        if (nullValue && *value == *nullValue) value.reset();
        if (setPair) setPair(static_cast<int>(i), std::string(parts[0]), value);
    }
    return true;
}

bool SimpleDataSerializer::DeserializeRecords(std::string_view data, const SetCount& setRecordCount,
                                              const SetRecordPairCount& setPairCount,
                                              const SetRecordPair& setPair) const {
    std::vector<std::string_view> records = Split(data, _recordSeparator);
    if (setRecordCount) setRecordCount(static_cast<int>(records.size()));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const int record = static_cast<int>(r);
        SetCount count;
        // The wrapper is made only when there is a callback to forward to; otherwise `count` stays
        // empty and ReadPairs skips it. Capturing locals by reference works because ReadPairs
        // makes its calls before it returns.
        if (setPairCount) count = [&](int n) { setPairCount(record, n); };
        bool ok = ReadPairs(
            records[r], count,
            [&](int pair, const std::string& key, const Text& value) {
                if (setPair) setPair(record, pair, key, value);
            },
            _pairSeparator, _keyValueSeparator, _nullValue);
        if (!ok) return false;
    }
    return true;
}

bool SimpleDataSerializer::DeserializePairs(std::string_view data, const SetCount& setPairCount,
                                            const SetPair& setPair) const {
    return ReadPairs(data, setPairCount, setPair, _pairSeparator, _keyValueSeparator, _nullValue);
}

// Ignores the key text, so the property list must have the same order as the pairs in the data.
// With fewer pairs than properties, the remaining properties are left untouched and the result can
// still be true.
bool SimpleDataSerializer::ReadProperties(const std::vector<SerializableProperty>& properties, std::string_view data,
                                          const std::string& pairSeparator, const std::string& keyValueSeparator,
                                          const Text& nullValue) {
    bool fits = true;
    bool read = ReadPairs(
        data, nullptr,
        [&](int i, const std::string&, const Text& value) {
            // The callback cannot stop ReadPairs, so a surplus pair is remembered in `fits`. With
            // two properties, "a=1;b=2;c=3" fills both and then returns false.
            if (!fits || i >= static_cast<int>(properties.size())) {
                fits = false;  // a pair with no property at its position
                return;
            }
            const SerializableProperty& property = properties[i];
            // Caught inside the callback so that ReadPairs goes on to the next pair, and the
            // failure does not affect the result. Exceptions not derived from std::exception pass
            // through to the caller.
            try {
                if (property._deserialize) property._deserialize(value);
            } catch (const std::exception& error) {
                engine::Log::Error(std::string(LOG_TAG) +
                                   " An exception was thrown in SerializableProperty._deserialize(): key = \"" +
                                   property._key + "\", serialized value = \"" + value.value_or("") +
                                   "\". The exception was:");
                engine::Log::Error(std::string(LOG_TAG) + " " + error.what());
            }
        },
        pairSeparator, keyValueSeparator, nullValue);
    return read && fits;
}

bool SimpleDataSerializer::DeserializeProperties(const std::vector<SerializableProperty>& properties,
                                                 std::string_view data, std::optional<std::string> pairSeparator,
                                                 std::optional<std::string> keyValueSeparator) const {
    // Passes on the object's null text, whereas the static Deserialize and DeserializeList leave
    // that argument at its default and so turn no value into null.
    return ReadProperties(properties, data, pairSeparator.value_or(_pairSeparator),
                          keyValueSeparator.value_or(_keyValueSeparator), _nullValue);
}
