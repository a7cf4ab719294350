/*
 * Tests a text serializer at three levels: key-value pairs exchanged through index callbacks,
 * records made of pairs, and objects that expose their properties as getter and setter functions.
 * Reading hands over pairs as it meets them, so a failed result can follow callbacks that have
 * already run. Null and empty text are separate values throughout, and the configured null text
 * decides whether a null can be written or recognised.
 */
#include "services/SimpleDataSerializer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace {

using Text = SimpleDataSerializer::Text;
// One callback as it was received. An empty optional in value means null, which compares unequal
// to an empty string.
struct Pair {
    int index;
    std::string key;
    Text value;
    bool operator==(const Pair&) const = default;
};

// Reads `data` and returns what the callbacks saw.
std::vector<Pair> Read(const SimpleDataSerializer& s, std::string_view data, bool* ok = nullptr, int* count = nullptr) {
    std::vector<Pair> pairs;
    // The count is the number of pieces announced by the serializer, which can exceed the number
    // of pairs delivered when reading fails.
    bool result = s.DeserializePairs(
        data, [&](int n) { if (count) *count = n; },
        [&](int i, const std::string& k, const Text& v) { pairs.push_back({i, k, v}); });
    if (ok) *ok = result;
    return pairs;
}

// Arguments are the separator between pairs, the one between key and value, and the text that
// stands for null.
SimpleDataSerializer KeyListSerializer() { return SimpleDataSerializer(";", ":", std::string("null")); }

// Index 1 has no key and is dropped by both serializers. Index 2 has a key but no value: it
// becomes "name:null" where a null text is set and disappears where none is.
TEST(SimpleDataSerializer, WritesPairsSkippingNullKeysAndNullValuesWithoutANullText) {
    std::vector<Text> keys = {"coins", std::nullopt, "name", "gems"};
    std::vector<Text> values = {"INT", "x", std::nullopt, "5"};
    auto getKey = [&](int i) { return keys[i]; };
    auto getValue = [&](int i) { return values[i]; };
    SimpleDataSerializer keyList = KeyListSerializer();
    EXPECT_EQ(keyList.SerializePairs(4, getKey, getValue), "coins:INT;name:null;gems:5");
    SimpleDataSerializer plain;
    EXPECT_EQ(plain.SerializePairs(4, getKey, getValue), "coins=INT;gems=5");  // separators close up
    EXPECT_EQ(plain.SerializePairs(0, getKey, getValue), "");
    // A missing key callback gives empty text even though four pairs were requested.
    EXPECT_EQ(plain.SerializePairs(4, nullptr, getValue), "");
}

TEST(SimpleDataSerializer, ReadsPairsWithNullTextAndDropsPartsAfterASecondSeparator) {
    bool ok = false;
    int count = 0;
    EXPECT_EQ(Read(KeyListSerializer(), "coins:INT;name:null", &ok, &count),
              (std::vector<Pair>{{0, "coins", "INT"}, {1, "name", std::nullopt}}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(count, 2);
    // The piece splits into three parts and only the first two are used, so c is lost.
    EXPECT_EQ(Read(KeyListSerializer(), "a:b:c"), (std::vector<Pair>{{0, "a", "b"}}));
    // With the empty text as null text a trailing separator reads as null; without, as empty.
    SimpleDataSerializer form("&", "=", std::string());
    EXPECT_EQ(Read(form, "a="), (std::vector<Pair>{{0, "a", std::nullopt}}));
    EXPECT_EQ(Read(SimpleDataSerializer("&", "=", std::nullopt), "a="), (std::vector<Pair>{{0, "a", ""}}));
}

// A separator at the end or two in a row creates an empty piece, which has no key-value separator
// and stops the read. In "a=1;;b=2" the pair b is therefore never delivered, though it is well
// formed.
TEST(SimpleDataSerializer, APieceWithoutASeparatorFailsAfterDeliveringTheEarlierPairs) {
    const struct {
        const char* text;
        std::size_t delivered;
    } rows[] = {{"a=1;b", 1}, {"a=1;", 1}, {"", 0}, {"a=1;;b=2", 1}};
    for (const auto& row : rows) {
        bool ok = true;
        int count = -1;
        EXPECT_EQ(Read(SimpleDataSerializer(), row.text, &ok, &count).size(), row.delivered) << row.text;
        EXPECT_FALSE(ok) << row.text;
    }
    int count = -1;
    Read(SimpleDataSerializer(), "", nullptr, &count);
    EXPECT_EQ(count, 1);  // the empty text is one empty piece
}

// The middle record has no pairs, so its two neighbouring separators stand side by side and keep
// the positions of the others. Reading announces all three records but fails at the empty one, so
// the last record is never delivered.
TEST(SimpleDataSerializer, RecordsKeepEmptyRecordsAndTheirSeparators) {
    SimpleDataSerializer s;
    std::vector<std::vector<std::pair<std::string, std::string>>> records = {{{"a", "1"}}, {}, {{"b", "2"}, {"c", "3"}}};
    std::string text = s.SerializeRecords(
        3, [&](int r) { return static_cast<int>(records[r].size()); },
        [&](int r, int p) -> Text { return records[r][p].first; }, [&](int r, int p) -> Text { return records[r][p].second; });
    EXPECT_EQ(text, "a=1##b=2;c=3");
    int recordCount = 0;
    std::vector<std::string> seen;
    bool ok = s.DeserializeRecords(
        text, [&](int n) { recordCount = n; }, nullptr,
        [&](int r, int, const std::string& k, const Text& v) { seen.push_back(std::to_string(r) + k + *v); });
    EXPECT_EQ(recordCount, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"0a1"}));  // the empty record 1 fails
    EXPECT_FALSE(ok);
}

// The property functions capture this, so a returned list is valid only while that same object
// exists and must not be used for a copy. The order of the list is the stored format, because
// reading matches by position.
struct Item : SimpleDataSerializer::ISerializable {
    std::string name;
    int count = 0;
    std::vector<SimpleDataSerializer::SerializableProperty> GetKeySerializableProperties() override {
        return {
            {"name", [this] { return Text(name); }, [this](const Text& v) { name = v.value_or(""); }},
            {"count", [this] { return Text(std::to_string(count)); },
             [this](const Text& v) {
                 // Throwing here gives the failure a fixed message that the logging test can look
                 // for.
                 if (!v || v->empty()) throw std::runtime_error("no count");
                 count = std::stoi(*v);
             }},
        };
    }
};

// The keys "other" and "x" match no property, yet pearl goes to name and 7 to count, since only
// position matters. A third pair has no property to receive it and makes the whole read fail.
TEST(SimpleDataSerializer, PropertiesAndListsRoundTripMatchingByPosition) {
    Item item;
    item.name = "shell";
    item.count = 3;
    EXPECT_EQ(SimpleDataSerializer::Serialize(item), "name=shell;count=3");
    auto back = SimpleDataSerializer::Deserialize<Item>("other=pearl;x=7");  // keys are not compared
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "pearl");
    EXPECT_EQ(back->count, 7);
    EXPECT_FALSE(SimpleDataSerializer::Deserialize<Item>("a=1;b=2;c=3"));  // more pairs than properties

    std::vector<Item> list(2);
    list[0].name = "a";
    list[1].name = "b";
    list[1].count = 2;
    std::string text = SimpleDataSerializer::SerializeList(list);
    // Items are joined by the two UTF-8 bytes of the not sign, which keeps them apart from the
    // pair separators inside each item.
    EXPECT_EQ(text, "name=a;count=0\xC2\xACname=b;count=2");
    auto items = SimpleDataSerializer::DeserializeList<Item>(text);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1].count, 2);
    // Empty text is a valid list of no items, unlike empty text for pairs, but an empty item
    // between two others fails the whole list.
    EXPECT_TRUE(SimpleDataSerializer::DeserializeList<Item>("")->empty());
    EXPECT_FALSE(SimpleDataSerializer::DeserializeList<Item>("name=a;count=1\xC2\xAC\xC2\xACname=b;count=2"));
}

// An exception from one setter does not make the object fail: the result is still returned with
// name set, and the problem appears only in the log. The runtime is created here because this test
// reads captured messages.
TEST(SimpleDataSerializer, APropertyThatThrowsIsLoggedAndReadingGoesOn) {
    engine::testing::TestRuntime runtime;
    auto item = SimpleDataSerializer::Deserialize<Item>("name=x;count=");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "x");
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error,
        "[SimpleDataSerializer]  An exception was thrown in SerializableProperty._deserialize(): key = \"count\", "
        "serialized value = \"\". The exception was:"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "[SimpleDataSerializer]  no count"));
}

}  // namespace
