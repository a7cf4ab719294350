/*
 * Exercises the JSON helper layer from text to tree and back: loading, path walking, strict and
 * lenient lookups, writing, and editing. A typical test parses a small literal with Load, passes
 * the tree's address to an ExtensionsJson function, and compares the result or the dumped text
 * exactly, so key order and number formatting count as much as values. Two kinds of state reach
 * beyond a single call: the captured log, and the one text that BeginJson opens and EndJson
 * closes, which have to be paired. Errors handed to a callback are gathered by the fixture, where
 * their order can be compared as well.
 */
#include "framework/ExtensionsJson.h"

#include <any>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace {

using TavikEngine::JsonData;
using TavikEngine::JsonType;
using TavikEngine::JsonWriter;
using TavikEngine::MakeNoneNode;
using Messages = std::vector<std::string>;

// GoogleTest builds a fresh fixture for each test, so messages starts empty every time and one
// test's errors cannot show up in another.
class ExtensionsJsonTest : public engine::testing::RuntimeTest {
protected:

    // Unwraps the result at once, so it suits only texts that must parse. Refused texts have to go
    // through LoadJson directly.
    static JsonData Load(const std::string& text) { return ExtensionsJson::LoadJson(text).value(); }
    // The returned handler captures this and appends, so it must not outlive the fixture, and
    // earlier messages stay until a test clears them.
    ExtensionsJson::MessageHandler Collect() {
        return [this](const std::string& message) { messages.push_back(message); };
    }
    Messages messages;
};

// ---- loading and walking

TEST_F(ExtensionsJsonTest, LoadsATreeAndRefusesEmptyOrBrokenTexts) {
    // The dump drops the optional spaces of the input, so a compact match shows that structure and
    // values survived rather than the original characters.
    EXPECT_EQ(Load(R"({"a": [1, {"b": true}]})").dump(), R"({"a":[1,{"b":true}]})");
    EXPECT_FALSE(ExtensionsJson::LoadJson(""));
    // An empty text is refused silently. This check has to come before the broken texts below,
    // because they do add log entries.
    EXPECT_TRUE(engine::Log::Captured().empty());
    EXPECT_FALSE(ExtensionsJson::LoadJson("{\"a\": [1,"));
    EXPECT_FALSE(ExtensionsJson::LoadJson(std::string(50000, '{')));  // deep: refused, not a stack overflow
    // One entry each for the truncated text and the deeply nested one.
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
}

TEST_F(ExtensionsJsonTest, WalksAKeyPathSplitAtDotsAndSlashes) {
    const JsonData root = Load(R"({"a": {"b": {"c": 7}}, "n": null})");
    // Both separators work within one path: "a.b/c" is walked as a, then b, then c.
    const JsonData* c = ExtensionsJson::JsonAtPath(&root, "a.b/c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c, 7);
    // The missing step x ends the walk with null; c is not looked up anywhere else.
    EXPECT_EQ(ExtensionsJson::JsonAtPath(&root, "a.x/c"), nullptr);
    // The last argument is the index to start from, so "skip" is passed over and just a and b are
    // walked. Comparing addresses shows that the result points into the tree and is not a copy.
    EXPECT_EQ(ExtensionsJson::JsonAtPath(&root, std::vector<std::string>{"skip", "a", "b"}, 1),
              &root["a"]["b"]);
    JsonData withNull = root;
    withNull["n"] = nullptr;  // a JSON null child counts as absent
    EXPECT_EQ(ExtensionsJson::TryGet(&withNull, "n"), nullptr);
    EXPECT_EQ(ExtensionsJson::TryGet(nullptr, "a"), nullptr);
    // The optional kind acts as a filter: the child exists, but it is an object, so asking for an
    // array gives the same null as a missing key.
    EXPECT_EQ(ExtensionsJson::TryGet(&root, "a", JsonType::Array), nullptr);
    EXPECT_NE(ExtensionsJson::TryGet(&root, "a", JsonType::Object), nullptr);
}

TEST_F(ExtensionsJsonTest, TypedLookupsNeedTheExactKind) {
    const JsonData data = Load(R"({"d": 5.0, "i": 5, "s": "x", "b": true, "l": 3000000000})");
    // 5.0 was written as a real, so the strict integer lookup falls back to the default even
    // though the value is whole.
    EXPECT_EQ(ExtensionsJson::TryGetInt(&data, "d", -1), -1);
    EXPECT_EQ(ExtensionsJson::TryGetInt(&data, "i"), 5);
    // 3000000000 is above the 32-bit maximum of 2147483647; the default comes back instead of a
    // wrapped number.
    EXPECT_EQ(ExtensionsJson::TryGetInt(&data, "l", -1), -1);
    // Strictness holds in the other direction too: the integer 5 is not widened to a double.
    EXPECT_DOUBLE_EQ(ExtensionsJson::TryGetDouble(&data, "i", -1.0), -1.0);
    EXPECT_DOUBLE_EQ(ExtensionsJson::TryGetDouble(&data, "d"), 5.0);
    EXPECT_EQ(ExtensionsJson::TryGetString(&data, "s"), "x");
    EXPECT_EQ(ExtensionsJson::TryGetString(&data, "missing", "def"), "def");
    EXPECT_TRUE(ExtensionsJson::TryGetBool(&data, "b"));
    EXPECT_FALSE(ExtensionsJson::TryGetBool(&data, "s"));
}

// ---- lenient conversions

TEST_F(ExtensionsJsonTest, IntConversionsFollowTheirFlags) {
    const JsonData data = Load(R"({"five": 5.0, "big": 3000000000.0, "l": 1099511627776, "s": " -12 ",
                                   "t": true, "frac": -2.9})");
    // One row per call: the key, the three permissions in argument order, then the expected return
    // value and the expected content of the output afterwards.
    struct Case {
        const char* key;
        bool allowDouble, allowString, allowBool;
        bool ok;
        int value;
    };
    // The same key appears with different flags to show which one matters. The padded text " -12 "
    // fails while strings are disallowed and gives -12 once they are allowed; true gives 1 only in
    // the row that permits booleans.
    const Case cases[] = {
        {"five", true, false, false, true, 5},
        {"five", false, false, false, false, 0},
        {"big", true, false, false, false, 0},   // beyond 32 bits
        {"frac", true, false, false, true, -2},  // truncated toward zero
        {"l", true, true, true, false, 0},       // 2^40 does not fit
        {"s", true, false, false, false, 0},
        {"s", true, true, false, true, -12},
        {"t", true, true, false, false, 0},
        {"t", true, false, true, true, 1},
        {"missing", true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 99, so a failing row that ends with 0 proves the function resets the
        // output instead of leaving the caller's value.
        int value = 99;
        EXPECT_EQ(ExtensionsJson::TryGetIntChildValue(&data, c.key, value, c.allowDouble, c.allowString, c.allowBool),
                  c.ok) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST_F(ExtensionsJsonTest, WideIntegerConversionsKeepTheirRangesAndWrapNegativesForUnsigned) {
    const JsonData data = Load(R"({"minus": -1, "l": 1099511627776, "edge": 9223372036854775808.0,
                                   "huge": 1e30, "s": "18446744073709551615", "neg": -0.5})");
    std::uint64_t u = 0;
    // An integer -1 is accepted and wraps to 2^64 - 1, the same value that the text under "s"
    // spells out.
    EXPECT_TRUE(ExtensionsJson::TryGetULongChildValue(&data, "minus", u));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(ExtensionsJson::TryGetULongChildValue(&data, "s", u, true, true));
    EXPECT_EQ(u, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(ExtensionsJson::TryGetULongChildValue(&data, "huge", u));
    // Negative reals do not get the wrapping treatment. -0.5 is refused, although cutting off its
    // fraction would leave zero.
    EXPECT_FALSE(ExtensionsJson::TryGetULongChildValue(&data, "neg", u));
    std::int64_t l = 0;
    EXPECT_TRUE(ExtensionsJson::TryGetLongChildValue(&data, "l", l));
    EXPECT_EQ(l, 1099511627776LL);
    EXPECT_TRUE(ExtensionsJson::TryGetLongChildValue(&data, "edge", l));  // 2^63 itself: the largest value
    EXPECT_EQ(l, std::numeric_limits<std::int64_t>::max());
    // Only the exact edge is forgiven: 2^63 becomes the largest value, while 1e30 is far outside
    // and fails.
    EXPECT_FALSE(ExtensionsJson::TryGetLongChildValue(&data, "huge", l));
}

TEST_F(ExtensionsJsonTest, BoolConversionsReadTextsAndIntegersOnlyWhenAllowed) {
    const JsonData data = Load(R"({"yes": "yes", "two": "2", "TRUE": "TRUE", "zero": 0, "d": 1.0})");
    struct Case {
        const char* key;
        bool allowString, allowInt;
        bool ok;
        bool value;
    };
    // A numeric text needs both permissions: "2" fails with strings alone and with integers alone,
    // and reads as true with both. The words match regardless of case, "yes" is not among them,
    // and the real 1.0 is refused even with everything allowed.
    const Case cases[] = {
        {"yes", true, true, false, false},
        {"two", true, false, false, false},
        {"two", true, true, true, true},
        {"two", false, true, false, false},
        {"TRUE", true, false, true, true},
        {"zero", false, false, false, false},
        {"zero", false, true, true, false},
        {"d", true, true, false, false},
    };
    for (const Case& c : cases) {
        // Starting from true makes the reset visible, since each failing row expects false
        // afterwards.
        bool value = true;
        EXPECT_EQ(ExtensionsJson::TryGetBoolChildValue(&data, c.key, value, c.allowString, c.allowInt), c.ok) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

TEST_F(ExtensionsJsonTest, RealAndTextConversionsReadInvariantTexts) {
    const JsonData data = Load(R"({"s": "2.5", "i": 3, "huge": 1e300, "b": false, "o": {"k": [1]}})");
    float f = 0;
    EXPECT_FALSE(ExtensionsJson::TryGetFloatChildValue(&data, "s", f));
    EXPECT_TRUE(ExtensionsJson::TryGetFloatChildValue(&data, "s", f, true));
    EXPECT_FLOAT_EQ(f, 2.5f);
    // 1e300 is beyond the float maximum of about 3.4e38, so the call fails rather than yielding
    // infinity. The same child reads fine as a double further down.
    EXPECT_FALSE(ExtensionsJson::TryGetFloatChildValue(&data, "huge", f));
    EXPECT_FALSE(ExtensionsJson::TryGetFloatChildValue(&data, "b", f));
    double d = 0;
    EXPECT_TRUE(ExtensionsJson::TryGetDoubleChildValue(&data, "i", d));
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_TRUE(ExtensionsJson::TryGetDoubleChildValue(&data, "huge", d));
    std::string text = "old";
    EXPECT_FALSE(ExtensionsJson::TryGetStringChildValue(&data, "i", text));
    // A refused conversion empties the output, so a caller cannot go on using the old text by
    // mistake.
    EXPECT_EQ(text, "");
    // With conversion allowed, booleans come out capitalised as "False", and containers come out
    // as their compact JSON.
    for (const auto& [key, expected] : {std::pair{"i", "3"}, {"s", "2.5"}, {"b", "False"}, {"o", R"({"k":[1]})"}}) {
        EXPECT_TRUE(ExtensionsJson::TryGetStringChildValue(&data, key, text, true)) << key;
        EXPECT_EQ(text, expected);
    }
}

// A C++ locale whose decimal separator is a comma, as on many phones.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    // The dot becomes the grouping mark, so both marks used in the test's texts swap their usual
    // roles under this locale.
    char do_thousands_sep() const override { return '.'; }
};

TEST_F(ExtensionsJsonTest, NumberTextsReadTheSameUnderACommaDecimalLocale) {
    const JsonData data = Load(R"({"s": "2.5", "g": "1,000.5"})");
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete. Building on the classic locale changes nothing but the number punctuation.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    double s = 0, g = 0;
    const bool okS = ExtensionsJson::TryGetDoubleChildValue(&data, "s", s, true);
    const bool okG = ExtensionsJson::TryGetDoubleChildValue(&data, "g", g, true);
    // The global locale is process-wide, so it is put back before anything is checked; the
    // outcomes wait in local variables until then.
    std::locale::global(previous);
    EXPECT_TRUE(okS && okG);
    EXPECT_DOUBLE_EQ(s, 2.5);
    // The comma is read as a grouping mark and skipped: "1,000.5" is one thousand and a half under
    // either locale.
    EXPECT_DOUBLE_EQ(g, 1000.5);
}

// ---- writing

TEST_F(ExtensionsJsonTest, BuildsOneTextAtATime) {
    JsonWriter* writer = ExtensionsJson::BeginJson();
    ASSERT_NE(writer, nullptr);
    // A second begin is refused with null and an error, but it leaves the open text intact: the
    // result checked below contains all that is written through the first writer.
    EXPECT_EQ(ExtensionsJson::BeginJson(), nullptr);
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "BeginJson: need to EndJson() first!"));
    ExtensionsJson::WriteValue(*writer, "b", true);
    ExtensionsJson::WriteValue(*writer, "i", 3);
    ExtensionsJson::WriteValue(*writer, "u", std::uint64_t{7});
    ExtensionsJson::WriteValue(*writer, "s", "x");
    ExtensionsJson::WriteValue(*writer, "f", std::any(1.5f));  // single precision goes out as text
    // A double keeps its fraction in the output, 2.0 and not 2, so it loads again as a real. The
    // strict lookups depend on that difference.
    ExtensionsJson::WriteValue(*writer, "any", std::any(2.0));
    const int ints[] = {1, 2};
    ExtensionsJson::WriteArray(*writer, "ints", ints);
    ExtensionsJson::WriteArray(*writer, "texts", std::vector<std::string>{"a"});
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, which
    // makes it a worthwhile case for the list writer.
    ExtensionsJson::WriteList(*writer, "flags", std::vector<bool>{true, false});
    EXPECT_EQ(ExtensionsJson::EndJson(),
              R"({"b":true,"i":3,"u":7,"s":"x","f":"1.5","any":2.0,"ints":[1,2],"texts":["a"],"flags":[true,false]})");
    // The first EndJson closed the text, so another one has nothing to return and logs the error
    // checked next.
    EXPECT_FALSE(ExtensionsJson::EndJson());
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "EndJson: need to BeginJson() first!"));
}

TEST_F(ExtensionsJsonTest, SafeToJsonReportsTheSpecificErrorThenTheFailure) {
    JsonData array = JsonData::array({1, nullptr, 2});
    EXPECT_EQ(ExtensionsJson::SafeToJson(&array, Collect()), "");
    // The cause comes first and the general failure second. The returned text is empty, not the
    // part written before the null.
    EXPECT_EQ(messages, (Messages{"Null array element", "Failed to write json"}));
    messages.clear();
    JsonData object = {{"a", 1}, {"none", MakeNoneNode()}};
    EXPECT_EQ(ExtensionsJson::SafeToJson(&object, Collect()), "");
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(ExtensionsJson::SafeToJson(nullptr, Collect()), "");
    // Still two: a null root gives an empty text without reporting anything.
    EXPECT_EQ(messages.size(), 2u);
    const JsonData good = Load(R"({"a": [1, "x"]})");
    EXPECT_EQ(ExtensionsJson::SafeToJson(&good), R"({"a":[1,"x"]})");
}

TEST_F(ExtensionsJsonTest, SafeToJsonLeavesATextBeingBuiltAlone) {
    JsonWriter* writer = ExtensionsJson::BeginJson();
    ExtensionsJson::WriteValue(*writer, "kept", 1);
    const JsonData good = JsonData::object();
    // While a text is open, the conversion declines with its own message, even though the tree
    // itself is valid.
    EXPECT_EQ(ExtensionsJson::SafeToJson(&good, Collect()), "");
    EXPECT_EQ(messages, (Messages{"Cannot write json"}));
    // The refused call added nothing to the open text. Ending it here also closes what this test
    // began.
    EXPECT_EQ(ExtensionsJson::EndJson(), R"({"kept":1})");
}

TEST_F(ExtensionsJsonTest, AnExcusedErrorLetsTheWriterCarryOnWithTheNextSibling) {
    JsonData object = {{"a", nullptr}, {"b", 2}};
    // A writer of its own is independent of BeginJson, so this test needs no begin and end pair.
    JsonWriter writer;
    std::vector<const JsonData*> reported;
    // Returning true from the handler excuses the error and lets the whole write succeed.
    EXPECT_TRUE(ExtensionsJson::WriteJsonData(writer, &object, [&](const JsonData* node, const std::string& message) {
        reported.push_back(node);
        EXPECT_EQ(message, "Null or invalid object value");
        return true;
    }));
    EXPECT_EQ(reported, (std::vector<const JsonData*>{&object}));  // an absent child reports its parent
    // The excused child vanishes together with its key, so the text stays valid JSON.
    EXPECT_EQ(writer.ToString(), R"({"b":2})");
    JsonWriter unexcused;
    // Without a handler nothing can excuse the null, and the same object fails.
    EXPECT_FALSE(ExtensionsJson::WriteJsonData(unexcused, &object));
}

TEST_F(ExtensionsJsonTest, PrettyPrintAndDebugListingShowTheTree) {
    const JsonData data = Load(R"({"a": [1, "x"], "b": 2.5})");
    EXPECT_EQ(ExtensionsJson::PrettyPrint(data), "{\n    \"a\": [\n        1,\n        \"x\"\n    ],\n    \"b\": 2.5\n}");
    JsonData withNull = data;
    withNull["n"] = nullptr;
    // Kinds are listed parent first, one per line, right-aligned to 14 columns: "Object" gets 8
    // spaces and "Int" gets 11. The padding therefore says nothing about depth. A null child is
    // listed here, although TryGet treats it as absent.
    EXPECT_EQ(ExtensionsJson::ToDebug(withNull, "T"),
              "T:\n"
              "        Object\n"
              "         Array\n"
              "           Int\n"
              "        String\n"
              "        Double\n"
              "          Null\n");
    // Without a title there is no heading line; "Boolean" takes 7 spaces to fill the 14 columns.
    EXPECT_EQ(ExtensionsJson::ToDebug(JsonData(true)), "       Boolean\n");
}

// ---- editing

TEST_F(ExtensionsJsonTest, MergingCombinesNestedObjectsAndReplacesEverythingElse) {
    const JsonData a = Load(R"({"x": {"a": 1}})");
    struct Case {
        const char* b;
        const char* merged;
    };
    // Where both sides hold an object under x, its keys are combined; keys found only in the
    // second input are appended after those of the first.
    const Case cases[] = {
        {R"({"x": {"b": 2}, "y": 3})", R"({"x":{"a":1,"b":2},"y":3})"},
        {R"({"x": {"k": 5}})", R"({"x":{"a":1,"k":5}})"},
        {R"({"y": [1]})", R"({"x":{"a":1},"y":[1]})"},
    };
    for (const Case& c : cases) {
        const JsonData b = Load(c.b);
        EXPECT_EQ(ExtensionsJson::MergeJsonObjects(&a, &b).dump(), c.merged);
    }
    const JsonData five = {{"x", 5}};
    // Here x is an object on one side and a number on the other, so the second input's value
    // replaces the whole object.
    EXPECT_EQ(ExtensionsJson::MergeJsonObjects(&a, &five).dump(), R"({"x":5})");
    EXPECT_EQ(a.dump(), R"({"x":{"a":1}})");  // inputs unchanged
    const JsonData number = 3;
    // An input that is not an object is ignored and the other one is the result, whichever side it
    // stands on. With neither usable, the result is an empty object.
    EXPECT_EQ(ExtensionsJson::MergeJsonObjects(&number, &a), a);
    EXPECT_EQ(ExtensionsJson::MergeJsonObjects(&a, &number), a);
    EXPECT_EQ(ExtensionsJson::MergeJsonObjects(nullptr, &number), JsonData::object());
    JsonData target = a;
    // The in-place form reports an unusable source by returning false. It works on a copy because
    // a is const and serves as the reference value above.
    EXPECT_FALSE(ExtensionsJson::MergeJsonObjectChildren(&target, &number));
}

TEST_F(ExtensionsJsonTest, DeepCopiesKeepAbsentChildrenAndKindlessNodes) {
    JsonData source = {{"n", nullptr}, {"k", MakeNoneNode()}, {"l", {1, 2}}};
    const auto copy = ExtensionsJson::DeepCopyJson(&source);
    ASSERT_TRUE(copy);
    EXPECT_TRUE((*copy)["n"].is_null());
    EXPECT_EQ(TavikEngine::JsonTypeOf((*copy).at("k")), JsonType::None);
    // Growing the source after the copy shows that nested arrays are not shared: the copy still
    // has two items.
    source["l"].push_back(3);
    EXPECT_EQ((*copy)["l"].size(), 2u);
    EXPECT_FALSE(ExtensionsJson::DeepCopyJson(nullptr));
}

TEST_F(ExtensionsJsonTest, RemovesByKeyOrByThatVeryNode) {
    JsonData data = Load(R"({"a": 1, "b": [1, 1], "c": 1})");
    // Equal in value to both a and c but not a child of data, so removal must compare addresses
    // and leave all three entries in place.
    const JsonData equalButOther = 1;
    ExtensionsJson::TryRemove(&data, &equalButOther);
    EXPECT_EQ(data.size(), 3u);
    // Each address is taken in the very call that uses it, because a removal may move the children
    // that remain.
    ExtensionsJson::TryRemove(&data, &data["c"]);
    // Both items equal 1, so the address alone picks the second; one is left.
    ExtensionsJson::TryRemove(&data["b"], &data["b"][1]);
    ExtensionsJson::TryRemove(&data, std::string("a"));
    ExtensionsJson::TryRemove(&data, std::string("missing"));
    EXPECT_EQ(data.dump(), R"({"b":[1]})");
}

TEST_F(ExtensionsJsonTest, AddsAndEnumeratesChildrenInOrder) {
    JsonData data = {{"z", 0}};
    // The new children arrive as b, then a, and must stay that way behind the existing z. A sorted
    // container would give a, b, z.
    ExtensionsJson::AddChildren(data, Load(R"({"b": 1, "a": {"k": 2}})"));
    std::vector<std::string> keys;
    ExtensionsJson::Enumerate(data, [&](const std::string& key, const JsonData&) { keys.push_back(key); });
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "b", "a"}));
}

}  // namespace
