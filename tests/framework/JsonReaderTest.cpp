/*
 * Checks the JSON reader, which moves one token forward per Read call and offers the current
 * token's value through typed getters. The whole text is judged when the reader is built: HasError
 * can be asked before the first Read, and a refused text yields no tokens, not even those ahead of
 * the mistake.
 */
#include "framework/JsonReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TavikEngine::JsonReader;
using TavikEngine::JsonToken;

std::vector<std::string> TokenNames(JsonReader& reader) {
    std::vector<std::string> names;
    while (reader.Read()) names.push_back(TavikEngine::JsonTokenName(reader.Token()));
    return names;
}

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReader, StepsThroughTheTokensOfOneValue) {
    JsonReader reader(R"({"a": [1, 3000000000, 2.5, "x", true, null], "b": {}})");
    EXPECT_EQ(TokenNames(reader),
              (std::vector<std::string>{"ObjectStart", "PropertyName", "ArrayStart", "Int", "Long", "Double",
                                        "String", "Boolean", "Null", "ArrayEnd", "PropertyName", "ObjectStart",
                                        "ObjectEnd", "ObjectEnd"}));
    // Read also returns false for a refused text, so HasError is what tells a normal end from a
    // failure.
    EXPECT_FALSE(reader.Read());
    EXPECT_EQ(reader.Token(), JsonToken::None);
    EXPECT_FALSE(reader.HasError());
}

TEST(JsonReader, CarriesTheValueOfTheCurrentToken) {
    JsonReader reader(R"(["s", -7, 18446744073709551615, false])");
    // The first Read lands on the array start, the second on "s".
    reader.Read();
    reader.Read();
    EXPECT_EQ(reader.StringValue(), "s");
    reader.Read();
    EXPECT_EQ(reader.IntValue(), -7);
    reader.Read();  // beyond the signed 64-bit range: only a double keeps it
    EXPECT_EQ(reader.Token(), JsonToken::Double);
    EXPECT_DOUBLE_EQ(reader.DoubleValue(), 18446744073709551615.0);
    reader.Read();
    EXPECT_FALSE(reader.BoolValue());
}

TEST(JsonReader, RefusesBrokenAndTooDeepTextsWithoutYieldingTokens) {
    struct Case {
        std::string text;
        bool refused;
    };
    // The depth limit is inclusive: 64 levels pass and 65 are refused. The length 13 in the NUL
    // case counts 8 characters, the NUL and 4 more; without it the string would end after the
    // valid first object.
    const Case cases[] = {
        {Nested(JsonReader::MAX_DEPTH), false},
        {Nested(JsonReader::MAX_DEPTH + 1), true},
        {std::string(1000000, '['), true},  // stopped at the limit, long before the end
        {R"({"a": 1)", true},
        {R"({"a": 1} {"b": 2})", true},
        {"", true},
        {std::string("{\"a\": 1}\0{\"b\"", 13), true},  // the NUL is not the end of the text
        {"[1e400]", true},
    };
    for (const Case& c : cases) {
        JsonReader reader(c.text);
        EXPECT_EQ(reader.HasError(), c.refused) << c.text.substr(0, 40);
        if (c.refused) {
            EXPECT_FALSE(reader.Read());
            EXPECT_FALSE(reader.Error().empty());
        }
    }
    JsonReader deep(Nested(JsonReader::MAX_DEPTH + 1));
    EXPECT_EQ(deep.Error(), "nesting is deeper than 64 levels");
}

}  // namespace
