/*
 * Checks how JSON text becomes a tree through JsonMapperLite, and which texts give no tree at all.
 * The Map helper puts a reader over the text and hands it to the mapper, so each result depends on
 * both: the reader refuses malformed text, and the mapper decides what the tokens build. Tests
 * compare the dumped tree or the captured log. DO_DEBUG is static state shared by all calls, so
 * the test that turns it on also turns it off.
 */
#include "framework/JsonMapperLite.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/base/Statics.h"
#include "engine/testing/TestRuntime.h"

namespace {

using TavikEngine::JsonData;
using TavikEngine::JsonReader;
using TavikEngine::JsonType;
using TavikEngine::JsonTypeOf;

class JsonMapperLiteTest : public engine::testing::RuntimeTest {
protected:

    static std::optional<JsonData> Map(const std::string& text) {
        JsonReader reader(text);
        return JsonMapperLite::ToObject(reader);
    }
};

TEST_F(JsonMapperLiteTest, BuildsTypedMembersFromTheTokens) {
    const auto tree = Map(R"({"a": 1, "b": "x", "c": 3000000000, "d": 2.5, "e": true})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(JsonTypeOf((*tree)["a"]), JsonType::Int);
    EXPECT_EQ(JsonTypeOf((*tree)["b"]), JsonType::String);
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so it becomes a Long while
    // 1 stays an Int.
    EXPECT_EQ(JsonTypeOf((*tree)["c"]), JsonType::Long);
    EXPECT_EQ(JsonTypeOf((*tree)["d"]), JsonType::Double);
    EXPECT_EQ((*tree)["e"], true);
    EXPECT_EQ(tree->dump(), R"({"a":1,"b":"x","c":3000000000,"d":2.5,"e":true})");
}

TEST_F(JsonMapperLiteTest, NullMembersBecomeTheTextNullWhileNullElementsAreDropped) {
    const auto tree = Map(R"({"m": null, "list": [1, null, 2]})");
    ASSERT_TRUE(tree);
    // The null member keeps its key, but dropping the null element shifts the later ones: 2 moves
    // from index 2 to index 1.
    EXPECT_EQ(tree->dump(), R"({"m":"Null","list":[1,2]})");
}

TEST_F(JsonMapperLiteTest, KeepsNestedObjectsAndArraysAndTheLastOfTwoSameNamedMembers) {
    const auto tree = Map(R"({"o": {"p": [[1], {"q": 2}]}, "k": 1, "k": 2})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->dump(), R"({"o":{"p":[[1],{"q":2}]},"k":2})");
}

TEST_F(JsonMapperLiteTest, ATreeCountsAsLoadedOnlyOnceAnObjectMemberWasRead) {
    struct Case {
        const char* text;
        bool loaded;
    };
    const Case cases[] = {
        {"{}", false},
        {"[1, 2]", false},       // plain array values are not object members
        {"[{}]", false},
        {R"([{"a": 1}])", true},
        {R"({"a": null})", true},
    };
    // An empty result does not prove bad text: "{}" and "[1, 2]" are valid JSON and still give
    // none.
    for (const Case& c : cases) EXPECT_EQ(Map(c.text).has_value(), c.loaded) << c.text;
    // Once the inner member has been read, the whole tree comes back, the plain 5 included.
    EXPECT_EQ(Map(R"([{"a": 1}, 5])")->dump(), R"([{"a":1},5])");
}

TEST_F(JsonMapperLiteTest, AValueAtTheTopIsAnUnexpectedToken) {
    EXPECT_FALSE(Map("42"));
    EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Error, "Unexpected Token when reading JSONData"));
}

TEST_F(JsonMapperLiteTest, ARefusedTextGivesNoneAndNamesTheProblem) {
    // The brackets balance, so only the nesting depth can get this text refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : {std::string(R"({"a": )"), deep}) {
        // Clearing for each text makes the count of 1 below mean one error per refusal.
        engine::Log::ClearCaptured();
        EXPECT_FALSE(Map(text));
        ASSERT_EQ(engine::Log::Captured().size(), 1u);
        EXPECT_EQ(engine::Log::Captured()[0].type, engine::LogType::Error);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(engine::Log::Captured()[0].message.rfind("Invalid JSON when reading JSONData: ", 0), 0u);
    }
}

TEST_F(JsonMapperLiteTest, TracesEveryTokenWhenDebugging) {
    JsonMapperLite::DO_DEBUG = true;
    Map(R"({"n": null, "l": [1.5, false]})");
    for (const char* text : {"JsonMapperLite: Json checked and started with a Object.", "JsonMapperLite: Object Started",
                             "JsonMapperLite: Property name found [n]", "JsonMapperLite: String found [Null]",
                             "JsonMapperLite: Array Started", "JsonMapperLite: Array double found [1.5]",
                             "JsonMapperLite: Array bool found [False]", "JsonMapperLite: Array Ended",
                             "JsonMapperLite: Object Ended"}) {
        EXPECT_TRUE(engine::Log::HasCaptured(engine::LogType::Log, text)) << text;
    }
    JsonMapperLite::DO_DEBUG = false;
    engine::Log::ClearCaptured();
    Map(R"({"a": 1})");
    EXPECT_TRUE(engine::Log::Captured().empty());
}

}  // namespace
